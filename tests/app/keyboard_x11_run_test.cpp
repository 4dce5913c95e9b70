// The real program in a real X server (Xvfb), played with the keyboard alone from start-up to
// EXIT: not a single mouse event. Skipped where Xvfb, xdotool or sqlite3 is not installed
// (scripts/setup installs them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "xvfb_session.h"

namespace fs = std::filesystem;

namespace {

bool Have(const char* tool) {
    return RunCommand(std::string("command -v ") + tool).status == 0;
}

// The game in a fresh Xvfb with its data in dir/data and its stderr in dir/err (extra options
// after), its window in $w and its process in $game; play (with k KEYS: keys, then a breath),
// then finish.
CommandResult UnderXvfb(const fs::path& dir, const std::string& options, const std::string& play,
                        const std::string& finish) {
    fs::create_directories(dir);
    const std::string q = "'" + dir.string() + "'";
    return RunUnderXvfb(dir, std::string(kStarbreak) + " --mute --data-dir " + q + "/data " +
                                 options + " 2>err & game=$!; " + kWaitForWindow +
                                 "k() { xdotool key --window $w \"$@\"; sleep 0.3; }; " + play +
                                 finish);
}

}  // namespace

TEST(KeyboardX11Run, EveryScreenFromStartUpToExitWithTheKeysAlone) {
    for (const char* tool : {"Xvfb", "xdotool", "sqlite3"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = TestTempRoot() / "keyboard-x11-run";
    const std::string q = "'" + dir.string() + "'";
    // Each key, then time for what it starts: a menu slides in within about a second and a
    // half, a game's closing picture lasts 5.6 s.
    const std::string play =
        "sleep 6.5; k Return; sleep 3; "  // the splash runs its course; the title
        "k Tab Down Return; sleep 1.5; "  // OPTIONS
        "k Tab Left Down Down Return Down Right Return; sleep 3; "  // music -1, EFFECTS off, OK
        "k Tab Down Down Return; sleep 1.5; "                       // SCORE
        "k Tab Return; sleep 0.5; k Escape; sleep 3; "              // STATS, then OK
        "k Tab Down Down Down Return; sleep 1.5; "                  // HELP
        "k Tab Down Return; sleep 1; k Escape; sleep 3; "           // the next page, then OK
        "k Tab Return; sleep 2.5; "                                 // NEW GAME
        "k Escape; sleep 1.5; "                                     // the pause panel
        "k Tab Down Down Down Return; sleep 12; "                   // its EXIT
        "k Tab shift+Tab Return; sleep 1.5; "                       // the name bar, round the top
        "xdotool type --window $w --delay 100 ada; sleep 0.3; k Return; sleep 3; "
        "k Tab shift+Tab Up Return; ";  // EXIT
    // EXIT ends the program by itself; a run that did not get there is stopped.
    const CommandResult r =
        UnderXvfb(dir, "", play,
                  "for i in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done; "
                  "kill -0 $game 2>/dev/null && { echo still-running; kill -TERM $game; }; "
                  "wait $game; echo status=$?");
    EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("still-running"), std::string::npos) << r.out;
    const CommandResult saved =
        RunCommand("sqlite3 " + q +
                   "/data/starbreak.sqlite \"SELECT name || '=' || value FROM registry WHERE "
                   "name IN ('MusicVol', 'SpecialEffects', 'UserName') ORDER BY name\"");
    EXPECT_EQ(saved.out, "MusicVol=58\nSpecialEffects=0\nUserName=ADA\n") << saved.err;
    EXPECT_EQ(RunCommand("cat " + q + "/err").out, "");
}

// A window that loses the focus mid-game shows the pause panel, and the game's clock stands
// still from then on, also once the window has the focus back, until the player resumes.
TEST(KeyboardX11Run, ALostFocusPausesTheGameAndItStaysPausedWhenTheFocusIsBack) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = TestTempRoot() / "focus-x11-run";
    const std::string q = "'" + dir.string() + "'";
    // Away for 3 s, back for 8 s: a clock that ran while back would have lost 8 seconds or
    // more, one that never stopped 11.
    const std::string play =
        "sleep 6.5; k Return; sleep 3; "  // the title, the menu slides in
        "k Tab Return; sleep 2; "         // NEW GAME
        "root=$(xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'); "
        "xdotool windowfocus $root; sleep 3; xdotool windowfocus $w; sleep 8; ";
    const CommandResult r = UnderXvfb(dir, "--statdump " + q + "/stats", play,
                                      "kill -TERM $game; wait $game; echo status=$?");
    EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err;
    const std::string stats = RunCommand("cat " + q + "/stats").out;
    EXPECT_NE(("\n" + stats).find("\nscreen 5\n"), std::string::npos) << stats;
    const size_t at = stats.find("\nclock_seconds ");
    ASSERT_NE(at, std::string::npos) << stats;
    const int clock = std::atoi(stats.c_str() + at + 15);
    EXPECT_GE(clock, 174) << stats;  // 180 less the seconds before the focus went
}
