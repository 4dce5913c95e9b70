// The main menu and the options in the real program, run headless, across two starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened gives an empty string and no error, so a run that wrote no stats
// shows up as a failed comparison.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct MenuRunResult {
    CommandResult result;
    std::string stats;
};

MenuRunResult RunScript(const std::string& name, const std::string& text, const fs::path& data) {
    const fs::path dir = TestTempRoot() / name;
    fs::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program starts and reads it.
    std::ofstream(dir / "script.txt") << text;
    MenuRunResult run;
    run.result = RunCommand("'" + BuiltProgram("starbreak").string() +
                            "' --headless --mute --script '" + (dir / "script.txt").string() +
                            "' --screenshots '" + dir.string() + "' --statdump '" +
                            (dir / "stats.txt").string() + "' --data-dir '" + data.string() + "'");
    run.stats = Read(dir / "stats.txt");
    return run;
}

}  // namespace

TEST(MenuRun, ExitEndsTheRunWithSuccessAndTheNextStartFindsTheSettings) {
    // Both runs get this one data directory, which is what carries the settings from the first
    // start to the second.
    const fs::path data = TestTempRoot() / "menu-run-data";
    const fs::path scripts = fs::path(std::getenv("STARBREAK_SOURCE_DIR")) / "tests/scripts";
    // The options script ends with EXIT; nothing after it runs.
    const MenuRunResult first = RunScript(
        "menu-run-1", Read(scripts / "options.txt") + "wait 5000\nscreenshot never\n", data);
    ASSERT_EQ(first.result.status, 0) << first.result.err;
    EXPECT_EQ(first.result.err, "");
    // Had the script gone on past EXIT, the appended screenshot line would have left this picture.
    EXPECT_FALSE(fs::exists(TestTempRoot() / "menu-run-1" / "never.png"));
    EXPECT_EQ(first.stats, Read(scripts / "options.stats"));

    // Menu animation is off now, so OPTIONS can be tapped on the menu's first pass.
    const MenuRunResult second =
        RunScript("menu-run-2",
                  "wait 1500\ntap 23 190\nwait 1000\ntap 160 120\nwait 20\n"
                  "tap 60 56\nwait 200\nscreenshot options\nquit\n",
                  data);
    ASSERT_EQ(second.result.status, 0) << second.result.err;
    // Ten characters take in the newline, so a first line of "screen 100" would not match.
    EXPECT_EQ(second.stats.substr(0, 10), "screen 10\n");
    // The text sought starts with a newline and spans six lines, so they must stand whole and in
    // this order. 33 and 4 each come twice, as a setting and as a volume of the sound service,
    // which shows that the loaded values reached the service too.
    EXPECT_NE(second.stats.find("\nmusic_volume 33\nsound_volume 4\nmenu_animation 0\n"
                                "special_effects 0\nsound_service_music_volume 33\n"
                                "sound_service_effects_volume 4\n"),
              std::string::npos)
        << second.stats;
}
