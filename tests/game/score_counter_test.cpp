/*
 * Checks the score display, which keeps two numbers: Score() changes as soon as points are added,
 * while Shown() follows by one with each Tick. The label carries the shown number, except right
 * after Show, which puts up the full score. The fixture starts a fresh counter for each test.
 */
#include "game/score_counter.h"

#include <gtest/gtest.h>

#include <string>

#include "game_scene_fixture.h"

namespace {

class ScoreCounterTest : public GameSceneTest {
  protected:
    ScoreCounterTest() { score.Init(3, 10, &scene); }
    ~ScoreCounterTest() override { score.Release(); }
    // Builds the expected text with NumberText, which has its own test below.
    bool ShowsNumber(int32_t n) const {
        return Shows(*score.m_label, CScoreCounter::NumberText(n));
    }

    CScoreCounter score;
};

TEST(ScoreCounterText, DigitsOnlyAndZeroBelowZero) {
    EXPECT_EQ(CScoreCounter::NumberText(0), u"0");
    EXPECT_EQ(CScoreCounter::NumberText(7), u"7");
    EXPECT_EQ(CScoreCounter::NumberText(1250), u"1250");
    EXPECT_EQ(CScoreCounter::NumberText(-40), u"0");
}

TEST_F(ScoreCounterTest, StartsAtZeroOnTheHudLayer) {
    EXPECT_TRUE(ShowsNumber(0));
    EXPECT_FALSE(ShowsNumber(1));
    EXPECT_TRUE(InScene(score.m_label->Sprite()));
    EXPECT_EQ(score.m_label->Sprite()->m_layer, CScoreCounter::kLayer);
    EXPECT_EQ(ScreenX(*score.m_label->Sprite()), 3);
    EXPECT_EQ(ScreenY(*score.m_label->Sprite()), 10);
}

TEST_F(ScoreCounterTest, CountsUpOnePointPerTick) {
    score.AddPoints(25);
    EXPECT_EQ(score.Score(), 25);
    EXPECT_TRUE(ShowsNumber(0));
    for (int k = 1; k <= 25; ++k) {
        score.Tick();
        ASSERT_EQ(score.Shown(), k);
        ASSERT_TRUE(ShowsNumber(k));
    }
    score.Tick();
    EXPECT_EQ(score.Shown(), 25);
    EXPECT_TRUE(ShowsNumber(25));
}

TEST_F(ScoreCounterTest, NewPointsCutAnEarlierCountShort) {
    score.AddPoints(25);
    for (int k = 0; k < 7; ++k) score.Tick();
    // Seven of 25 points are counted. The next award first completes the old count, so Shown()
    // jumps to 25 and then runs on to 35.
    EXPECT_EQ(score.Shown(), 7);
    score.AddPoints(10);
    EXPECT_EQ(score.Shown(), 25);
    EXPECT_EQ(score.Score(), 35);
    score.Tick();
    EXPECT_EQ(score.Shown(), 26);
    EXPECT_TRUE(ShowsNumber(26));
    // Only 9 points are left from 26 to 35; the surplus ticks must change nothing.
    for (int k = 0; k < 20; ++k) score.Tick();
    EXPECT_EQ(score.Shown(), 35);
}

TEST_F(ScoreCounterTest, PenaltyBeyondTheScoreStopsAtZeroCountingDown) {
    score.AddPoints(30);
    for (int k = 0; k < 30; ++k) score.Tick();
    score.AddPoints(-50);
    // 30 - 50 is held at 0, and the display walks down from 29.
    EXPECT_EQ(score.Score(), 0);
    for (int k = 29; k >= 0; --k) {
        score.Tick();
        ASSERT_EQ(score.Shown(), k);
    }
    score.Tick();
    EXPECT_EQ(score.Shown(), 0);
    EXPECT_TRUE(ShowsNumber(0));
}

TEST_F(ScoreCounterTest, ShowDisplaysTheScoreEvenWhileCounting) {
    score.AddPoints(10);
    score.Tick();
    score.Hide();
    EXPECT_FALSE(InScene(score.m_label->Sprite()));
    score.Show();
    EXPECT_TRUE(InScene(score.m_label->Sprite()));
    EXPECT_TRUE(ShowsNumber(10));
    EXPECT_EQ(score.Shown(), 1);
}

TEST_F(ScoreCounterTest, StatdumpCarriesTheShownScore) {
    score.AddPoints(25);
    for (int k = 0; k < 4; ++k) score.Tick();
    // Four ticks into 25 points, so the dump gives 4 and not the score.
    EXPECT_NE(Stats().find("score_shown 4\n"), std::string::npos);
}

}  // namespace
