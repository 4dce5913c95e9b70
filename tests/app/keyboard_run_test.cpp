// The whole program headless, played from the keyboard alone: what the keys do on each screen,
// and a game that pauses when the window loses the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/headless_runner.h"
#include "game/game_controller.h"
#include "platform/headless/headless_backend.h"
#include "platform/statdump.h"
#include "screens/main_menu_view.h"
#include "screens/screen_number.h"
#include "screens/splash_view.h"
#include "screens/view_manager.h"

using namespace platform;

namespace {

// From start-up to the settled main menu, by keys only.
constexpr char kToMenu[] =
    "wait 1500\n"
    "press tab\n"  // the splash's SKIP ...
    "press enter\n"
    "wait 1000\n"
    "press enter\n"  // ... and the title
    "wait 2000\n";

// The statdump value of name, or "".
std::string Stat(const std::string& dump, const std::string& name) {
    const size_t at = ("\n" + dump).find("\n" + name + " ");
    if (at == std::string::npos) return "";
    const size_t start = at + name.size() + 1;
    return dump.substr(start, dump.find('\n', start) - start);
}

class KeyboardRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The splash and the menu keep where they stand for the whole process.
        g_splashRun = {};
        g_mainMenuRun = {};
        backend.messageBoxesToStderr = false;
        SetBackend(&backend);
    }
    void TearDown() override { SetBackend(nullptr); }

    // Runs the script; looks (screen numbers) at the moments its "screenshot NAME" lines name,
    // and answers the statdump at the end.
    std::string Run(const std::string& script) {
        std::vector<ScriptAction> actions;
        std::string error;
        EXPECT_TRUE(ParseScript(script, actions, error)) << error;
        CApplication app;
        EXPECT_TRUE(app.Init());
        // A look stands where its line does: after what comes before it at that moment, and a
        // millisecond before what comes after it.
        std::vector<ScriptAction> timed;
        std::vector<std::pair<uint64_t, std::string>> at;
        uint64_t t = backend.Now();
        for (const ScriptAction& a : actions) {
            ScriptAction step = a;
            if (a.kind == ScriptAction::Screenshot) {
                at.emplace_back(t, a.name);
                step.kind = ScriptAction::Wait;
                step.a = 1;
            }
            if (step.kind == ScriptAction::Wait) t += static_cast<uint64_t>(step.a);
            timed.push_back(step);
        }
        ScriptAction tail;
        tail.a = 10;  // a wait: the last look comes before the quit
        timed.push_back(tail);
        std::vector<std::string> failures;
        ScheduleScript(timed, backend, {}, failures);
        for (const auto& [tick, name] : at)
            backend.CallAt(tick, [this, &app, name = name] {
                looks.push_back(name + "=" + std::to_string(app.m_viewManager->m_current));
                if (name == "clock") clocks.push_back(Stat(Dump(), "clock_seconds"));
                timers.push_back(backend.timerMessages);
                marks.push_back(backend.FocusMarkShown());
            });
        app.Run();
        CaptureStats();
        return CapturedStats();
    }
    static std::string Dump() {
        CaptureStats();
        return CapturedStats();
    }

    HeadlessBackend backend{kScriptStartTick};
    std::vector<std::string> looks;
    std::vector<std::string> clocks;
    std::vector<int> timers;  // timer messages so far, at each look
    std::vector<bool> marks;  // whether the focus mark showed
};

}  // namespace

TEST_F(KeyboardRun, EscapeTakesEachScreenItsWayBackAndNothingOnTheMenu) {
    const std::string dump = Run(std::string(kToMenu) +
                                 "press escape\n"  // the menu: nothing
                                 "wait 500\n"
                                 "screenshot menu\n"
                                 "press tab\n"
                                 "press down\n"
                                 "press enter\n"  // OPTIONS
                                 "wait 500\n"
                                 "press tab\n"
                                 "press right\n"  // music up a step, then CANCEL puts it back
                                 "wait 100\n"
                                 "press escape\n"
                                 "wait 1500\n"
                                 "screenshot options_cancelled\n"
                                 "press tab\n"
                                 "press down\n"
                                 "press down\n"
                                 "press enter\n"  // SCORE
                                 "wait 500\n"
                                 "press tab\n"
                                 "press right\n"
                                 "press enter\n"  // RESET: the dialog, CANCEL shown at once
                                 "wait 300\n"
                                 "press escape\n"  // the dialog: CANCEL
                                 "wait 300\n"
                                 "screenshot scores\n"
                                 "press escape\n"  // the scores: OK
                                 "wait 1500\n"
                                 "screenshot back_from_scores\n"
                                 "press tab\n"
                                 "press down\n"
                                 "press down\n"
                                 "press down\n"
                                 "press enter\n"  // HELP
                                 "wait 500\n"
                                 "press escape\n"  // OK
                                 "wait 300\n"
                                 "screenshot back_from_help\n");
    EXPECT_EQ(looks, (std::vector<std::string>{"menu=0", "options_cancelled=0", "scores=7",
                                               "back_from_scores=0", "back_from_help=0"}));
    EXPECT_EQ(Stat(dump, "music_volume"), "64") << dump;
}

