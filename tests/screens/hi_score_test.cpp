#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets.h"
#include "graphics/font.h"
#include "graphics/text_sprite.h"
#include "screens/hi_score_view.h"
#include "screens/screen_number.h"
#include "settings_screens_fixture.h"

namespace {

using Scores = CHiScoreView;

// The display column a table row's texts start at.
int RowX(int row) {
    return 81 + 18 * row;
}

class HiScoreTest : public SettingsScreensTest {
  protected:
    void SetUp() override {
        SettingsScreensTest::SetUp();
        views->AddView(&fakeGame, kScreenGame);
    }

    Scores& View() { return *static_cast<Scores*>(views->m_views[kScreenHiScore]); }
    CHiScores& Table() { return *settings->m_hiScores; }

    // Entries without the newest mark, in the given order.
    void Seed(const std::vector<std::pair<std::u16string, int>>& entries) {
        Table().Clear();
        for (const auto& [name, score] : entries) {
            HiScoreRecord r;
            r.m_score = score;
            SetField(r.m_name, name);
            Table().Insert(r);
        }
    }

    // The end of a game with this score, then the screen the game screen asks for.
    void OpenAfterGame(int score, std::u16string_view name = u"JOE") {
        SetField(settings->m_userName, name);
        settings->m_gameScore = score;
        settings->m_resultsPending = true;
        views->GoTo(kScreenGame, 0);
        Pass();
        views->SwitchTo(kScreenHiScore);
        Pass();
        ASSERT_EQ(views->m_current, kScreenHiScore);
    }

    // Posts a tap on the dialog's OK or CANCEL for the dialog to read, then taps RESET.
    void ResetAnswering(bool ok) {
        const uint32_t at = ok ? platform::MakePoint(157, 221) : platform::MakePoint(157, 100);
        m_backend.Post({platform::kMsgStylusDown, 0, at});
        m_backend.Post({platform::kMsgStylusUp, 0, at});
        EXPECT_EQ(Tap(Scores::kResetId), kConsumed);
    }

    // True when the text, as the screen's font renders it, is in the back buffer ending at row y.
    bool Drawn(std::u16string_view text, int x, int y) {
        CFont font;
        font.Load(pic::kMenuFont.id, pic::kMenuFont.width, pic::kMenuFont.height, 48);
        CTextSprite sprite;
        sprite.Init(0, 0, &font, 15, true, false);
        sprite.SetText(text);
        const CPicture& p = *sprite.Sprite()->m_picture;
        const uint16_t key = sprite.Sprite()->m_key;
        const int top = y - p.m_height;
        if (x < 0 || top < 0 || x + p.m_width > 240 || y > 320) return false;
        int inked = 0;
        bool same = true;
        for (int py = 0; py < p.m_height && same; ++py)
            for (int px = 0; px < p.m_width && same; ++px) {
                const uint16_t c = p.Pixel(px, py);
                if (c == key) continue;
                ++inked;
                same = Screen().Pixel(x + px, top + py) == c;
            }
        sprite.Release();
        return same && inked > 0;
    }
    // True when display columns [x0, x1), rows [y0, y1) show the bare background.
    bool Bare(int x0, int x1, int y0 = 0, int y1 = 320) {
        CPicture background;
        background.Load(pic::kScoresBackground.id, pic::kScoresBackground.width,
                        pic::kScoresBackground.height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Screen().Pixel(x, y) != background.Pixel(x, y)) return false;
        return true;
    }
    bool MarkerAt(int row) {
        CPicture marker;
        marker.Load(pic::kNewestMarker.id, pic::kNewestMarker.width, pic::kNewestMarker.height);
        const uint16_t key = marker.Pixel(0, 0);
        for (int y = 0; y < marker.m_height; ++y)
            for (int x = 0; x < marker.m_width; ++x) {
                const uint16_t c = marker.Pixel(x, y);
                if (c != key && Screen().Pixel(RowX(row) + 2 + x, 280 + y) != c) return false;
            }
        return true;
    }
    std::vector<std::vector<std::string>> StoredScores() {
        return Query(
            "SELECT value FROM record_properties WHERE position = 1 AND value != 0 ORDER BY "
            "value DESC");
    }

    IdleView fakeGame;  // the game screen: the high-score screen only asks if it came from there
};

const std::vector<std::pair<std::u16string, int>> kNine = {
    {u"ACE", 900}, {u"BOB", 800}, {u"CY", 700},  {u"DI", 600},  {u"EVE", 500},
    {u"FAY", 400}, {u"GUS", 300}, {u"HAL", 200}, {u"IVY", 100},
};

}  // namespace

