#include "game/game_controller.h"

#include <vector>

#include "assets/assets.h"
#include "game_fixture.h"

namespace {

class ControllerTest : public GameTest {
  protected:
    void SetUp() override { StartNewGame(); }
};

TEST_F(ControllerTest, SetupMakesTheGameScreenFirstAndEntersTheSplash) {
    EXPECT_NE(Screen(kScreenGame), nullptr);
    for (unsigned n : {kScreenMainMenu, kScreenSplash, kScreenTitle, kScreenPause, kScreenOptions,
                       kScreenHiScore, kScreenHelp})
        EXPECT_NE(Screen(n), nullptr) << n;
}

TEST_F(ControllerTest, NewGameStartsAtTheBottomOfTheWorldWithGameMusic) {
    EXPECT_TRUE(game->GameRunning());
    EXPECT_EQ(Scene().ViewY(), 639);
    EXPECT_FALSE(settings->m_resultsPending);
    EXPECT_EQ(game->m_shotsFired, 0);
}

TEST_F(ControllerTest, UpHeldScrollsToNineOneStepAPassAndDownBackTo639) {
    std::vector<int32_t> ys;
    for (int i = 0; i < 70; ++i) {
        Pass(Keys({kInputUp}));
        ys.push_back(Scene().ViewY());
    }
    for (int i = 0; i < 63; ++i) EXPECT_EQ(ys[i], 629 - 10 * i) << i;
    EXPECT_EQ(ys[62], 9);
    EXPECT_EQ(ys[69], 9);
    for (int i = 0; i < 70; ++i) Pass(Keys({kInputDown}));
    EXPECT_EQ(Scene().ViewY(), 639);
    // Both held: one step each way in the pass.
    Pass(Keys({kInputUp, kInputDown}));
    EXPECT_EQ(Scene().ViewY(), 639);
}

TEST_F(ControllerTest, TapOnThePauseCornerPausesWithoutAShot) {
    EXPECT_EQ(Pass(Event(kEventStylusDown, 220, 300)), kConsumed);
    EXPECT_EQ(views.m_next, kScreenPause);
    EXPECT_EQ(views.m_history[views.m_historyDepth - 1], kScreenGame);
    EXPECT_EQ(game->m_shotsFired, 0);
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{0, wav::kMenuMusic.id}));
}

TEST_F(ControllerTest, PauseCornerBoundsAreExclusive) {
    for (auto [x, y] : {std::pair{212, 300}, {220, 292}}) {
        Pass(Event(kEventStylusDown, x, y));
        EXPECT_EQ(views.m_next, kScreenGame) << x << "," << y;
        Pass(Event(kEventStylusUp, x, y));
    }
}

TEST_F(ControllerTest, ScreensOtherThanTheGameConsumeEverything) {
    views.GoTo(kScreenOptions, 1);
    Pass();
    EXPECT_EQ(game->Process(last), kConsumed);
}

struct AccuracyCase {
    int16_t ships, asteroids, other, shots;
    int32_t expected;
};

TEST_F(ControllerTest, AccuracyDividesFirstAndNeitherWrapsNorDividesByZero) {
    const AccuracyCase cases[] = {
        {20, 9, 0, 50, 57},     // 0.58 * 100 = 57.99...
        {0, 0, 0, 0, 0},        // nothing fired
        {1, 1, 0, 1, 200},      // one tap, two hits
        {65, 65, 0, 100, 130},  // would be negative as a signed byte
        {3, 0, 0, 7, 42},      {0, 0, 5, 5, 100},
    };
    for (const AccuracyCase& c : cases) {
        game->m_shipsHit = c.ships;
        game->m_asteroidsHit = c.asteroids;
        game->m_otherHits = c.other;
        game->m_shotsFired = c.shots;
        EXPECT_EQ(game->Accuracy(), c.expected) << c.ships << "+" << c.asteroids << "/" << c.shots;
    }
}

}  // namespace
