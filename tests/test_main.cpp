// Every test program runs with HOME and the XDG directories in a fresh temporary folder, so no
// test reads or writes the player's real settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {
std::filesystem::path g_tempRoot;
}

const std::filesystem::path& TestTempRoot() { return g_tempRoot; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string tmpl = (std::filesystem::temp_directory_path() / "starbreak-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    g_tempRoot = tmpl;
    for (const char* dir : {"home", "data", "config", "runtime", "cache"})
        std::filesystem::create_directories(g_tempRoot / dir);
    setenv("HOME", (g_tempRoot / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_tempRoot / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_tempRoot / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_tempRoot / "runtime").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_tempRoot / "cache").c_str(), 1);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(g_tempRoot, ec);
    return rc;
}
