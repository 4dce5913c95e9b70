// Demos end to end: a scripted session recorded and replayed headless gives the same statdump,
// screenshots and sound; and damaged, cut, foreign and odd demo files are told apart by their exit
// status and one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "demo_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Starbreak() {
    return "'" + BuiltProgram("starbreak").string() + "'";
}

std::string Q(const fs::path& p) {
    return "'" + p.string() + "'";
}

fs::path Dir(const std::string& name) {
    const fs::path dir = TestTempRoot() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// One demo of a whole session (its header, a game, the results, names, the menus), recorded
// once from tests/scripts/session.txt and shared by the tests below.
const fs::path& SessionDemo() {
    static const fs::path demo = [] {
        const fs::path dir = Dir("session-recorded");
        const CommandResult r =
            RunCommand(Starbreak() +
                       " --headless --script " STARBREAK_TEST_SOURCE_DIR
                       "/tests/scripts/session.txt --screenshots " +
                       Q(dir / "shots") + " --statdump " + Q(dir / "stats") + " --audio-out " +
                       Q(dir / "audio.wav") + " --record " + Q(dir / "session.demo"));
        EXPECT_EQ(r.status, 0) << r.err;
        return dir / "session.demo";
    }();
    return demo;
}

}  // namespace

TEST(DemoRun, AReplayOfARecordedSessionEndsAsTheSessionDid) {
    const fs::path recorded = SessionDemo().parent_path();
    // Recording changes nothing of the run.
    EXPECT_EQ(ReadText(recorded / "stats"),
              ReadText(STARBREAK_TEST_SOURCE_DIR "/tests/scripts/session.stats"));
    const fs::path dir = Dir("session-replayed");
    const CommandResult r = RunCommand(Starbreak() + " --headless --replay " + Q(SessionDemo()) +
                                       " --screenshots " + Q(dir / "shots") + " --statdump " +
                                       Q(dir / "stats") + " --audio-out " + Q(dir / "audio.wav"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadText(dir / "stats"), ReadText(recorded / "stats"));
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(recorded / "shots")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(ViewPixels(dir / "shots" / entry.path().filename()), ViewPixels(entry.path()));
        ++shots;
    }
    EXPECT_GT(shots, 15);
    // The same sounds from the same moments: the replay mixes as the recorded run did.
    EXPECT_TRUE(ReadText(dir / "audio.wav") == ReadText(recorded / "audio.wav"));
}

// Cut at any point after its header, a demo replays its whole blocks and says it ends early.
TEST(DemoRun, ACutDemoReplaysWhatItHoldsAndSaysSo) {
    const std::string demo = ReadText(SessionDemo());
    const fs::path dir = Dir("cut");
    const size_t header = demo.find("\n~0 ") + 13;
    std::mt19937 random(20);
    for (int i = 0; i < 6; ++i) {
        const size_t cut = header + random() % (demo.size() - header);
        SCOPED_TRACE(cut);
        std::ofstream(dir / "cut.demo", std::ios::binary) << demo.substr(0, cut);
        const CommandResult r = RunCommand("timeout 60 " + Starbreak() + " --headless --replay " +
                                           Q(dir / "cut.demo") + " --statdump " + Q(dir / "stats"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("cut.demo: the demo ends early, after line "), std::string::npos)
            << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(ReadText(dir / "stats").find("screen "), std::string::npos);
    }
}

TEST(DemoRun, DemosThatCannotBeReplayedExactlyAreRefusedWithTheirLine) {
    const std::string demo = ReadText(SessionDemo());
    const fs::path dir = Dir("bad-demos");
    fs::create_directories(dir / "a-directory");
    ASSERT_EQ(mkfifo((dir / "a-fifo").c_str(), 0600), 0);
    const size_t body = demo.find("\n~0 ") + 13;
    // A byte of a line of records halfway through (a checksum line's would be named as such).
    std::string flipped = demo;
    size_t at = demo.find('\n', body + (demo.size() - body) / 2) + 1;
    if (demo[at] == '~') at = demo.find('\n', at) + 1;
    flipped[at] ^= 0x04;
    // The program asks for the clock where the demo, checksums made good, has a message.
    std::string unasked = demo;
    unasked.insert(body, "x1,2,1 ");
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "line 1: an empty file, not a Starbreak demo"},
        {"format", "starbreak-demo 2\n" + demo.substr(demo.find('\n') + 1),
         "line 1: a demo of format 2; this program reads format 1"},
        {"version", Restamped(demo, "0.0.1", std::nullopt),
         "line 2: recorded by starbreak '0.0.1', this is starbreak " STARBREAK_VERSION},
        {"pack", Restamped(demo, std::nullopt, PackStamp{0x12345678, 99}),
         "line 3: recorded with another resource pack (checksum 12345678, 99 bytes; this one: "},
        {"header", demo.substr(0, body - 20), ": the demo ends inside its header"},
        {"flipped", flipped, "does not match its checksum"},
        {"unasked", Rechecksummed(unasked), "where the demo has timer 1 started every 2 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name, std::ios::binary) << c.text;
        const CommandResult r =
            RunCommand("timeout 60 " + Starbreak() + " --headless --replay " + Q(dir / c.name));
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(std::string(c.name) + ": line "), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
    for (const char* name : {"a-directory", "a-fifo"}) {
        SCOPED_TRACE(name);
        const CommandResult r =
            RunCommand("timeout 10 " + Starbreak() + " --headless --replay " + Q(dir / name));
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        // Neither is a demo to write into.
        const CommandResult w = RunCommand("timeout 10 " + Starbreak() +
                                           " --headless --script " STARBREAK_TEST_SOURCE_DIR
                                           "/tests/scripts/smoke.txt --record " +
                                           Q(dir / name));
        EXPECT_EQ(w.status, 1) << w.err;
        EXPECT_NE(w.err.find("not a regular file"), std::string::npos) << w.err;
    }
    const CommandResult both = RunCommand(Starbreak() + " --headless --replay " + Q(SessionDemo()) +
                                          " --data-dir " + Q(dir));
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.err.find("--replay plays the demo alone"), std::string::npos) << both.err;
}

// The demo kept in tests/demos was recorded in the window (tests/demos/record-whole-game); it
// replays to its statdump under this build's version and pack, since neither changes what the
// game does.
TEST(DemoRun, TheKeptWholeGameDemoReplaysToItsStatdump) {
    const fs::path kept = STARBREAK_TEST_SOURCE_DIR "/tests/demos";
    const fs::path dir = Dir("kept");
    std::ofstream(dir / "whole_game.demo", std::ios::binary)
        << Restamped(ReadText(kept / "whole_game.demo"), STARBREAK_VERSION, ThisPack());
    const CommandResult r =
        RunCommand(Starbreak() + " --headless --replay " + Q(dir / "whole_game.demo") +
                   " --statdump " + Q(dir / "stats"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadText(dir / "stats"), ReadText(kept / "whole_game.stats"));
}
