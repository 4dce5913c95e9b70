// The real program in a real X server (Xvfb), as a desktop player meets it: the window's class
// and icon, Enter on the title, F12's screenshot, all through the window surface and the
// backend's own wait on the X socket; and the statdump a windowed run writes at its exit.
// Skipped where Xvfb or xdotool is not installed (scripts/setup installs them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "xvfb_session.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first word of every line: what a statdump reports, without the values.
std::vector<std::string> StatNames(const std::string& stats) {
    std::vector<std::string> names;
    std::istringstream lines(stats);
    for (std::string line; std::getline(lines, line);)
        names.push_back(line.substr(0, line.find(' ')));
    return names;
}

}  // namespace

TEST(X11Run, WindowIconKeysAndScreenshotUnderXvfb) {
    std::string missing;
    if (!HaveXvfbTools(missing)) GTEST_SKIP() << missing;
    const fs::path dir = TestTempRoot() / "x11-run";
    fs::create_directories(dir / "pictures");
    const std::string q = "'" + dir.string() + "'";
    const CommandResult r = RunUnderXvfb(
        dir, "XDG_PICTURES_DIR=" + q + "/pictures " + kStarbreak + " --mute --data-dir " + q +
                 "/data --statdump " + q + "/stats 2>err & game=$!; " + kWaitForWindow +
                 "xprop -id $w WM_CLASS >class; xprop -id $w _NET_WM_ICON | head -1 >icon; "
                 "sleep 6; xdotool key --window $w F12 Return; sleep 1; "
                 "kill -TERM $game; wait $game; echo status=$?");
    EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err;
    auto read = [&](const char* name) { return ReadText(dir / name); };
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

// The window closed on its first screens: the statdump holds the lines a headless run writes
// there. (A game played in the window and its statdump: DemoX11Run, whose replay must match.)
TEST(X11Run, StatdumpOfAWindowedRunIsWrittenAtExitAsHeadlessWritesIt) {
    std::string missing;
    if (!HaveXvfbTools(missing)) GTEST_SKIP() << missing;
    const fs::path dir = TestTempRoot() / "x11-statdump";
    fs::create_directories(dir);
    const std::string q = "'" + dir.string() + "'";
    const CommandResult r = RunUnderXvfb(
        dir, std::string(kStarbreak) + " --mute --data-dir " + q + "/data --statdump " + q +
                 "/window.stats 2>err & game=$!; " + kWaitForWindow +
                 "sleep 1; kill -TERM $game; wait $game; echo status=$?");
    EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err << ReadText(dir / "err");
    const std::string window = ReadText(dir / "window.stats");
    EXPECT_NE(window.find("game_running 0\n"), std::string::npos) << window;

    std::ofstream(dir / "start.txt") << "wait 1000\n";
    const CommandResult h =
        RunCommand("'" + BuiltProgram("starbreak").string() + "' --headless --mute --script " + q +
                   "/start.txt --statdump " + q + "/headless.stats");
    ASSERT_EQ(h.status, 0) << h.err;
    EXPECT_EQ(StatNames(window), StatNames(ReadText(dir / "headless.stats")))
        << window << "\n"
        << ReadText(dir / "headless.stats");
}
