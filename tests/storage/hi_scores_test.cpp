/*
 * Checks the high score table from insertion and sorting to its stored form, and the property
 * values its records are stored as. Most tests run a table through Start, which creates the
 * database if needed and loads it, then compare either the short text from Table or the raw rows
 * from StoredRecords. Destroying a CHiScores writes it back, so a test resets the pointer to save
 * and calls Clear when nothing should be kept. Damage and failures are made by editing the store
 * with SQL between two runs.
 */
#include "storage/hi_scores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/ce_db_prop_array.h"
#include "store_fixture.h"

namespace {

HiScoreRecord Entry(int32_t score, const char16_t* name, bool newest = true) {
    HiScoreRecord record;
    record.m_newest = newest;
    record.m_score = score;
    std::u16string_view text(name);
    // The terminator is not copied, so the name relies on the record starting out zeroed. Names
    // here have at most nine letters, which leaves m_name[9] as the end.
    std::copy(text.begin(), text.end(), record.m_name);
    return record;
}

std::string Utf8(const char16_t* text) {
    std::string out;
    // Each unit is cut to one byte, which is right for ASCII names and no others.
    for (; *text; ++text) out += static_cast<char>(*text);
    return out;
}

// "NAME:score*" per used slot, * marking the newest.
std::string Table(const CHiScores& scores) {
    std::string out;
    for (int i = 0; i < CHiScores::kRecordCount; ++i) {
        HiScoreRecord r = scores.GetRecord(i);
        // A slot counts as empty when both score and name are blank, so a negative score such as
        // -5 still shows.
        if (r.m_score == 0 && r.m_name[0] == 0) continue;
        out += Utf8(r.m_name) + ":" + std::to_string(r.m_score) + (r.m_newest ? "*" : "") + " ";
    }
    return out;
}

class HiScoresTest : public StoreTest {
  protected:
    // A table as the settings object makes it at start-up.
    std::unique_ptr<CHiScores> Start() {
        Restart();
        auto scores = std::make_unique<CHiScores>();
        scores->CreateDatabase();
        scores->Load();
        return scores;
    }

    void Fill(CHiScores& scores, const std::vector<std::pair<int32_t, const char16_t*>>& rows) {
        // Each row comes in marked as newest and takes the mark from the one before, so the last
        // row ends up with it. A failed ASSERT leaves Fill but not the test that called it.
        for (auto [score, name] : rows) ASSERT_TRUE(scores.Insert(Entry(score, name)));
    }

