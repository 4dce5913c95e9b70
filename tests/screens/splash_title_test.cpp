#include <gtest/gtest.h>

#include <vector>

#include "game/game_controller.h"
#include "graphics/animation_list.h"
#include "graphics/graphics_fixture.h"
#include "graphics/scene.h"
#include "graphics/transforms.h"
#include "screens/splash_view.h"
#include "screens/title_view.h"
#include "screens/view_manager.h"
#include "start_up_timeline.h"

namespace {

constexpr uint16_t kSkipIdle = 0x07E0, kSkipPressed = 0xF800, kPrompt = 0xFFFF;
constexpr int kSkipX = 150, kSkipY = 285;

uint16_t RequestPixel(int x, int y) {
    return static_cast<uint16_t>((x * 31 / 239) << 11 | (y % 64) << 5 | 0x10);
}
// Black (the key) outside a disc, an arrow-like wedge inside so that every turn looks different.
uint16_t LogoPixel(int x, int y) {
    const int dx = x - 90, dy = y - 90;
    if (dx * dx + dy * dy > 85 * 85) return 0;
    return static_cast<uint16_t>(dy < 0 && dx > dy && dx < -dy ? 0xFFE0 : 0x001F | (x & 31) << 11);
}
uint16_t TitlePixel(int x, int y) {
    return static_cast<uint16_t>(0x4000 | (x & 63) << 5 | (y & 31));
}

// Offers the start-up screens one pass every 10 ms, the way the timer drives them.
class StartUpScreensTest : public GraphicsTest {
  protected:
    StartUpScreensTest() {
        g_splashRun = {};
        std::map<uint32_t, TestPicture> pictures = {
            {351, MakeTestPicture(240, 186, RequestPixel)},
            {693, MakeTestPicture(80, 22, [](int, int) { return kSkipIdle; })},
            {694, MakeTestPicture(80, 22, [](int, int) { return kSkipPressed; })},
            {350, MakeTestPicture(180, 180, LogoPixel)},
            {583, MakeTestPicture(240, 320, TitlePixel)},
            {584, MakeTestPicture(32, 90, [](int, int) { return kPrompt; })},
        };
        for (uint32_t id : {146u, 147u, 148u})
            pictures[id] = MakeTestPicture(240, 320, [id](int, int) { return uint16_t(id); });
        InstallPictures(pictures);
        m_backend.Sleep(5000);
        game.Setup();
    }
    ~StartUpScreensTest() override { game.Teardown(); }

    // Pass k (from 0) runs 10 k ms after the first.
    int Pass(int32_t type = kEventNothing, int x = 0, int y = 0) {
        m_backend.Sleep(10);
        ++pass;
        InputEvent e;
        e.type = type;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return views.Process(e);
    }
    // Runs idle passes until the screen is current; answers the pass, or -1 after the limit.
    int PassesUntilScreen(unsigned number, int limit = 1000) {
        while (pass < limit) {
            Pass();
            if (views.m_current == number) return pass;
        }
        return -1;
    }
    const CDisplaySurface& Screen() { return *game.Scene()->m_renderer.BackBuffer(); }
    CSplashView& Splash() { return *static_cast<CSplashView*>(views.m_views[12]); }
    CTitleView& Title() { return *static_cast<CTitleView*>(views.m_views[14]); }

