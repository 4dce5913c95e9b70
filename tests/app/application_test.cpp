/*
 * Runs the whole application against a headless backend with a simulated clock, checking start-up,
 * the main loop and shutdown. Calls and quits are scheduled on the backend beforehand, since Main
 * returns only when the program has ended. Two tests go through Main; the last calls Init, Run and
 * Shutdown itself so that it can swap a view in between.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include "game/game_controller.h"
#include "platform/headless/headless_backend.h"
#include "screens/view.h"
#include "screens/view_manager.h"

namespace {

// The clock starts at 5000, so scheduled times are that plus an offset. The backend is detached
// before the fixture destroys it.
class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend.messageBoxesToStderr = false;
        platform::SetBackend(&backend);
    }
    void TearDown() override { platform::SetBackend(nullptr); }
    platform::HeadlessBackend backend{5000};
};

}  // namespace

TEST_F(ApplicationTest, RunsUntilQuitAtTheTimersRateAndShutsDownInFull) {
    CApplication app;
    int screenAtQuit = -1;
    // The screen must be read while the program runs, as the view manager is gone once Main
    // returns.
    backend.CallAt(5000 + 1000, [&] { screenAtQuit = app.m_viewManager->m_current; });
    backend.QuitAt(5000 + 1000);
    EXPECT_EQ(app.Main(), 0);
    EXPECT_EQ(screenAtQuit, 12);
    EXPECT_TRUE(backend.windowCreated);
    EXPECT_TRUE(backend.fullScreen);
    EXPECT_TRUE(backend.buttonsCaptured);
    EXPECT_GE(backend.presentCount, 1);  // the first screen drew itself
    // One timer message every 10 ms; the quit at the same tick as the hundredth comes first.
    EXPECT_EQ(backend.timerMessages, 99);
    EXPECT_FALSE(app.m_viewManager || app.m_game || app.m_dispatcher || app.m_animations ||
                 app.m_sound || app.m_settings);
    EXPECT_FALSE(backend.AudioOpen());
}

TEST_F(ApplicationTest, StartUpFailuresExitWithOne) {
    // The exit code is also the number of lines expected on stderr: another running copy ends
    // quietly with 0, a failure prints one line. The timer fails late enough for the view manager
    // to exist already.
    struct Case {
        const char* what;
        bool otherCopy, failWindow, failTimer;
        int exitCode;
        bool subsystems;
    } cases[] = {
        {"another copy runs", true, false, false, 0, false},
        {"no window", false, true, false, 1, false},
        {"no timer", false, false, true, 1, true},
    };
    for (const Case& c : cases) {
        backend.otherInstanceRunning = c.otherCopy;
        backend.failWindow = c.failWindow;
        backend.failTimer = c.failTimer;
        CApplication app;
        testing::internal::CaptureStderr();
        EXPECT_EQ(app.Main(), c.exitCode) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.exitCode) << c.what << ": " << err;
        EXPECT_EQ(app.m_viewManager != nullptr, c.subsystems) << c.what;
    }
}

TEST_F(ApplicationTest, QuitReadByAModalLoopEndsTheProgram) {
    CApplication app;
    // A pass that runs its own message reads, as a confirmation dialog does, and meets the quit.
    backend.QuitAt(5050);
    ASSERT_TRUE(app.Init());
    // Screen 12 is the one current in the first test; its slot is emptied for the modal view to
    // take.
    app.m_viewManager->m_views[12] = nullptr;
    struct Modal : CView {
        void Enter() override {}
        void Leave() override {}
        int Process(InputEvent&) override {
            for (int i = 0; i < 10; ++i) NextModalEvent();
            return 1;
        }
    } modal;
    app.m_viewManager->AddView(&modal, 12);
    app.Run();
    // The quit is due at 5050, which leaves Run less than 150 ms to end after it.
    EXPECT_LT(backend.Now(), 5200u);
    app.Shutdown();
}
