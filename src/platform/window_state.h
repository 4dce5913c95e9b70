// The window as the player left it, kept between runs in a small text file beside the
// database (the game's own settings stay in the database). Each line is a name and its values;
// a line that cannot be read, or a file that cannot, leaves its values to the defaults without
// a word: the window is a comfort, not a save.
#pragma once

#include <filesystem>
#include <string>

#include "platform/view_mapping.h"

namespace platform {

struct WindowState {
    // The windowed size and position in the desktop's points (the size it goes back to when
    // fullscreen ends); absent where they were never saved or could not be read.
    bool hasSize = false;
    int width = 0, height = 0;
    bool hasPosition = false;
    int x = 0, y = 0;
    bool fullscreen = false;
    // The display it was on: its index then, and its name (which survives a reordering).
    bool hasDisplay = false;
    int displayIndex = 0;
    std::string displayName;
    bool hasView = false;
    ViewMode view = ViewMode::Integer;

    // The defaults where the file is missing, unreadable, not a plain file or too long.
    static WindowState Load(const std::filesystem::path& file);
    // Written whole or not at all (a new file renamed over the old); false with error.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    static WindowState Parse(const std::string& text);
    // A display's name as the file keeps it: printable ASCII (other bytes as '?'), at most 128
    // characters; empty for none.
    static std::string DisplayName(const char* name);
    std::string Format() const;
};

}  // namespace platform
