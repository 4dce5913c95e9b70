// Where the program keeps its one database: --data-dir, else $XDG_DATA_HOME/starbreak, else
// ~/.local/share/starbreak.
#pragma once

#include <filesystem>

namespace platform {

void SetDataDirectory(const std::filesystem::path& dir);  // empty: back to the default
std::filesystem::path DataDirectory();

// Told after each save has reached the data directory. A desktop's file system keeps it as it
// is; the browser's lives in memory until the hook copies it to the browser's own storage.
void SetSaveHook(void (*hook)());
void SavedToDataDirectory();

}  // namespace platform
