// Every test program runs with HOME and the XDG directories in a fresh temporary folder, so no
// test reads or writes the player's real settings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {
std::filesystem::path g_tempRoot;
}

const std::filesystem::path& TestTempRoot() {
    return g_tempRoot;
}

namespace {
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

CommandResult RunCommand(const std::string& command) {
    static int counter = 0;
    const auto out = g_tempRoot / ("cmd" + std::to_string(++counter) + ".out");
    const auto err = g_tempRoot / ("cmd" + std::to_string(counter) + ".err");
    // Braced, so that a command list is redirected as a whole.
    const std::string full =
        "{ " + command + "\n} >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(full.c_str());
    CommandResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    result.out = Slurp(out);
    result.err = Slurp(err);
    return result;
}

std::filesystem::path BuiltProgram(const std::string& relative) {
    const char* dir = std::getenv("STARBREAK_BINARY_DIR");
    return std::filesystem::path(dir ? dir : ".") / relative;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string tmpl = (std::filesystem::temp_directory_path() / "starbreak-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    g_tempRoot = tmpl;
    for (const char* dir : {"home", "data", "config", "runtime", "cache"})
        std::filesystem::create_directories(g_tempRoot / dir);
    // A runtime directory is private to its user, or programs refuse to use it.
    std::filesystem::permissions(g_tempRoot / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("HOME", (g_tempRoot / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_tempRoot / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_tempRoot / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_tempRoot / "runtime").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_tempRoot / "cache").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("STARBREAK_SOURCE_DIR", STARBREAK_SOURCE_DIR, 0);
    setenv("STARBREAK_BINARY_DIR", STARBREAK_BINARY_DIR, 0);
    setenv("STARBREAK_PACK", STARBREAK_PACK, 0);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(g_tempRoot, ec);
    return rc;
}