TEST_F(KeyboardRun, SettingsAndANameAreMadeWithTheKeysAlone) {
    const std::string dump = Run(std::string(kToMenu) +
                                 "press down\n"  // shows NEW GAME
                                 "press down\n"
                                 "press space\n"  // OPTIONS
                                 "wait 500\n"
                                 "press tab\n"
                                 "press left\n"  // the music a step down
                                 "wait 100\n"
                                 "press down\n"
                                 "press down\n"
                                 "press enter\n"  // EFFECTS off
                                 "wait 100\n"
                                 "press tab\n"
                                 "press tab\n"
                                 "press tab\n"
                                 "press enter\n"  // OK
                                 "wait 1500\n"
                                 "press tab\n"
                                 "press shift+tab\n"  // round to the name bar
                                 "press enter\n"
                                 "wait 500\n"
                                 "type kim\n"
                                 "press tab\n"  // then a key by the focus: 0
                                 "press enter\n"
                                 "wait 100\n"
                                 "press down\n"
                                 "press enter\n"  // the focus moved on to 2 ...
                                 "wait 100\n"
                                 "type <enter>\n"  // ... and typing hid it: Enter is OK again
                                 "wait 1500\n"
                                 "screenshot menu\n");
    EXPECT_EQ(looks, (std::vector<std::string>{"menu=0"}));
    EXPECT_EQ(Stat(dump, "music_volume"), "58") << dump;
    EXPECT_EQ(Stat(dump, "special_effects"), "0") << dump;
    EXPECT_EQ(Stat(dump, "user_name"), "\"KIM02\"") << dump;
}

TEST_F(KeyboardRun, ALostFocusPausesTheGameUntilResumeAndMMutes) {
    const std::string dump = Run(std::string(kToMenu) +
                                 "press tab\n"
                                 "press enter\n"  // NEW GAME
                                 "wait 3000\n"
                                 "screenshot clock\n"
                                 "focus out\n"
                                 "wait 3000\n"
                                 "screenshot clock\n"
                                 "wait 1000\n"
                                 "screenshot idle\n"  // the panel in, the passes stop again
                                 "focus in\n"
                                 "wait 3000\n"
                                 "screenshot clock\n"  // back: still paused
                                 "press m\n"
                                 "press escape\n"  // Resume
                                 "wait 3000\n"
                                 "screenshot clock\n");
    ASSERT_EQ(looks,
              (std::vector<std::string>{"clock=1", "clock=5", "idle=5", "clock=5", "clock=1"}));
    EXPECT_EQ(timers[1], timers[2]);
    ASSERT_EQ(clocks.size(), 4u);
    EXPECT_EQ(clocks[0], clocks[1]);  // the second under way is not counted
    EXPECT_EQ(clocks[1], clocks[2]);
    EXPECT_NE(clocks[2], clocks[3]);
    EXPECT_TRUE(backend.muted);
    EXPECT_EQ(Stat(dump, "game_running"), "1");
}

TEST_F(KeyboardRun, TheSplashOffersSkipOnlyWhileTheRequestShows) {
    Run("wait 1000\n"
        "press tab\n"
        "screenshot request\n"
        "wait 1500\n"  // the logo has wiped SKIP
        "screenshot logo\n"
        "press tab\n"
        "press enter\n"
        "screenshot still_logo\n");
    EXPECT_EQ(looks, (std::vector<std::string>{"request=12", "logo=12", "still_logo=12"}));
    EXPECT_EQ(marks, (std::vector<bool>{true, false, false}));
}