    // One row per record, its values joined in position order: newest flag, score, two reserved
    // numbers, name. A blank record reads "0|0|0|0|", with the empty name after the last bar.
    std::vector<std::vector<std::string>> StoredRecords() {
        return Query(
            "SELECT group_concat(value, '|') FROM (SELECT record, value FROM record_properties "
            "WHERE database = 'HISCORESBK' ORDER BY record, position) GROUP BY record");
    }
};

TEST_F(HiScoresTest, FirstStartCreatesTenEmptyRecords) {
    auto scores = Start();
    EXPECT_EQ(scores->CountUsed(), 0);
    EXPECT_EQ(Query("SELECT type_id FROM record_databases WHERE name = 'HISCORESBK'")[0][0],
              std::to_string(0x514B5250));
    EXPECT_EQ(StoredRecords(), std::vector<std::vector<std::string>>(10, {"0|0|0|0|"}));
    // Pairs of property number and type: the score is number 1 of type 3, the name number 4 of
    // type 31.
    EXPECT_EQ(Query("SELECT group_concat(number || ':' || type) FROM record_properties "
                    "WHERE record = 0")[0][0],
              "0:11,1:3,2:3,3:3,4:31");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HiScoresTest, EntriesGoToTheNextSlotAndSortHighestFirst) {
    auto scores = Start();
    Fill(*scores, {{50, u"A"}, {70, u"B"}, {60, u"C"}});
    EXPECT_EQ(Table(*scores), "A:50 B:70 C:60* ");
    EXPECT_EQ(scores->CountUsed(), 3);
    scores->Sort();
    EXPECT_EQ(Table(*scores), "B:70 C:60* A:50 ");
    // A score of 0 is refused although seven slots are free.
    EXPECT_FALSE(scores->Insert(Entry(0, u"ZERO")));
    EXPECT_EQ(Table(*scores), "B:70 C:60 A:50 ");  // the newest mark goes all the same
}

TEST_F(HiScoresTest, AFullTableTakesAnEqualScoreOnlyWithANameNotGreater) {
    // The entry to beat is 40 BOB in the last slot. At 40 points ALF and BOB get in and CAT does
    // not, since the name decides a tie; 41 ZED gets in on score alone, and 39 AAA fails on it.
    const std::vector<std::pair<int32_t, const char16_t*>> full = {
        {100, u"A1"}, {90, u"A2"}, {80, u"A3"}, {75, u"A4"}, {70, u"A5"},
        {65, u"A6"},  {60, u"A7"}, {50, u"A8"}, {45, u"A9"}, {40, u"BOB"}};
    struct Case {
        int32_t score;
        const char16_t* name;
        bool entered;
    };
    const Case cases[] = {{40, u"ALF", true},  {40, u"BOB", true}, {40, u"CAT", false},
                          {39, u"AAA", false}, {41, u"ZED", true}, {0, u"AAA", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name) + " " + std::to_string(c.score));
        CHiScores scores;
        Fill(scores, full);
        EXPECT_EQ(scores.CountUsed(), 10);
        EXPECT_EQ(scores.Insert(Entry(c.score, c.name)), c.entered);
        HiScoreRecord last = scores.GetRecord(9);
        EXPECT_EQ(Utf8(last.m_name), c.entered ? Utf8(c.name) : "BOB");
        // Fill left the mark on BOB, so a refused entry must still take it away.
        EXPECT_EQ(last.m_newest, c.entered);
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(scores.GetRecord(i).m_newest) << i;
        scores.Clear();  // nothing to write back
        Restart();
    }
}

TEST_F(HiScoresTest, SortOrdersEqualScoresByName) {
    CHiScores scores;
    // The two ANN entries differ only in the mark, which the second one carries, so the star shows
    // which of them Sort puts first.
    Fill(scores, {{5, u"DAN"}, {9, u"EVE"}, {5, u"ANN"}, {5, u"CY"}, {9, u"AL"}, {5, u"ANN"}});
    scores.Sort();
    // Equal entries are exchanged too, which brings the later ANN in front.
    EXPECT_EQ(Table(scores), "AL:9 EVE:9 ANN:5* ANN:5 CY:5 DAN:5 ");
    // Empty slots sort last, as score 0 with an empty name.
    EXPECT_EQ(scores.CountUsed(), 6);
    scores.Clear();
}

