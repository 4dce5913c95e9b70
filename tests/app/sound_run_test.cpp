// The real program and its sound: silent without an audio device, and a headless run written
// out for a person to listen to.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

TEST(SoundRun, WindowedGameRunsOnWithoutAnAudioDevice) {
    // SIGTERM is the desktop's way to close the game; SDL turns it into a quit once it has
    // started, which it has by the time it reports that there is no sound. 99: it had quit.
    // grep -s: the file may not exist yet when the loop first looks.
    const fs::path err = TestTempRoot() / "no-audio.err";
    const CommandResult r = RunCommand(
        "(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-audio-driver " +
        Quoted(BuiltProgram("starbreak")) + " --data-dir " + Quoted(TestTempRoot() / "no-audio") +
        " 2>" + Quoted(err) + " & pid=$!; for i in $(seq 300); do grep -qs 'no sound' " +
        Quoted(err) +
        " && break; sleep 0.1; done; sleep 0.3; kill -TERM $pid || exit 99; wait $pid; " +
        "status=$?; cat " + Quoted(err) + " >&2; exit $status)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("no sound"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(SoundRun, HeadlessRunWritesWhatItPlayedAsAWave) {
    const fs::path script = TestTempRoot() / "listen.txt";
    std::ofstream(script) << "wait 1000\n";
    const fs::path wav = TestTempRoot() / "listen.wav";
    const CommandResult r = RunCommand(Quoted(BuiltProgram("starbreak")) + " --headless --script " +
                                       Quoted(script) + " --audio-out " + Quoted(wav));
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // One second of the virtual clock, at 22050 Hz in two channels.
    EXPECT_EQ(bytes.size() - 44, 22050u * 2);

    const CommandResult windowed =
        RunCommand(Quoted(BuiltProgram("starbreak")) + " --audio-out " + Quoted(wav));
    EXPECT_EQ(windowed.status, 1);
    EXPECT_NE(windowed.err.find("need --headless"), std::string::npos) << windowed.err;
}

}  // namespace
