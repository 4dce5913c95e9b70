/*
 * Stores numbers and strings under registry keys in a SQLite file and reads them back, often after
 * a Restart that makes the old key handles stale. RegCreateKey both creates and opens, so each
 * test gets its handle from it and passes it to the read and write calls, which answer with an
 * error code. Some tests go to the tables by direct SQL, either to plant values the interface
 * would not write or to see what has really been committed. SaveScope groups several writes so
 * that they land together.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/save_scope.h"
#include "store_fixture.h"

using namespace platform;

namespace {

class RegistryTest : public StoreTest {
  protected:
    // Opens the key if it exists and creates it otherwise, so it also serves to get a fresh handle
    // after Restart.
    RegKey OpenKey(std::u16string_view path = u"Company\\Program") {
        RegKey key = kNoRegKey;
        bool created = false;
        EXPECT_EQ(RegCreateKey(path, key, created), kErrorNone);
        return key;
    }

    // Returns the whole buffer at its full capacity, terminator and leftover '#' included. Callers
    // that want only the text go through c_str(), which stops at the terminator.
    std::u16string ReadString(RegKey key, std::u16string_view name, size_t capacity) {
        std::u16string buffer(capacity, u'#');
        EXPECT_EQ(RegReadString(key, name, buffer), kErrorNone);
        return buffer;
    }
};

TEST_F(RegistryTest, CreateKeySaysWhetherItWasNewAcrossRestarts) {
    RegKey key = kNoRegKey;
    bool created = false;
    ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
    EXPECT_NE(key, kNoRegKey);
    EXPECT_TRUE(created);
    RegCloseKey(key);

    Restart();
    ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
    EXPECT_FALSE(created);
    ASSERT_EQ(RegCreateKey(u"Quillmark\\Other", key, created), kErrorNone);
    EXPECT_TRUE(created);
    // The variable still holds a good handle from the call before, so the next check shows that a
    // failed create resets it to kNoRegKey.
    EXPECT_EQ(RegCreateKey(u"", key, created), kErrorInvalidParameter);
    EXPECT_EQ(key, kNoRegKey);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegistryTest, ValuesSurviveARestartAndStayApartPerKey) {
    RegKey key = OpenKey();
    RegKey other = OpenKey(u"Company\\Else");
    const std::u16string wide = u"\u00c9t\u00e9 \U0001F680";  // accents and a surrogate pair
    EXPECT_EQ(RegWriteNumber(key, u"Zero", 0), kErrorNone);
    EXPECT_EQ(RegWriteNumber(key, u"Max", UINT32_MAX), kErrorNone);
    EXPECT_EQ(RegWriteString(key, u"Empty", u""), kErrorNone);
    EXPECT_EQ(RegWriteString(key, u"Wide", wide), kErrorNone);
    EXPECT_EQ(RegWriteNumber(other, u"Zero", 7), kErrorNone);
    // A value may change type when written again.
    EXPECT_EQ(RegWriteString(key, u"Changes", u"text"), kErrorNone);
    EXPECT_EQ(RegWriteNumber(key, u"Changes", 5), kErrorNone);

    Restart();
    key = OpenKey();
    // Starts at 1 because the stored value is 0: a read that reported success without setting the
    // number would be noticed.
    uint32_t number = 1;
    EXPECT_EQ(RegReadNumber(key, u"Zero", number), kErrorNone);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(RegReadNumber(key, u"Max", number), kErrorNone);
    EXPECT_EQ(number, UINT32_MAX);
    EXPECT_EQ(RegReadNumber(key, u"Changes", number), kErrorNone);
    EXPECT_EQ(number, 5u);
    uint32_t bytes = 0;
    EXPECT_EQ(RegReadStringSize(key, u"Empty", bytes), kErrorNone);
    // Sizes are in bytes and include the terminator, so an empty string takes 2. The other text
    // has 6 units, the rocket counting as two, and takes 2 * (6 + 1) = 14.
    EXPECT_EQ(bytes, 2u);
    EXPECT_EQ(RegReadStringSize(key, u"Wide", bytes), kErrorNone);
    EXPECT_EQ(bytes, 2 * (wide.size() + 1));
    EXPECT_EQ(ReadString(key, u"Wide", 16).c_str(), wide);
    EXPECT_EQ(ReadString(key, u"Empty", 4)[0], u'\0');
}

TEST_F(RegistryTest, LongStringsAreCutToTheBufferAndTerminated) {
    RegKey key = OpenKey();
    std::u16string stored(300, u'A');
    ASSERT_EQ(RegWriteString(key, u"Name", stored), kErrorNone);
    uint32_t bytes = 0;
    EXPECT_EQ(RegReadStringSize(key, u"Name", bytes), kErrorNone);
    // The size is that of the stored text, 2 * (300 + 1), whatever buffer is used later. The read
    // into 9 units then gives 8 letters and a terminator, and still counts as success.
    EXPECT_EQ(bytes, 602u);
    std::u16string buffer = ReadString(key, u"Name", 9);
    EXPECT_EQ(buffer, std::u16string(8, u'A') + u'\0');
    char16_t* none = nullptr;
    // With no room even for the terminator there is no valid result to give, so this is an error
    // and not a cut.
    EXPECT_EQ(RegReadString(key, u"Name", {none, 0}), kErrorInvalidParameter);
}

TEST_F(RegistryTest, ValuesOfTheWrongKindOrRangeAreNotNumbers) {
    RegKey key = OpenKey();
    ASSERT_EQ(RegWriteNumber(key, u"Seed", 1), kErrorNone);
    Restart();
    // What a hand-edited file may hold.
    struct Case {
        const char* name;
        const char* type;
        const char* value;
    };
    // The value texts are pasted into the SQL as they stand, so their quotes are part of them:
    // '12' is stored as text although its row is marked as a number. The last case is the reverse,
    // digits in a row marked as a string.
    const Case cases[] = {
        {"Negative", "number", "-1"}, {"Huge", "number", "4294967296"},  {"Real", "number", "1.5"},
        {"Text", "number", "'12'"},   {"Blob", "number", "x'01020304'"}, {"Str", "string", "'64'"},
    };
    for (const Case& c : cases)
        Exec(std::string("INSERT INTO registry_values SELECT id, '") + c.name + "', '" + c.type +
             "', " + c.value + " FROM registry_keys");
    key = OpenKey();
    for (const Case& c : cases) {
        // Widens the name one character at a time, which is correct only while the names are plain
        // ASCII.
        std::u16string name(c.name, c.name + std::char_traits<char>::length(c.name));
        uint32_t number = 99;
        EXPECT_EQ(RegReadNumber(key, name, number), kErrorInvalidData) << c.name;
        // A failed read leaves the caller's variable as it was, so a default set beforehand
        // survives.
        EXPECT_EQ(number, 99u) << c.name;
    }
    uint32_t number = 0, bytes = 0;
    // A value that is absent and one that is there but unusable give different codes, so callers
    // can tell them apart.
    EXPECT_EQ(RegReadNumber(key, u"Missing", number), kErrorNotFound);
    EXPECT_EQ(RegReadStringSize(key, u"Missing", bytes), kErrorNotFound);
    EXPECT_EQ(RegReadStringSize(key, u"Seed", bytes), kErrorInvalidData);
    EXPECT_EQ(RegReadStringSize(key, u"Blob", bytes), kErrorInvalidData);
}

TEST_F(RegistryTest, NamesAndTextGoInAsDataNotAsSql) {
    const std::u16string hostile = u"x'); DROP TABLE registry_values; --";
    RegKey key = OpenKey(hostile);
    ASSERT_EQ(RegWriteString(key, hostile, hostile), kErrorNone);
    ASSERT_EQ(RegWriteNumber(key, u"a\"b'c", 3), kErrorNone);
    Restart();
    key = OpenKey(hostile);
    EXPECT_EQ(ReadString(key, hostile, 64).c_str(), hostile);
    uint32_t number = 0;
    EXPECT_EQ(RegReadNumber(key, u"a\"b'c", number), kErrorNone);
    EXPECT_EQ(number, 3u);
    // Both rows are there and the table still exists, so the quotes and semicolons in the names
    // were not run as SQL.
    EXPECT_EQ(Query("SELECT count(*) FROM registry_values")[0][0], "2");
}

// The writes of one save land together: a save not committed, or one whose nested part was
// abandoned, leaves every value as it was; writes outside a save still commit one by one.
TEST_F(RegistryTest, ASaveLandsWholeOrNotAtAll) {
    RegKey key = OpenKey();
    ASSERT_EQ(RegWriteNumber(key, u"A", 1), kErrorNone);
    ASSERT_EQ(RegWriteNumber(key, u"B", 1), kErrorNone);
    // Joins both values into one text, so a save that landed by half would show as a mix such as
    // "31".
    auto values = [&] {
        uint32_t a = 0, b = 0;
        EXPECT_EQ(RegReadNumber(key, u"A", a), kErrorNone);
        EXPECT_EQ(RegReadNumber(key, u"B", b), kErrorNone);
        return std::to_string(a) + std::to_string(b);
    };
    {
        SaveScope save;
        ASSERT_EQ(RegWriteNumber(key, u"A", 2), kErrorNone);
        ASSERT_EQ(RegWriteNumber(key, u"B", 2), kErrorNone);
        EXPECT_EQ(values(), "22");  // a save sees its own writes
        // Query still finds the old 1 while the save is open, since it sees only what has been
        // committed.
        EXPECT_EQ(Query("SELECT value FROM registry WHERE name = 'A'")[0][0], "1");
    }
    EXPECT_EQ(values(), "11");
    {
        SaveScope save;
        ASSERT_EQ(RegWriteNumber(key, u"A", 3), kErrorNone);
        {
            SaveScope part;
            ASSERT_EQ(RegWriteNumber(key, u"B", 3), kErrorNone);
        }
        // The inner scope ended without Commit, which spoils the outer one too: its Commit reports
        // an error, and A goes back to 1 along with B.
        EXPECT_NE(save.Commit(), kErrorNone);
    }
    EXPECT_EQ(values(), "11");
    {
        SaveScope save;
        ASSERT_EQ(RegWriteNumber(key, u"A", 4), kErrorNone);
        {
            SaveScope part;
            ASSERT_EQ(RegWriteNumber(key, u"B", 4), kErrorNone);
            // The inner commit has to come before the inner scope closes; only then can the outer
            // commit succeed.
            EXPECT_EQ(part.Commit(), kErrorNone);
        }
        EXPECT_EQ(save.Commit(), kErrorNone);
    }
    {
        SaveScope empty;  // changes nothing, so it commits even with nothing to write
        EXPECT_EQ(empty.Commit(), kErrorNone);
    }
    Restart();
    key = OpenKey();
    EXPECT_EQ(values(), "44");
    ASSERT_EQ(RegWriteNumber(key, u"A", 5), kErrorNone);
    // No save is open here, so the write is committed at once and Query already sees the 5.
    EXPECT_EQ(Query("SELECT value FROM registry WHERE name = 'A'")[0][0], "5");
}

TEST_F(RegistryTest, HandlesDoNotOutliveTheirKeyOrConnection) {
    RegKey key = OpenKey();
    uint32_t number = 0;
    EXPECT_EQ(RegReadNumber(kNoRegKey, u"x", number), kErrorInvalidHandle);
    // Closing ends the handle but not the key: OpenKey gets a usable handle for the same path
    // right after, until Restart makes that one stale as well.
    RegCloseKey(key);
    EXPECT_EQ(RegWriteNumber(key, u"x", 1), kErrorInvalidHandle);
    key = OpenKey();
    Restart();
    EXPECT_EQ(RegWriteNumber(key, u"x", 1), kErrorInvalidHandle);
}

}  // namespace