TEST_F(HiScoresTest, StoreAndLoadRoundTripTheTable) {
    auto scores = Start();
    // Nine letters fill the name to its limit, and the negative numbers must come back with their
    // sign.
    HiScoreRecord odd = Entry(-5, u"NINE_CHRS");
    odd.m_reserved1 = INT32_MIN;
    odd.m_reserved2 = 77;
    Fill(*scores, {{300, u"ZED"}});
    ASSERT_TRUE(scores->Insert(odd));
    scores.reset();  // writes back

    scores = Start();
    EXPECT_EQ(Table(*scores), "ZED:300 NINE_CHRS:-5* ");
    EXPECT_EQ(scores->GetRecord(1).m_reserved1, INT32_MIN);
    EXPECT_EQ(scores->GetRecord(1).m_reserved2, 77);

    scores->Clear();
    // Clearing does not delete rows: all ten records stay and are overwritten with blanks.
    scores->Store();
    EXPECT_EQ(StoredRecords(), std::vector<std::vector<std::string>>(10, {"0|0|0|0|"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HiScoresTest, HandEditedRecordsAreReadSafely) {
    // One complete run leaves ten stored records for the script to damage.
    Start().reset();
    Restart();
    // Record n is addressed as the lowest id plus n, which relies on ids without gaps. An
    // identifier is the property number times 65536 plus the type, so 65539 is number 1 of type 3,
    // a score. The hex and replace calls make 300 letters x, which gives a name of 326 characters.
    Exec(R"sql(
        -- a long name, numbers that do not fit, wrong types, too few and too many properties
        UPDATE properties SET value = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' || replace(hex(zeroblob(150)), '0', 'x')
            WHERE position = 4 AND record_id = (SELECT min(id) FROM records);
        UPDATE properties SET value = 1 << 40
            WHERE position = 1 AND record_id = (SELECT min(id) + 1 FROM records);
        UPDATE properties SET value = 'text'
            WHERE position = 2 AND record_id = (SELECT min(id) + 1 FROM records);
        UPDATE properties SET identifier = 65536 * 1 + 31, value = 'STR'
            WHERE position = 1 AND record_id = (SELECT min(id) + 2 FROM records);
        UPDATE properties SET value = 'TWO'
            WHERE position = 4 AND record_id = (SELECT min(id) + 2 FROM records);
        DELETE FROM properties WHERE position > 0 AND record_id = (SELECT min(id) + 3 FROM records);
        UPDATE properties SET value = 5 WHERE position = 0 AND record_id = (SELECT min(id) + 3 FROM records);
        INSERT INTO properties SELECT id, 5 + n.value, 65536 * 9 + 3, -7 FROM records,
            (SELECT 0 AS value UNION SELECT 1 UNION SELECT 2) AS n WHERE id = (SELECT min(id) + 4 FROM records);
        UPDATE properties SET value = -12345 WHERE position = 1 AND record_id = (SELECT min(id) + 4 FROM records);
        UPDATE properties SET value = 'ERIN' WHERE position = 4 AND record_id = (SELECT min(id) + 4 FROM records);
        -- five more records than the table holds
        INSERT INTO records (database_id) SELECT database_id FROM records LIMIT 5;
        INSERT INTO properties SELECT r.id, 1, 65539, 999 FROM records r WHERE r.id > (SELECT min(id) + 9 FROM records);
    )sql");
    auto scores = Start();
    HiScoreRecord r = scores->GetRecord(0);
    EXPECT_EQ(Utf8(r.m_name), "ABCDEFGHI");
    EXPECT_EQ(r.m_name[9], u'\0');
    r = scores->GetRecord(1);
    EXPECT_EQ(r.m_score, 0);  // too big for 32 bits: skipped
    EXPECT_EQ(r.m_reserved1, 0);
    r = scores->GetRecord(2);
    // A string stored in the score's place does not touch the score; it is taken as a name and
    // then replaced by the later one.
    EXPECT_EQ(r.m_score, 0);
    EXPECT_EQ(Utf8(r.m_name), "TWO");  // the last string wins
    r = scores->GetRecord(3);
    // Property 0 is all this record has left. Its value 5 reads as true and is written back as 1;
    // the missing fields stay blank.
    EXPECT_TRUE(r.m_newest);
    EXPECT_EQ(r.m_score, 0);
    r = scores->GetRecord(4);
    // The three extra properties, number 9 with value -7, must not replace the score read before
    // them.
    EXPECT_EQ(r.m_score, -12345);
    EXPECT_EQ(Utf8(r.m_name), "ERIN");
    // The five added records carry the score 999, which would show up here if they were loaded
    // into the table.
    for (int i = 5; i < 10; ++i) EXPECT_EQ(scores->GetRecord(i).m_score, 0) << i;
    EXPECT_TRUE(Boxes().empty());

    // Writing back repairs the first ten; the extra records are left alone.
    scores.reset();
    EXPECT_EQ(Query("SELECT count(*) FROM records")[0][0], "15");
    auto stored = StoredRecords();
    EXPECT_EQ(stored[0][0], "0|0|0|0|ABCDEFGHI");
    EXPECT_EQ(stored[3][0], "1|0|0|0|");
}

TEST_F(HiScoresTest, AnExistingDatabaseIsLoadedNotRecreated) {
    auto scores = Start();
    Fill(*scores, {{10, u"KEEP"}});
    scores.reset();
    scores = Start();
    EXPECT_EQ(Table(*scores), "KEEP:10* ");
    // Start asks for the database to be created both times; a second creation would leave 20
    // records.
    EXPECT_EQ(Query("SELECT count(*) FROM records")[0][0], "10");
}

TEST_F(HiScoresTest, FailuresAreToldInMessageBoxesAndTheTableStays) {
    auto scores = Start();
    Fill(*scores, {{10, u"MINE"}});
    Restart();
    // With its database row gone, the store has nowhere to write the table, which makes Store
    // fail.
    Exec("DELETE FROM record_databases");
    scores->Store();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "No database exists with the specified name.");
    EXPECT_EQ(Boxes()[0].caption, "Error");
    EXPECT_EQ(Boxes()[0].icon, platform::MessageIcon::Stop);
    EXPECT_EQ(Table(*scores), "MINE:10* ");

    // Valid slots are 0 to 9. An index outside them brings up one box per call, and 10 gives back
    // a blank record.
    HiScoreRecord beyond = scores->GetRecord(10);
    EXPECT_EQ(beyond.m_score, 0);
    EXPECT_EQ(beyond.m_name[0], u'\0');
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "This Number of record is bigger than is permitted");
    EXPECT_EQ(Boxes()[1].caption, "Error");
    EXPECT_EQ(Boxes()[1].icon, platform::MessageIcon::Stop);
    scores->GetRecord(-1);
    EXPECT_EQ(Boxes().size(), 3u);
}

TEST(CeDbProp, CopiesOwnTheirStrings) {
    std::u16string text = u"NAME";
    CCeDbPropArray array;
    {
        // prop and copy end with this block, so the checks below read strings whose sources are
        // already destroyed.
        CCeDbProp prop;
        prop.SetString(text.data());
        text[0] = u'X';  // the property keeps its own copy
        array.Append(prop);
        prop.SetLong(-4);
        array.Append(prop);
        prop.SetString(nullptr);
        array.Append(prop);
        CCeDbProp copy(prop);
        CCeDbProp& alias = copy;
        // Assigning a property to itself must not free the string it is about to copy.
        copy = alias;
        prop.SetBool(true);
        array.Append(copy);
    }
    ASSERT_EQ(array.Count(), 4);
    EXPECT_EQ(std::u16string(array[0].Value().val.lpwstr), u"NAME");
    EXPECT_EQ(platform::DbTypeOf(array[0].Value().propId), platform::kDbString);
    EXPECT_EQ(array[1].Value().val.iVal, -4);
    EXPECT_EQ(platform::DbTypeOf(array[1].Value().propId), platform::kDbInt32);
    // A null string is stored as an empty one, so readers get a valid pointer.
    EXPECT_EQ(std::u16string(array[2].Value().val.lpwstr), u"");
    EXPECT_EQ(std::u16string(array[3].Value().val.lpwstr), u"");
    // Both are empty and stem from the same property, yet each must have a buffer of its own, or
    // it would be freed twice.
    EXPECT_NE(array[2].Value().val.lpwstr, array[3].Value().val.lpwstr);
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
}

TEST(CeDbPropDeathTest, AStringOverItsLimitEndsTheProgram) {
    std::u16string limit(CCeDbProp::kMaxStringLength, u'a');
    CCeDbProp prop;
    prop.SetString(limit.c_str());
    EXPECT_EQ(std::u16string(prop.Value().val.lpwstr), limit);

    platform::HeadlessBackend backend;  // prints the box to stderr
    std::u16string over = limit + u'a';
    // The statement runs in a child process, so neither the changed backend nor the exit reaches
    // this one. The expected text is a regular expression, hence the escaped question marks.
    EXPECT_EXIT(
        {
            platform::SetBackend(&backend);
            prop.SetString(over.c_str());
        },
        ::testing::ExitedWithCode(255), "Very long string\\?\\?");
}

}  // namespace
