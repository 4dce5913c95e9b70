// Whole games in the real program, run headless by scripts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string err, stats;
};

// From start-up into a game: SKIP, the title, NEW GAME once the menu has slid in.
const std::string kIntoAGame =
    "wait 1500\ntap 23 190\nwait 1000\ntap 160 120\nwait 1500\n"
    "tap 70 22\nwait 500\n";

// Runs the program on a script and collects its exit status, error output and final statistics.
// Script, statistics and data each lie in a folder called after the run, so runs that are to be
// compared need different names; otherwise the second would find the data saved by the first.
RunResult RunScript(const std::string& name, const std::string& text) {
    const fs::path dir = TestTempRoot() / name;
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(dir / "script.txt") << text;
    const CommandResult r = RunCommand(
        "'" + BuiltProgram("starbreak").string() + "' --headless --mute --script '" +
        (dir / "script.txt").string() + "' --screenshots '" + dir.string() + "' --statdump '" +
        (dir / "stats.txt").string() + "' --data-dir '" + (dir / "data").string() + "'");
    // If the program wrote no statistics, the text stays empty and the line checks fail.
    std::ifstream in(dir / "stats.txt");
    return {r.status, r.err, std::string(std::istreambuf_iterator<char>(in), {})};
}

bool Has(const std::string& stats, const std::string& line) {
    // The line end makes the value exact: "shots_fired 1" does not match "shots_fired 10".
    return stats.find(line + "\n") != std::string::npos;
}

TEST(GameRun, QuittingMidGameEndsCleanly) {
    const RunResult r = RunScript("quit-mid-game", kIntoAGame + "tap 100 100\nwait 3000\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(Has(r.stats, "screen 1")) << r.stats;
    EXPECT_TRUE(Has(r.stats, "game_running 1")) << r.stats;
    EXPECT_TRUE(Has(r.stats, "shots_fired 1")) << r.stats;
}

TEST(GameRun, TheSameScriptPlaysTheSameGame) {
    std::string text = kIntoAGame;
    // The steps spread the taps over x 30 to 289 and y 15 to 194. 300 waits of 97 ms come to about
    // 29 seconds, so the game is still running at the end.
    for (int i = 0; i < 300; ++i)
        text += "tap " + std::to_string(30 + (i * 41) % 260) + " " +
                std::to_string(15 + (i * 29) % 180) + "\nwait 97\n";
    const RunResult first = RunScript("replay-1", text), second = RunScript("replay-2", text);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(Has(first.stats, "game_running 1")) << first.stats;
    // Compares the whole dump, so any value that depends on more than the script shows up here.
    EXPECT_EQ(first.stats, second.stats);
}

// Needs STARBREAK_SOURCE_DIR to be set, as the path is built from it directly. The separate data
// folders let both runs start with no earlier scores. The expected figures belong together: 3
// ships and 1 asteroid are 4 hits in 7 shots, which is 57 percent with the fraction cut off. A
// change to the script or to the order of random choices can alter them all.
TEST(GameRun, TheWholeGameScriptEndsTheSameTwiceOnTheResults) {
    std::ifstream in(fs::path(std::getenv("STARBREAK_SOURCE_DIR")) /
                     "tests/scripts/whole_game.txt");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(text.empty());
    const RunResult first = RunScript("whole-1", text), second = RunScript("whole-2", text);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.stats, second.stats);
    // The results screen has entered the score under the player's name.
    for (const char* line :
         {"screen 7", "game_running 0", "results_pending 0", "ships_hit 3", "asteroids_hit 1",
          "shots_fired 7", "accuracy 57", "last_score 46", "hiscore1 \"NONAME\" 46 newest"})
        EXPECT_TRUE(Has(first.stats, line)) << line << "\n" << first.stats;
}

}  // namespace
