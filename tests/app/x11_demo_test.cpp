// A session played in the real window (Xvfb, driven by xdotool) and recorded: the title, the
// menu, a name typed on the keyboard, a game with shots and a reload, the pause panel and back,
// the pause panel's Exit, the high scores. Its headless replay ends with the same statdump and
// writes F12's screenshots pixel for pixel as the window saved them. Each step waits (bounded)
// until the screen it needs is up, found by replaying the demo as recorded so far.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo_files.h"
#include "test_support.h"
#include "xvfb_session.h"

namespace fs = std::filesystem;

TEST(DemoX11Run, ASessionRecordedInTheWindowReplaysExactlyHeadless) {
    std::string missing;
    if (!HaveXvfbTools(missing)) GTEST_SKIP() << missing;
    const fs::path dir = TestTempRoot() / "x11-demo";
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    const std::string q = "'" + dir.string() + "'";
    // At scale 3 a view point (x, y) is the window point (3x, 3y).
    const std::string session =
        // The screen the demo has reached: a replay of what is written so far (whole blocks,
        // at most a second behind).
        "at() { cp session.demo probe.demo; \"$STARBREAK\" --headless --replay probe.demo "
        "--statdump probe.stats >/dev/null 2>&1; grep -q \"^screen $1\\$\" probe.stats; }; "
        "upto() { for i in $(seq 40); do at $1 && return 0; sleep 0.25; done; "
        "echo \"screen $1 never came\" >>steps; return 1; }; "
        "key() { xdotool key --window $w \"$@\"; }; "
        "tap() { xdotool mousemove --window $w $(($1 * 3)) $(($2 * 3)) click 1; }; "
        "XDG_PICTURES_DIR=" +
        q + "/pictures " + kStarbreak + " --mute --data-dir " + q + "/data --statdump " + q +
        "/window.stats --record " + q + "/session.demo 2>err & game=$!; " + kWaitForWindow +
        "upto 14 && key F12 Return && upto 0 && sleep 2 && "
        "tap 60 218 && upto 4 && sleep 0.5 && xdotool type --window $w joe && key F12 Return && "
        "upto 0 && sleep 2 && tap 70 22 && upto 1 && sleep 1.5 && "
        "tap 133 100 && sleep 0.2 && tap 200 60 && sleep 0.2 && tap 100 170 && sleep 0.2 && "
        "key r && sleep 0.5 && key F12 Escape && upto 5 && sleep 1 && key F12 Escape && "
        "upto 1 && sleep 0.5 && tap 250 120 && sleep 0.3 && key Escape && upto 5 && sleep 1 && "
        "tap 55 187 && upto 0 && sleep 2 && tap 40 89 && upto 7 && sleep 1 && key F12 && "
        "echo all steps >>steps; kill -TERM $game; wait $game; echo status=$?";
    const CommandResult r = RunUnderXvfb(dir, session);
    ASSERT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err << ReadText(dir / "err");
    ASSERT_EQ(ReadText(dir / "steps"), "all steps\n") << ReadText(dir / "err");
    const std::string window = ReadText(dir / "window.stats");
    // The session went where it was driven.
    for (const char* line : {"screen 7\n", "user_name \"JOE\"\n", "game_running 0\n"})
        EXPECT_NE(window.find(line), std::string::npos) << line << "in\n" << window;

    const CommandResult replay = RunCommand(
        "'" + BuiltProgram("starbreak").string() + "' --headless --replay " + q +
        "/session.demo --screenshots " + q + "/replayed --statdump " + q + "/replayed.stats");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_EQ(ReadText(dir / "replayed.stats"), window);
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(dir / "pictures")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<uint8_t> saved = ViewPixels(entry.path());
        ASSERT_EQ(saved.size(), 320u * 240 * 3);
        EXPECT_TRUE(ViewPixels(dir / "replayed" / entry.path().filename()) == saved);
        ++shots;
    }
    EXPECT_EQ(shots, 5) << ReadText(dir / "err");
}
