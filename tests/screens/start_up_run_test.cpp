// The start-up screens in the real program, run headless by scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/png_file.h"
#include "start_up_timeline.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The runner's clock starts with the script, and the timer with it: the first pass is one
// period later.
constexpr int kFirstPassMs = kPassMs;
constexpr int kTitleMs = kFirstPassMs + Timeline::kTitleEntered * kPassMs;
// SKIP's middle, in the landscape view the script speaks in: display (190, 296).
constexpr int kSkipViewX = 319 - 296, kSkipViewY = 190;

// Lines of a script at milliseconds from its start; turned into waits.
using Timed = std::vector<std::pair<int, std::string>>;

struct RunResult {
    int status = -1;
    std::string err, stats;
    fs::path shots;
};

RunResult RunScript(const std::string& name, Timed lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    int at = 0;
    for (const auto& [ms, line] : lines) {
        if (ms > at) text += "wait " + std::to_string(ms - at) + "\n";
        at = std::max(at, ms);
        text += line + "\n";
    }
    const fs::path dir = TestTempRoot() / name;
    fs::create_directories(dir);
    const fs::path script = dir / "script.txt", stats = dir / "stats.txt";
    std::ofstream(script) << text;
    const CommandResult r =
        RunCommand("'" + BuiltProgram("starbreak").string() + "' --headless --mute --script '" +
                   script.string() + "' --screenshots '" + dir.string() + "' --statdump '" +
                   stats.string() + "'");
    // The start-up is told by the screen line alone; the game's lines follow it.
    std::ifstream in(stats);
    std::string screen;
    if (std::getline(in, screen)) screen += "\n";
    return {r.status, r.err, screen, dir};
}

// The screen current when a script of these lines quits at the given time.
std::string ScreenAt(const std::string& name, Timed lines, int quitMs) {
    lines.emplace_back(quitMs, "quit");
    const RunResult r = RunScript(name, std::move(lines));
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return r.stats;
}

platform::RgbImage Shot(const RunResult& run, const std::string& name) {
    platform::RgbImage image;
    std::string error;
    EXPECT_TRUE(platform::ReadPng(run.shots / (name + ".png"), image, error)) << error;
    return image;
}

// The smallest view rectangle holding every pixel that differs; empty when none does.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};
Box Difference(const platform::RgbImage& a, const platform::RgbImage& b) {
    Box box;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            if (std::equal(&a.rgb[i], &a.rgb[i] + 3, &b.rgb[i])) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    return box;
}

const std::string kSplash = "screen 12\n", kTitle = "screen 14\n";

}  // namespace

TEST(StartUpRun, WithoutInputTheTitleComesAtTheTimersPassTheRulesGive) {
    EXPECT_GE(kTitleMs - kFirstPassMs, 2000 + 10 * 71 + 24 * 51);
    EXPECT_EQ(ScreenAt("idle-before", {}, kTitleMs - 1), kSplash);
    EXPECT_EQ(ScreenAt("idle-after", {}, kTitleMs + 1), kTitle);
}

TEST(StartUpRun, StylusDownOnSkipSwitchesOnTheNextPassWithoutALift) {
    // Off the timer's grid, so that the press is a pass of its own and the timer's is next.
    for (int pressMs : {505, 1995}) {
        const Timed press = {
            {pressMs, "down " + std::to_string(kSkipViewX) + " " + std::to_string(kSkipViewY)}};
        const int nextPass = (pressMs / kPassMs + 1) * kPassMs;
        EXPECT_EQ(ScreenAt("skip-before", press, nextPass - 1), kSplash) << pressMs;
        EXPECT_EQ(ScreenAt("skip-after", press, nextPass + 1), kTitle) << pressMs;
    }
}

