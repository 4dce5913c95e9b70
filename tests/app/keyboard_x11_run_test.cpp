// The real program in a real X server (Xvfb), played with the keyboard alone from start-up to
// EXIT: not a single mouse event. Skipped where Xvfb, xdotool or sqlite3 is not installed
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

TEST(KeyboardX11Run, EveryScreenFromStartUpToExitWithTheKeysAlone) {
    for (const char* tool : {"Xvfb", "xdotool", "sqlite3"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = TestTempRoot() / "keyboard-x11-run";
    fs::create_directories(dir);
    const std::string q = "'" + dir.string() + "'";
    // Each key, then time for what it starts: a menu slides in within about a second and a
    // half, a game's closing picture lasts 5.6 s.
    const std::string play =
        "k() { xdotool key --window $w \"$@\"; sleep 0.3; }; "
        "sleep 1.5; k Tab Return; sleep 1.5; "                      // the splash's SKIP
        "k Return; sleep 3; "                                       // the title
        "k Tab Down Return; sleep 1.5; "                            // OPTIONS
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
    const CommandResult r = RunCommand(
        "cd " + q +
        " && (Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display "
        ">/dev/null 2>&1 & echo $! >xvfb.pid); for i in $(seq 100); do [ -s display ] && break; "
        "sleep 0.05; done; export DISPLAY=:$(cat display); "
        "LSAN_OPTIONS=suppressions=" STARBREAK_TEST_SOURCE_DIR
        "/tests/lsan-system.supp:print_suppressions=0 env -u SDL_VIDEODRIVER '" +
        BuiltProgram("starbreak").string() + "' --mute --data-dir " + q +
        "/data 2>err & game=$!; "
        "w=$(timeout 10 xdotool search --sync --name '^Starbreak$' | head -1); " +
        play +
        // EXIT ends the program by itself; a run that did not get there is stopped.
        "for i in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done; "
        "kill -0 $game 2>/dev/null && { echo still-running; kill -TERM $game; }; "
        "wait $game; echo status=$?; kill $(cat xvfb.pid)");
    EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("still-running"), std::string::npos) << r.out;
    const CommandResult saved =
        RunCommand("sqlite3 " + q +
                   "/data/starbreak.sqlite \"SELECT name || '=' || value FROM registry WHERE "
                   "name IN ('MusicVol', 'SpecialEffects', 'UserName') ORDER BY name\"");
    EXPECT_EQ(saved.out, "MusicVol=58\nSpecialEffects=0\nUserName=ADA\n") << saved.err;
    EXPECT_EQ(RunCommand("cat " + q + "/err").out, "");
}
