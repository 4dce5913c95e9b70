// F12's screenshot: the landscape view the player sees, as a PNG in the Pictures folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace platform {

// $XDG_PICTURES_DIR when it is an absolute path, else the one user-dirs.dirs names (what
// desktops set it from), else ~/Pictures; empty without a home.
std::filesystem::path PicturesDirectory();

// Writes the 320 x 240 RGB565 view as DIR/starbreak-YYYY-MM-DD-HHMMSS.png (local time; a
// number is added when that name is taken), creating DIR. Answers the file written, or empty
// with error set to one line.
std::filesystem::path SaveScreenshot(const uint16_t* view, const std::filesystem::path& dir,
                                     std::time_t when, std::string& error);

}  // namespace platform