    CViewManager views;
    CAnimationList animations;
    CGameController game{views, animations};
    int pass = -1;
};

TEST_F(StartUpScreensTest, StartUpMakesTheSceneTheScreensAndEntersTheSplash) {
    EXPECT_EQ(m_backend.cursor, platform::Cursor::None);
    EXPECT_EQ(views.m_current, 12);
    for (unsigned n : {0u, 12u, 14u}) EXPECT_NE(views.m_views[n], nullptr) << n;
    EXPECT_EQ(animations.m_scene, game.Scene());
    CScene& scene = *game.Scene();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(scene.m_tileSprites[0][row]->m_picture->Pixel(0, 0), 148 - row) << row;
    // Entering blacks the screen and puts SKIP into the scene, not yet drawn.
    EXPECT_EQ(Screen().Pixel(120, 100), 0);
    EXPECT_EQ(scene.m_sprites.Count(), 1);
    EXPECT_EQ(Splash().m_controlCount, 1);
}

TEST_F(StartUpScreensTest, WaitCursorGoesWhenTheSplashIsMadeBeforeAnythingIsDrawn) {
    m_backend.cursor = platform::Cursor::Wait;
    const int presents = m_backend.presentCount;
    CSplashView splash;
    EXPECT_EQ(m_backend.cursor, platform::Cursor::None);
    EXPECT_EQ(m_backend.presentCount, presents);
}

TEST_F(StartUpScreensTest, FirstPassShowsTheRequestWithSkip) {
    Pass();
    for (int y : {0, 52, 239, 284}) EXPECT_EQ(Screen().Pixel(100, y), 0) << y;
    for (int y : {53, 120, 238})
        for (int x : {0, 100, 239}) EXPECT_EQ(Screen().Pixel(x, y), RequestPixel(x, y - 53));
    EXPECT_EQ(Screen().Pixel(kSkipX, kSkipY), kSkipIdle);
    EXPECT_EQ(Screen().Pixel(kSkipX + 79, kSkipY + 21), kSkipIdle);
    // What the player sees is what the back buffer holds.
    EXPECT_EQ(m_backend.ViewPixel(319 - kSkipY, kSkipX), kSkipIdle);
}

TEST_F(StartUpScreensTest, WithoutInputTheTitleComesAtThePassTheTimingRulesGive) {
    std::vector<int> fades, turns;
    std::vector<double> angles;
    int logoLoaded = -1, switchRequested = -1;
    int presents = m_backend.presentCount;
    CSurface expected(240, 320);
    while (views.m_current == 12 && pass < 1000) {
        Pass();
        const bool presented = m_backend.presentCount != presents;
        presents = m_backend.presentCount;
        if (views.m_next == 14 && switchRequested < 0) switchRequested = pass;
        if (pass == 0 || !presented || views.m_current != 12) continue;
        if (g_splashRun.logoPending == 0 && logoLoaded < 0) {
            logoLoaded = pass;
            EXPECT_EQ(Screen().Pixel(kSkipX, kSkipY), 0);  // SKIP went with the fill
        } else if (Splash().m_angle == 90.0) {
            fades.push_back(pass);
        } else {
            turns.push_back(pass);
            angles.push_back(Splash().m_angle - 4);
            // The frame is the logo turned by that angle on black, nothing else.
            expected.Fill(0);
            RotateLogo(*Splash().m_picture->m_surface, expected, Rect{30, 70, 210, 250},
                       angles.back());
            for (int y = 0; y < 320; ++y)
                for (int x = 0; x < 240; ++x)
                    ASSERT_EQ(Screen().Pixel(x, y), expected.Pixel(x, y))
                        << "angle " << angles.back() << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(logoLoaded, Timeline::kLogoLoaded);
    ASSERT_EQ(fades.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fades[i], Timeline::FadePass(i));
    ASSERT_EQ(turns.size(), static_cast<size_t>(Timeline::kTurns));
    for (int j = 0; j < Timeline::kTurns; ++j) {
        EXPECT_EQ(turns[j], Timeline::TurnPass(90 + 4 * j));
        EXPECT_EQ(angles[j], 90.0 + 4 * j);
    }
    EXPECT_EQ(switchRequested, Timeline::kSwitchRequested);
    EXPECT_EQ(pass, Timeline::kTitleEntered);
    EXPECT_EQ(views.m_current, 14);
    // Not before the least time the rules allow, measured from the first pass.
    EXPECT_GE(pass * kPassMs, 2000 + 10 * 71 + 24 * 51);
    // The title is not on the history stack, and SKIP is gone from the scene.
    EXPECT_EQ(views.m_historyDepth, 0);
    EXPECT_EQ(game.Scene()->m_sprites.Count(), 0);
}

TEST_F(StartUpScreensTest, FadeMixesTheLogoInOverTenSteps) {
    while (pass < Timeline::kLogoLoaded) Pass();
    const int inside = 30 + 90, insideY = 70 + 150;  // on the disc, off the wedge
    ASSERT_EQ(LogoPixel(90, 150), 0x001F | (90 & 31) << 11);
    std::vector<uint16_t> blue;
    for (int step = 0; step < 10; ++step) {
        while (pass < Timeline::FadePass(step)) Pass();
        blue.push_back(Screen().Pixel(inside, insideY) & 31);
        EXPECT_EQ(Screen().Pixel(29, 100), 0);     // left of the logo's square
        EXPECT_EQ(Screen().Pixel(30 + 2, 72), 0);  // key colour: never drawn
    }
    for (size_t i = 1; i < blue.size(); ++i) EXPECT_GE(blue[i], blue[i - 1]) << i;
    EXPECT_GT(blue[4], 5);
    EXPECT_LT(blue[4], 31);
    EXPECT_GE(blue.back(), 30);
}

// The pass of a stylus-down on SKIP, and whether it skips; 199 is the last pass before 2 s.
class SkipTest : public StartUpScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(SkipTest, StylusDownOnSkipSwitchesOnTheNextPassOnlyInTheFirstTwoSeconds) {
    const int pressPass = GetParam();
    const bool skips = pressPass < 200;
    while (pass < pressPass - 1) Pass();
    Pass(kEventStylusDown, kSkipX + 40, kSkipY + 11);
    if (skips) {
        EXPECT_EQ(views.m_next, 14);
        EXPECT_EQ(Screen().Pixel(kSkipX, kSkipY), kSkipPressed);  // drawn at once
        Pass(kEventStylusHeld, kSkipX + 40, kSkipY + 11);         // no lift yet
        EXPECT_EQ(views.m_current, 14);
        EXPECT_EQ(views.m_historyDepth, 0);
        EXPECT_EQ(game.Scene()->m_sprites.Count(), 0);
    } else {
        EXPECT_EQ(views.m_next, 12);
        Pass(kEventStylusUp, kSkipX + 40, kSkipY + 11);
        EXPECT_EQ(PassesUntilScreen(14), Timeline::kTitleEntered);
    }
}

INSTANTIATE_TEST_SUITE_P(PressPass, SkipTest, ::testing::Values(0, 50, 199, 200, 260));

TEST_F(StartUpScreensTest, KeysAndTapsOffSkipDoNotShortenTheSplash) {
    // Up held for the whole splash, then taps elsewhere every 300 ms.
    while (views.m_current == 12 && pass < 1000) {
        if (pass % 30 == 0)
            Pass(kEventStylusDown, 20, 20);
        else if (pass % 30 == 1)
            Pass(kEventStylusUp, 20, 20);
        else
            Pass(kEventKeys);
    }
    EXPECT_EQ(pass, Timeline::kTitleEntered);
}

TEST_F(StartUpScreensTest, TitlePaintsWithoutThePromptFirstThenBlinks) {
    ASSERT_EQ(PassesUntilScreen(14), Timeline::kTitleEntered);
    const int entered = pass;
    auto promptShown = [&] { return Screen().Pixel(201, 217) == kPrompt; };
    EXPECT_EQ(Screen().Pixel(0, 0), TitlePixel(0, 0));
    EXPECT_EQ(Screen().Pixel(239, 319), TitlePixel(239, 319));
    EXPECT_FALSE(promptShown());

    std::vector<int> repaints;
    std::vector<bool> shown;
    int presents = m_backend.presentCount;
    while (pass < entered + Timeline::kBlinkEvery * 6) {
        // Keys and lifts change nothing here.
        Pass(pass % 2 ? kEventKeys : kEventStylusUp, 201, 217);
        if (m_backend.presentCount == presents) continue;
        presents = m_backend.presentCount;
        repaints.push_back(pass - entered);
        shown.push_back(promptShown());
        EXPECT_EQ(Screen().Pixel(201 + 31, 217 + 89),
                  shown.back() ? kPrompt : TitlePixel(232, 306));
    }
    EXPECT_EQ(views.m_current, 14);
    std::vector<int> expected;
    for (int i = 1; i <= 6; ++i) expected.push_back(i * Timeline::kBlinkEvery);
    EXPECT_EQ(repaints, expected);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(StartUpScreensTest, TapOnTheTitleLeadsToTheMainMenuOnTheNextPass) {
    ASSERT_EQ(PassesUntilScreen(14), Timeline::kTitleEntered);
    Pass();
    EXPECT_EQ(Pass(kEventStylusDown, 10, 10), 1);
    EXPECT_EQ(views.m_next, 0);
    EXPECT_EQ(Pass(kEventStylusHeld, 10, 10), 1);
    EXPECT_EQ(views.m_current, 0);
    EXPECT_EQ(views.m_previous, 14);  // the menu music starts for this
    EXPECT_EQ(views.m_historyDepth, 0);
    // The title's pictures are gone; the menu slides in and takes every event meanwhile.
    EXPECT_EQ(Title().m_title, nullptr);
    EXPECT_EQ(Pass(kEventStylusUp, 10, 10), 1);
    EXPECT_EQ(Pass(kEventKeys), 1);
    EXPECT_EQ(Pass(kEventStylusDown, 100, 100), 1);
}

}  // namespace