TEST(StartUpRun, SkipAfterTwoSecondsKeysAndOtherTapsChangeNothing) {
    const std::string skip = std::to_string(kSkipViewX) + " " + std::to_string(kSkipViewY);
    // On the timer's grid, so the extra passes share their tick with a timer pass, and away from
    // the passes after which the splash moves on at the very next pass, whatever brings it.
    const Timed input = {
        {300, "key up down"},     {300, "key action down"}, {800, "tap 160 120"},
        {1200, "key up up"},      {1500, "key action up"},  {1600, "key button3 down"},
        {1900, "key button3 up"}, {2050, "tap " + skip},    {2600, "down " + skip},
        {2900, "up " + skip},     {3500, "tap " + skip},    {3900, "key left down"},
    };
    EXPECT_EQ(ScreenAt("input-before", input, kTitleMs - 1), kSplash);
    EXPECT_EQ(ScreenAt("input-after", input, kTitleMs + 1), kTitle);
}

TEST(StartUpRun, TitlePaintsWithoutThePromptFirstAndThenBlinks) {
    const int blinkMs = Timeline::kBlinkEvery * kPassMs;
    Timed lines;
    for (int i = 0; i < 4; ++i)
        lines.emplace_back(kTitleMs + 1 + i * blinkMs, "screenshot title" + std::to_string(i));
    // Keys and a lift change nothing on the title.
    lines.emplace_back(kTitleMs + 50, "key up down");
    lines.emplace_back(kTitleMs + 60, "up 100 100");
    const RunResult r = RunScript("blink", lines);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.stats, kTitle);
    const auto first = Shot(r, "title0"), shown = Shot(r, "title1");
    EXPECT_TRUE(Difference(first, Shot(r, "title2")).Empty());
    EXPECT_TRUE(Difference(shown, Shot(r, "title3")).Empty());
    // Only the prompt's place changes: display (201, 217), 32 x 90, seen turned.
    const Box changed = Difference(first, shown);
    ASSERT_FALSE(changed.Empty());
    EXPECT_GE(changed.left, 319 - (217 + 89));
    EXPECT_LE(changed.right, 319 - 217);
    EXPECT_GE(changed.top, 201);
    EXPECT_LE(changed.bottom, 201 + 31);
}

TEST(StartUpRun, TapOnTheTitleReachesTheMainMenuWhoseExitEndsTheProgram) {
    // EXIT's middle, display (155, 284), in the landscape view.
    const std::string exit = "tap " + std::to_string(319 - 284) + " 155";
    const Timed lines = {{kTitleMs + 100, "tap 200 100"}, {kTitleMs + 1200, "screenshot menu"}};
    RunResult r = RunScript("menu", lines);  // the script ends with a quit much later
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.stats, "screen 0\n");
    const auto menu = Shot(r, "menu");
    EXPECT_FALSE(std::all_of(menu.rgb.begin(), menu.rgb.end(), [](uint8_t v) { return !v; }));

    Timed withExit = lines;
    withExit.emplace_back(kTitleMs + 1300, exit);
    withExit.emplace_back(kTitleMs + 100000, "screenshot never");
    r = RunScript("menu-exit", withExit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.stats, "screen 0\n");
    EXPECT_FALSE(fs::exists(r.shots / "never.png"));  // EXIT ended the run
}

TEST(StartUpRun, ScreenshotScriptShowsEveryStage) {
    const fs::path shots = TestTempRoot() / "stages";
    const fs::path script =
        fs::path(std::getenv("STARBREAK_SOURCE_DIR")) / "tests/scripts/start_up.txt";
    const CommandResult r =
        RunCommand("'" + BuiltProgram("starbreak").string() + "' --headless --mute --script '" +
                   script.string() + "' --screenshots '" + shots.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    RunResult run;
    run.shots = shots;
    const std::vector<std::string> names = {"splash_request", "splash_fade50",  "splash_logo090",
                                            "splash_logo134", "splash_logo182", "title",
                                            "title_prompt"};
    std::vector<platform::RgbImage> images;
    for (const std::string& name : names) images.push_back(Shot(run, name));
    // Every stage looks different from the one before.
    for (size_t i = 1; i < images.size(); ++i)
        EXPECT_FALSE(Difference(images[i - 1], images[i]).Empty()) << names[i];
}
