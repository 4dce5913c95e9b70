// The real program in a real X server (Xvfb), as a desktop player meets it: the window's class
// and icon, Enter on the title, F12's screenshot, all through the window surface and the
// backend's own wait on the X socket. Skipped where Xvfb or xdotool is not installed
// (scripts/setup installs them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

bool Have(const char* tool) {
    return RunCommand(std::string("command -v ") + tool).status == 0;
}

}  // namespace

TEST(X11Run, WindowIconKeysAndScreenshotUnderXvfb) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = TestTempRoot() / "x11-run";
    fs::create_directories(dir / "pictures");
    const std::string q = "'" + dir.string() + "'";
    // -displayfd: Xvfb picks a free display and says which.
    const CommandResult r = RunCommand(
        "cd " + q +
        " && (Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display "
        ">/dev/null 2>&1 & echo $! >xvfb.pid); for i in $(seq 100); do [ -s display ] && break; "
        "sleep 0.05; done; export DISPLAY=:$(cat display); "
        // What SDL leaves libdbus holding is not ours for a sanitizer build to report.
        "LSAN_OPTIONS=suppressions=" STARBREAK_TEST_SOURCE_DIR
        "/tests/lsan-system.supp:print_suppressions=0 "
        "XDG_PICTURES_DIR=" +
        q + "/pictures env -u SDL_VIDEODRIVER '" + BuiltProgram("starbreak").string() +
        "' --mute --data-dir " + q + "/data --statdump " + q +
        "/stats 2>err & game=$!; "
        "w=$(timeout 10 xdotool search --sync --name '^Starbreak$' | head -1); "
        "xprop -id $w WM_CLASS >class; xprop -id $w _NET_WM_ICON | head -1 >icon; "
        "sleep 6; xdotool key --window $w F12 Return; sleep 1; "
        "kill -TERM $game; wait $game; echo status=$?; kill $(cat xvfb.pid)");
    EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err;
    auto read = [&](const char* name) { return RunCommand("cat " + q + "/" + name).out; };
    EXPECT_NE(read("class").find("\"org.starbreak.Starbreak\", \"org.starbreak.Starbreak\""),
              std::string::npos)
        << read("class");
    EXPECT_NE(read("icon").find("Icon (64 x 64)"), std::string::npos) << read("icon");
    // Enter on the title led on to the main menu.
    EXPECT_NE(read("stats").find("screen 0\n"), std::string::npos) << read("stats");
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(dir / "pictures"))
        shots += entry.path().extension() == ".png";
    EXPECT_EQ(shots, 1);
    // The screenshot's line, and nothing else.
    const std::string err = read("err");
    EXPECT_EQ(err.rfind("starbreak: screenshot saved as ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}
