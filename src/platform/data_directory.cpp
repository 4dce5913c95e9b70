#include "platform/data_directory.h"

#include <cstdlib>

namespace platform {

namespace {
std::filesystem::path g_override;
}

void SetDataDirectory(const std::filesystem::path& dir) {
    g_override = dir;
}

std::filesystem::path DataDirectory() {
    if (!g_override.empty()) return g_override;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "starbreak";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/starbreak";
}

}  // namespace platform
