// Where the program keeps its one database: --data-dir, else $XDG_DATA_HOME/starbreak, else
// ~/.local/share/starbreak.
#pragma once

#include <filesystem>

namespace platform {

void SetDataDirectory(const std::filesystem::path& dir);  // empty: back to the default
std::filesystem::path DataDirectory();

}  // namespace platform
