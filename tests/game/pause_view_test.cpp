#include "screens/pause_view.h"

#include <vector>

#include "assets/assets.h"
#include "game_fixture.h"

namespace {

// Display points on the panel's buttons once it has settled.
constexpr int kButtonMidY = 264;
constexpr int kOptionsX = 97, kScoreX = 127, kHelpX = 157, kExitX = 187, kResumeX = 217;

class PauseTest : public GameTest {
  protected:
    void SetUp() override { StartNewGame(); }
    CPauseView& Pause() { return *static_cast<CPauseView*>(Screen(kScreenPause)); }
    void OpenPause() {
        Pass(Event(kEventStylusDown, 220, 300));
        ASSERT_EQ(views.m_next, kScreenPause);
        Pass(Event(kEventStylusUp, 220, 300));  // enters the pause screen
        ASSERT_EQ(views.m_current, kScreenPause);
    }
    void SettlePause() {
        OpenPause();
        for (int i = 0; i < 100 && Pause().m_sliding; ++i) Pass();
        ASSERT_EQ(Pause().m_sliding, 0);
        sound->calls.clear();
    }
    uint16_t BackPixel(int x, int y) { return Scene().m_renderer.BackBuffer()->Pixel(x, y); }
};

TEST_F(PauseTest, PanelSlidesInTenPixelsAtATimeWhenMoreThanThirtyMsHavePassed) {
    OpenPause();
    // The entering pass took the first step.
    std::vector<int32_t> xs = {Pause().m_panel->m_x};
    std::vector<uint64_t> at = {backend.Now()};
    while (Pause().m_sliding) {
        const int32_t before = Pause().m_panel->m_x;
        Pass(Event(kEventStylusDown, kResumeX, kButtonMidY));  // taken by the slide, not a button
        if (Pause().m_panel->m_x != before) {
            xs.push_back(Pause().m_panel->m_x);
            at.push_back(backend.Now());
        }
        ASSERT_LT(xs.size(), 30u);
    }
    ASSERT_EQ(xs.size(), 17u);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 230 - 10 * static_cast<int>(i));
    // Passes come every 10 ms; a step needs more than 30.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 40u);
    EXPECT_EQ(Pause().m_pressed, CPauseView::kNone);
    EXPECT_EQ(Pause().m_panelDest.left, 70);
    EXPECT_EQ(Pause().m_panelSource.right, pic::kPausePanel.width);
    EXPECT_EQ(views.m_next, kScreenPause);
    // The panel's picture is in the back buffer, in its place.
    const CPicture& panel = *Pause().m_panelPicture->Picture();
    EXPECT_EQ(BackPixel(70 + 5, 200 + 3), panel.Pixel(5, 3));
    EXPECT_EQ(BackPixel(239, 319), panel.Pixel(169, 119));
}

TEST_F(PauseTest, WithMenuAnimationOffThePanelIsDrawnAtOnce) {
    settings->m_menuAnimation = false;
    OpenPause();
    EXPECT_EQ(Pause().m_sliding, 0);
    EXPECT_EQ(Pause().m_panel->m_x, 70);
    const CPicture& panel = *Pause().m_panelPicture->Picture();
    EXPECT_EQ(BackPixel(70, 200), panel.Pixel(0, 0));
    EXPECT_EQ(BackPixel(200, 300), panel.Pixel(130, 100));
}

TEST_F(PauseTest, PressedLookIsDrawnIntoTheBackBufferAndGoesOnTheLift) {
    SettlePause();
    const CPicture& panel = *Pause().m_panelPicture->Picture();
    const CPicture& pressed = *Pause().m_buttons[CPauseView::kSlotExit]->m_sprite.m_frames[1];
    Pass(Event(kEventStylusDown, kExitX, kButtonMidY));
    EXPECT_EQ(Pause().m_pressed, CPauseView::kExit);
    EXPECT_EQ(Pause().m_buttonDest.left, 172);
    EXPECT_EQ(Pause().m_buttonDest.right, 202);
    for (auto [x, y] : {std::pair{0, 0}, {29, 107}, {15, 50}})
        EXPECT_EQ(BackPixel(172 + x, 206 + y), pressed.Pixel(x, y)) << x << "," << y;

    // Lifting on Resume: the codes differ, so nothing happens but the pressed look going.
    Pass(Event(kEventStylusUp, kResumeX, kButtonMidY));
    EXPECT_EQ(views.m_next, kScreenPause);
    EXPECT_TRUE(sound->calls.empty());
    EXPECT_EQ(BackPixel(172 + 15, 206 + 50), panel.Pixel(172 + 15 - 70, 206 + 50 - 200));
    Pass();
    EXPECT_EQ(views.m_current, kScreenPause);
}