TEST_F(HiScoreTest, TheEighthBestScoreOpensTheSecondPageWithTheMarker) {
    Seed(kNine);
    OpenAfterGame(250);
    EXPECT_FALSE(settings->m_resultsPending);
    EXPECT_EQ(Table().CountUsed(), 10);
    const HiScoreRecord eighth = Table().GetRecord(7);
    EXPECT_EQ(eighth.m_score, 250);
    EXPECT_TRUE(eighth.m_newest);
    EXPECT_EQ(View().m_firstShown, 5);
    // Ranks 6 to 10 with the marker in rank 8's place; rank 10 eight rows further along.
    EXPECT_TRUE(MarkerAt(2));
    EXPECT_FALSE(Drawn(u"8", RowX(2), 300));
    EXPECT_TRUE(Drawn(u"6", RowX(0), 300));
    EXPECT_TRUE(Drawn(u"JOE", RowX(2), 270));
    EXPECT_TRUE(Drawn(u"250", RowX(2), 130));
    EXPECT_TRUE(Drawn(u"10", RowX(4), 308));
    EXPECT_FALSE(Drawn(u"10", RowX(4), 300));
    EXPECT_TRUE(Drawn(u"IVY", RowX(4), 270));
    // A tap outside the buttons turns to the first page, which has no marker.
    Pass(kEventStylusDown, 120, 200);
    EXPECT_EQ(View().m_firstShown, 0);
    EXPECT_TRUE(Drawn(u"ACE", RowX(0), 270));
    EXPECT_TRUE(Drawn(u"1", RowX(0), 300));
    EXPECT_FALSE(MarkerAt(2));
}

TEST_F(HiScoreTest, ResultsThatAreNotEnteredStillClearThePendingFlag) {
    struct Case {
        const char* what;
        int score;
        std::u16string name;
        int entries;
        bool pendingAfter;
    } cases[] = {
        {"score 0", 0, u"JOE", 9, false},
        {"below the tenth of a full table", 5, u"JOE", 10, false},
        {"no name: nothing entered, still pending", 999, u"", 9, true},
    };
    for (const Case& c : cases) {
        Seed(kNine);
        if (c.entries == 10) Table().Insert(HiScoreRecord{false, 50, 0, 0, u"JAY"});
        const int before = Table().CountUsed();
        OpenAfterGame(c.score, c.name);
        EXPECT_EQ(Table().CountUsed(), before) << c.what;
        EXPECT_EQ(settings->m_resultsPending, c.pendingAfter) << c.what;
        EXPECT_EQ(View().m_firstShown, 0) << c.what;
        Tap(Scores::kOkId);
        Pass();
    }
}

TEST_F(HiScoreTest, TapsOutsideTheButtonsFlipPagesFromFourEntries) {
    struct Case {
        int entries;
        bool flips;
    } cases[] = {{0, false}, {3, false}, {4, true}, {5, true}, {9, true}};
    for (const Case& c : cases) {
        Seed({kNine.begin(), kNine.begin() + c.entries});
        Open(kScreenHiScore);
        EXPECT_EQ(Pass(kEventStylusDown, 120, 200), kNotConsumed);
        EXPECT_EQ(View().m_firstShown, c.flips ? 5 : 0) << c.entries;
        if (c.flips && c.entries <= 5) {
            // Only the headings: every row's columns show the bare background.
            EXPECT_TRUE(Drawn(u"NAME", 58, 270));
            EXPECT_TRUE(Bare(RowX(0), RowX(4) + 22)) << c.entries;
        }
        Pass(kEventStylusUp, 120, 200);
        Pass(kEventStylusDown, 120, 200);
        EXPECT_EQ(View().m_firstShown, 0) << c.entries;
        Tap(Scores::kOkId);
        Pass();
    }
}

TEST_F(HiScoreTest, ResetAsksAndOnlyOkEmptiesTheTable) {
    Seed(kNine);
    Open(kScreenHiScore);
    ResetAnswering(false);
    EXPECT_EQ(Table().CountUsed(), 9);
    EXPECT_TRUE(Drawn(u"ACE", RowX(0), 270)) << "the table is drawn again after the dialog";
    EXPECT_TRUE(Drawn(u"EVE", RowX(4), 270));
    ResetAnswering(true);
    EXPECT_EQ(Table().CountUsed(), 0);
    EXPECT_TRUE(Drawn(u"SCORE", 58, 130));
    EXPECT_TRUE(Bare(RowX(0), RowX(4) + 22));
    EXPECT_FALSE(QuitRequested());
}

