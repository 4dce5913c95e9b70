#include "platform/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {
std::filesystem::path g_override;
void (*g_saveHook)() = nullptr;

// The home directory from the password database, for a process started without HOME.
std::filesystem::path PasswdHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return found->pw_dir;
}
}  // namespace

void SetSaveHook(void (*hook)()) {
    g_saveHook = hook;
}

void SavedToDataDirectory() {
    if (g_saveHook) g_saveHook();
}

void SetDataDirectory(const std::filesystem::path& dir) {
    g_override = dir;
}

std::filesystem::path DataDirectory() {
    if (!g_override.empty()) return g_override;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "starbreak";
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env && *env == '/') home = env;
    // Never a folder every user can write to, such as /tmp: another user could plant it first.
    if (home.empty()) home = PasswdHome();
    if (home.empty()) home = "/nonexistent";
    return home / ".local/share/starbreak";
}

}  // namespace platform