TEST_F(PauseTest, PressAndLiftAskTheButtonsInTheirOwnOrders) {
    SettlePause();
    // x 112 is on both Options and Score: the press takes Options.
    Pass(Event(kEventStylusDown, 112, kButtonMidY));
    EXPECT_EQ(Pause().m_pressed, CPauseView::kOptions);
    EXPECT_EQ(Pause().m_buttonDest.left, 82);
    // A press beside every button keeps the code, so the lift on Options still acts.
    Pass(Event(kEventStylusDown, 50, 20));
    EXPECT_EQ(Pause().m_pressed, CPauseView::kOptions);
    Pass(Event(kEventStylusUp, kOptionsX, kButtonMidY));
    EXPECT_EQ(views.m_next, kScreenOptions);
}

TEST_F(PauseTest, ResumeGoesBackWithoutTheControllersResume) {
    // Scroll first, so that a Resume (which restores the saved view, 0 0) would show.
    for (int i = 0; i < 5; ++i) Pass(Keys({kInputUp}));
    ASSERT_EQ(Scene().ViewY(), 589);
    SettlePause();
    Pass(Event(kEventStylusDown, kResumeX, kButtonMidY));
    Pass(Event(kEventStylusUp, kResumeX, kButtonMidY));
    EXPECT_EQ(views.m_next, kScreenGame);
    EXPECT_EQ(sound->calls,
              (std::vector<RecordingSound::Call>{{0, false, false},
                                                 {wav::kGameMusic.id, true, true},
                                                 {wav::kButtonClick.id, false, false}}));
    Pass();
    EXPECT_EQ(views.m_current, kScreenGame);
    EXPECT_EQ(Scene().ViewY(), 589);
    EXPECT_EQ(game->m_savedViewY, 0);  // never suspended
    EXPECT_TRUE(game->GameRunning());
}

TEST_F(PauseTest, OptionsFromThePauseScreenComeBackToTheSavedView) {
    for (int i = 0; i < 3; ++i) Pass(Keys({kInputUp}));
    SettlePause();
    Pass(Event(kEventStylusDown, kOptionsX, kButtonMidY));
    Pass(Event(kEventStylusUp, kOptionsX, kButtonMidY));
    EXPECT_EQ(game->m_savedViewY, 609);
    EXPECT_EQ(Scene().ViewY(), 0);
    EXPECT_EQ(sound->Take(), std::vector<uint32_t>{wav::kButtonClick.id});
    Pass();
    ASSERT_EQ(views.m_current, kScreenOptions);
    // CANCEL goes back; the game screen is entered from the options.
    Pass(Event(kEventStylusDown, 219, 123));
    Pass(Event(kEventStylusUp, 219, 123));
    Pass();
    EXPECT_EQ(views.m_current, kScreenGame);
    EXPECT_EQ(views.m_previous, kScreenOptions);
    EXPECT_EQ(Scene().ViewY(), 609);
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{wav::kButtonClick.id, 0, wav::kGameMusic.id}));
    EXPECT_TRUE(game->GameRunning());
}

TEST_F(PauseTest, ExitEndsTheGameAndGoesToTheMainMenu) {
    SettlePause();
    Pass(Event(kEventStylusDown, kExitX, kButtonMidY));
    const uint64_t before = backend.Now();
    Pass(Event(kEventStylusUp, kExitX, kButtonMidY));
    // The closing picture held the loop for 5.6 s.
    EXPECT_EQ(backend.Now() - before, 10u + 5600u);
    EXPECT_FALSE(game->GameRunning());
    EXPECT_FALSE(settings->m_resultsPending);
    EXPECT_EQ(views.m_next, kScreenMainMenu);
    EXPECT_EQ(views.m_historyDepth, 2);
    EXPECT_EQ(views.m_history[0], kScreenMainMenu);
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{wav::kGameOver.id, 0, wav::kMenuMusic.id,
                                                    wav::kButtonClick.id}));
    Pass();
    EXPECT_EQ(views.m_current, kScreenMainMenu);
}

}  // namespace