TEST_F(HiScoreTest, OkWritesTheDatabaseOnlyAfterAGame) {
    Seed(kNine);
    Table().Store();
    // From the menu: emptied in memory, but OK leaves the database alone.
    Open(kScreenHiScore);
    ResetAnswering(true);
    EXPECT_EQ(Tap(Scores::kOkId), kConsumed);
    EXPECT_EQ(StoredScores().size(), 9u);
    Pass();
    // After a game: the new entry is in the database as soon as OK is pressed.
    OpenAfterGame(450);
    EXPECT_EQ(StoredScores().size(), 9u) << "not before OK";
    EXPECT_EQ(Tap(Scores::kOkId), kConsumed);
    EXPECT_EQ(StoredScores(), (std::vector<std::vector<std::string>>{{"450"}}));
}

TEST_F(HiScoreTest, StatisticsShowTheLastGameWithTheTrueAccuracy) {
    SetField(settings->m_playerName, u"JOaE");
    settings->m_lastScore = 1234;
    settings->m_shipsHit = 7;
    settings->m_asteroidsHit = 0;
    settings->m_penaltyPoints = 40;
    Seed(kNine);
    for (uint32_t accuracy : {57u, 0u, 100u, 250u, 1000000u, 4294967295u}) {
        settings->m_accuracy = accuracy;
        Open(kScreenHiScore);
        Tap(Scores::kStatsId);
        const std::string digits = std::to_string(accuracy);
        // The largest runs off the edge of the display, which clips it.
        EXPECT_EQ(Drawn(std::u16string(digits.begin(), digits.end()) + u",", 163, 155),
                  accuracy < 10000000)
            << accuracy;
        EXPECT_TRUE(Drawn(u"ACCURACY:", 163, 300));
        EXPECT_TRUE(Drawn(u"JOaE", 63, 225));
        EXPECT_TRUE(Drawn(u"1234", 83, 210));
        EXPECT_TRUE(Drawn(u"0", 123, 100));
        EXPECT_TRUE(Drawn(u"40", 143, 75));
        // SCORE in STATS's place, RESET disabled, and no page turning here.
        EXPECT_EQ(Control(Scores::kStatsId), nullptr);
        ASSERT_NE(Control(Scores::kScoreId), nullptr);
        EXPECT_EQ(View().m_resetButton->m_state, CButton::kDisabled);
        // No dialog opens: it would read the end of the messages as a quit.
        EXPECT_EQ(Tap(Scores::kResetId), kNotConsumed);
        EXPECT_EQ(Table().CountUsed(), 9);
        EXPECT_FALSE(QuitRequested());
        Pass(kEventStylusDown, 120, 200);
        EXPECT_EQ(View().m_firstShown, 0);
        Tap(Scores::kScoreId);
        EXPECT_NE(Control(Scores::kStatsId), nullptr);
        EXPECT_EQ(View().m_resetButton->m_state, CButton::kIdle);
        EXPECT_TRUE(Drawn(u"ACE", RowX(0), 270));
        Tap(Scores::kOkId);
        Pass();
    }
}

TEST_F(HiScoreTest, OddStoredEntriesShowSensibly) {
    // Ties, a name of nine, a name of one space, a score without a name, eight and nine wide
    // letters.
    Seed({{u"NINELETTR", 700},
          {u" ", 640},
          {u"", 500},
          {u"BOB", 850},
          {u"ANNA", 850},
          {u"WWWWWWWW", 120},
          {u"WWWWWWWWW", 110}});
    Open(kScreenHiScore);
    EXPECT_TRUE(Drawn(u"ANNA", RowX(0), 270));  // equal scores in name order
    EXPECT_TRUE(Drawn(u"BOB", RowX(1), 270));
    EXPECT_TRUE(Drawn(u"850", RowX(1), 130));
    EXPECT_TRUE(Drawn(u"NINELETTR", RowX(2), 270));
    // The blank name and the missing one leave their name columns bare between rank and score
    // (the 22-pixel text cells of neighbouring rows overlap by 4).
    EXPECT_TRUE(Drawn(u"4", RowX(3), 300));
    EXPECT_TRUE(Bare(RowX(3) + 4, RowX(3) + 18, 130, 270));
    EXPECT_TRUE(Drawn(u"500", RowX(4), 130));
    EXPECT_TRUE(Bare(RowX(4) + 4, RowX(4) + 18, 130, 270));
    // The widest names, of eight and of nine, fit their column whole, clear of the score.
    Pass(kEventStylusDown, 120, 200);
    EXPECT_TRUE(Drawn(u"WWWWWWWW", RowX(0), 270));
    EXPECT_TRUE(Drawn(u"120", RowX(0), 130));
    EXPECT_TRUE(Drawn(u"WWWWWWWWW", RowX(1), 270));
    EXPECT_TRUE(Drawn(u"110", RowX(1), 130));
    EXPECT_EQ(FieldText(Table().GetRecord(5).m_name), u"WWWWWWWW");
    EXPECT_EQ(FieldText(Table().GetRecord(6).m_name), u"WWWWWWWWW");
}
