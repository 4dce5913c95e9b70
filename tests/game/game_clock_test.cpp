/*
 * Tests the countdown clock against time that the tests let pass themselves. The fixture sets up
 * one clock with 180 seconds in the scene; a test starts it, waits, calls Tick and compares the
 * seconds left with the text on show. The two are checked apart because they can differ: the count
 * changes at once, while the text follows only when Tick counts off a second.
 */
#include "game/game_clock.h"

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "game_scene_fixture.h"

namespace {

class GameClockTest : public GameSceneTest {
  protected:
    GameClockTest() { clock.Init(3, 225, 180, &scene); }
    ~GameClockTest() override {
        // A second Release puts up message boxes, so a clock that the test itself has released is
        // left alone.
        if (clock.m_scene) clock.Release();
    }
    bool ShowsTime(const char16_t* text) const { return Shows(*clock.m_text, text); }
    // Runs the clock from the start of a second down to the given seconds left.
    void RunTo(uint32_t seconds) {
        // Sets the count behind the clock's back, so the text stays at 03:00 until a tick counts a
        // second.
        clock.m_remaining = seconds;
        clock.Start();
    }

    CGameClock clock;
};

TEST(GameClockText, MinutesAndSecondsWithLeadingZeros) {
    const struct {
        uint32_t seconds;
        const char16_t* text;
    } cases[] = {{180, u"03:00"}, {179, u"02:59"}, {40, u"00:40"}, {5, u"00:05"},
                 {0, u"00:00"},   {600, u"10:00"}, {61, u"01:01"}};
    for (const auto& c : cases) EXPECT_EQ(CGameClock::TimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(GameClockTest, ShowsThreeMinutesThenCountsAfterMoreThanASecond) {
    EXPECT_TRUE(ShowsTime(u"03:00"));
    EXPECT_FALSE(ShowsTime(u"02:59"));
    EXPECT_TRUE(InScene(clock.m_text->Sprite()));
    EXPECT_EQ(clock.m_text->Sprite()->m_layer, CGameClock::kLayer);
    EXPECT_TRUE(InScene(clock.m_pauseIcon.get()));
    EXPECT_EQ(clock.m_pauseIcon->m_layer, CGameClock::kLayer);

    // Not started: time does not pass.
    Wait(3000);
    EXPECT_EQ(clock.Tick(), 180u);

    clock.Start();
    // The limit is exclusive: after exactly 1000 ms the count is still 180, and the 1001st takes
    // it to 179.
    Wait(1000);
    EXPECT_EQ(clock.Tick(), 180u);
    EXPECT_TRUE(ShowsTime(u"03:00"));
    Wait(1);
    EXPECT_EQ(clock.Tick(), 179u);
    EXPECT_TRUE(ShowsTime(u"02:59"));
    // The next second runs from that pass, not from the start.
    Wait(1000);
    EXPECT_EQ(clock.Tick(), 179u);
    Wait(1);
    EXPECT_EQ(clock.Tick(), 178u);
}

TEST_F(GameClockTest, AddTimeStartsTheSecondAgainAndShowsAtTheNextSecond) {
    RunTo(10);
    // These 600 ms are lost, because AddTime begins a new second. 1600 ms after the start the
    // count is still the full 40, and one more millisecond makes it 39.
    Wait(600);
    clock.AddTime(30);
    EXPECT_EQ(clock.m_remaining, 40u);
    EXPECT_TRUE(ShowsTime(u"03:00"));  // not redrawn by AddTime
    Wait(1000);
    EXPECT_EQ(clock.Tick(), 40u);
    Wait(1);
    EXPECT_EQ(clock.Tick(), 39u);
    EXPECT_TRUE(ShowsTime(u"00:39"));
}

TEST_F(GameClockTest, TakingMoreTimeThanIsLeftStopsAtZero) {
    RunTo(21);
    Wait(1001);
    EXPECT_EQ(clock.Tick(), 20u);
    // 20 - 30 is held at 0 and also stops the clock, so no later tick redraws the text.
    clock.AddTime(-30);
    EXPECT_EQ(clock.m_remaining, 0u);
    EXPECT_EQ(clock.m_running, 0);
    EXPECT_EQ(clock.Tick(), 0u);
    EXPECT_TRUE(ShowsTime(u"00:20"));  // the game ends showing the old time
    Wait(5000);
    EXPECT_EQ(clock.Tick(), 0u);
    EXPECT_TRUE(ShowsTime(u"00:20"));
}

TEST_F(GameClockTest, TakingExactlyWhatIsLeftLeavesZeroStillRunning) {
    RunTo(31);
    Wait(1001);
    EXPECT_EQ(clock.Tick(), 30u);
    // The boundary differs from taking too much: 30 - 30 gives 0 but leaves the clock running for
    // one more second.
    clock.AddTime(-30);
    EXPECT_EQ(clock.m_remaining, 0u);
    EXPECT_EQ(clock.m_running, 1);
    EXPECT_EQ(clock.Tick(), 0u);
    EXPECT_TRUE(ShowsTime(u"00:30"));
    // Its next second shows zero and stops it.
    Wait(1001);
    EXPECT_EQ(clock.Tick(), 0u);
    EXPECT_TRUE(ShowsTime(u"00:00"));
    EXPECT_EQ(clock.m_running, 0);
}

TEST_F(GameClockTest, TimeAwayBetweenHideAndShowIsNotCounted) {
    clock.Start();
    Wait(700);
    clock.Hide();
    EXPECT_FALSE(InScene(clock.m_text->Sprite()));
    EXPECT_FALSE(InScene(clock.m_pauseIcon.get()));
    Wait(60000);
    EXPECT_EQ(clock.Tick(), 180u);
    clock.Show();
    EXPECT_TRUE(InScene(clock.m_text->Sprite()));
    EXPECT_TRUE(InScene(clock.m_pauseIcon.get()));
    EXPECT_EQ(clock.m_text->Sprite()->m_layer, CGameClock::kLayer);
    // The second under way when it was hidden starts again.
    Wait(1000);
    EXPECT_EQ(clock.Tick(), 180u);
    Wait(1);
    EXPECT_EQ(clock.Tick(), 179u);
}

TEST_F(GameClockTest, ReleaseEmptiesItAndComplainsOnlyWhenCalledTwice) {
    clock.Release();
    EXPECT_EQ(clock.m_remaining, 0u);
    EXPECT_FALSE(clock.m_font);
    EXPECT_FALSE(clock.m_text);
    EXPECT_FALSE(clock.m_pauseIcon);
    EXPECT_FALSE(clock.m_pauseIconPicture);
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    EXPECT_TRUE(m_backend.MessageBoxes().empty());

    clock.Release();
    // Only the font and the text report that they are already empty, in this order; the two
    // picture pointers add no box.
    ASSERT_EQ(m_backend.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_backend.MessageBoxes()[0].text, "m_font = NULL");
    EXPECT_EQ(m_backend.MessageBoxes()[1].text, "m_editField = NULL");
}

TEST_F(GameClockTest, StatdumpCarriesTheSecondsWhileTheClockIsSetUp) {
    // The line end in the search keeps a longer number, such as 1800, from matching.
    EXPECT_NE(Stats().find("clock_seconds 180\n"), std::string::npos);
    clock.Start();
    Wait(1001);
    clock.Tick();
    EXPECT_NE(Stats().find("clock_seconds 179\n"), std::string::npos);
    clock.Release();
    EXPECT_EQ(Stats().find("clock_seconds"), std::string::npos);
}

}  // namespace
