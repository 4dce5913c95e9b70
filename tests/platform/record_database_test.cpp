/*
 * Writes, walks and reopens record databases kept in SQLite, checking results both through the
 * handle interface and by direct SQL on the tables. A handle carries a current record:
 * DbSeekRecord sets it, DbWriteRecord replaces it or adds a record when there is none, and
 * DbReadRecord reads it. The fixture's Restart stands for a new run of the program and makes
 * earlier handles stale, so tests open the database again after it. Failures are reported as zero,
 * kNoDb or false, with the reason in DbLastError, which has to be read before another call can
 * replace it.
 */
#include "platform/record_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/sqlite_store.h"
#include "store_fixture.h"

using namespace platform;

namespace {

// A property identifier joins the caller's number with the value's type, so the union member set
// here has to match the type passed to DbPropId.
DbPropVal Int(uint16_t number, int32_t value) {
    DbPropVal prop;
    prop.propId = DbPropId(number, kDbInt32);
    prop.val.iVal = value;
    return prop;
}

// Stores the pointer and not the text, so the string must outlive the property. Null is accepted
// here because one test needs the store itself to refuse it.
DbPropVal Str(uint16_t number, const char16_t* text) {
    DbPropVal prop;
    prop.propId = DbPropId(number, kDbString);
    prop.val.lpwstr = text;
    return prop;
}

DbPropVal Bool(uint16_t number, bool value) {
    DbPropVal prop;
    prop.propId = DbPropId(number, kDbBool);
    prop.val.boolVal = value;
    return prop;
}

class RecordDatabaseTest : public StoreTest {
  protected:
    // Uses EXPECT and not ASSERT because the function returns a value. On failure the test runs on
    // with the handle it got.
    DbHandle CreateAndOpen(std::u16string_view name = u"TEST") {
        EXPECT_NE(DbCreate({}, name, 0x1234), 0u);
        DbHandle db = DbOpen(name);
        EXPECT_NE(db, kNoDb);
        return db;
    }

    // The first record of the database, after a restart.
    DbRecord ReadFirst() {
        // Comes before the open, since a handle taken earlier would be stale. Callers should have
        // closed theirs and must not use them afterwards.
        Restart();
        DbRecord record;
        DbHandle db = DbOpen(u"TEST");
        uint32_t index;
        EXPECT_NE(DbSeekRecord(db, DbSeek::Beginning, index), 0u);
        EXPECT_TRUE(DbReadRecord(db, record));
        DbClose(db);
        return record;
    }

    // The first integer of every record, in record order.
    std::vector<int32_t> Firsts(DbHandle db) {
        std::vector<int32_t> values;
        uint32_t index = 0;
        // Seeking returns 0 when it runs past the last record, which ends the loop and leaves the
        // handle without a current record. On an empty database the first seek already gives 0.
        for (uint32_t oid = DbSeekRecord(db, DbSeek::Beginning, index); oid != 0;
             oid = DbSeekRecord(db, DbSeek::Next, index)) {
            // The index that seeking reports is the record's position counted from zero, so it
            // equals the number of values gathered so far.
            EXPECT_EQ(index, values.size());
            DbRecord record;
            EXPECT_TRUE(DbReadRecord(db, record));
            // A record without properties shows up as -999 instead of being skipped, so the list
            // keeps one entry per record.
            values.push_back(record.Props().empty() ? -999 : record.Props()[0].val.iVal);
        }
        return values;
    }
};

TEST_F(RecordDatabaseTest, CreateAndOpenAnswerTheHandheldsErrorCodes) {
    EXPECT_NE(DbCreate({}, u"HISCORESBK", 0x514B5250), 0u);
    EXPECT_EQ(DbCreate({}, u"HISCORESBK", 1), 0u);
    EXPECT_EQ(DbLastError(), kErrorAlreadyExists);
    Restart();
    EXPECT_EQ(DbCreate({}, u"HISCORESBK", 1), 0u);
    EXPECT_EQ(DbLastError(), kErrorAlreadyExists);

    DbVolumeId otherVolume;
    otherVolume.bytes[3] = 1;
    // One bad argument per case: a volume id that is not all zero, an empty name, and a name of 32
    // units. The limit is 31, which the call after the loop accepts.
    const std::pair<DbVolumeId, std::u16string> bad[] = {
        {otherVolume, u"NEW"}, {{}, u""}, {{}, std::u16string(32, u'N')}};
    for (const auto& [volume, name] : bad) {
        EXPECT_EQ(DbCreate(volume, name, 1), 0u);
        EXPECT_EQ(DbLastError(), kErrorInvalidParameter);
    }
    EXPECT_NE(DbCreate({}, std::u16string(31, u'N'), 1), 0u);

    EXPECT_EQ(DbOpen(u"MISSING"), kNoDb);
    EXPECT_EQ(DbLastError(), kErrorNotFound);
    // The refused second create asked for type 1, so finding the first type here shows that it
    // left the existing database alone.
    EXPECT_EQ(Query("SELECT type_id FROM record_databases WHERE name = 'HISCORESBK'")[0][0],
              std::to_string(0x514B5250));
}

TEST_F(RecordDatabaseTest, WritesReplaceTheCurrentRecordOrAddOneAtTheEnd) {
    DbHandle db = CreateAndOpen();
    uint32_t index = 7;
    EXPECT_EQ(DbSeekRecord(db, DbSeek::Beginning, index), 0u);
    EXPECT_EQ(DbSeekRecord(db, DbSeek::End, index), 0u);
    // No current record: each write adds one.
    for (int32_t v : {10, 20, 30}) {
        DbPropVal prop = Int(1, v);
        EXPECT_NE(DbWriteRecord(db, {&prop, 1}), 0u);
        // A write that adds a record does not make it the current one. Next therefore finds
        // nothing, and the following write adds again instead of replacing.
        EXPECT_EQ(DbSeekRecord(db, DbSeek::Next, index), 0u);
    }
    EXPECT_NE(DbSeekRecord(db, DbSeek::End, index), 0u);
    EXPECT_EQ(index, 2u);

    // Walking from the beginning replaces in place, then adds past the end.
    ASSERT_NE(DbSeekRecord(db, DbSeek::Beginning, index), 0u);
    // The first three writes turn 10, 20 and 30 into 11, 21 and 31, with Next moving on after
    // each. The third Next passes the end and clears the current record, so 41 is added as a
    // fourth.
    for (int32_t v : {11, 21, 31, 41}) {
        DbPropVal props[] = {Int(1, v), Str(2, u"x")};
        EXPECT_NE(DbWriteRecord(db, props), 0u);
        DbSeekRecord(db, DbSeek::Next, index);
    }
    DbClose(db);
    Restart();
    db = DbOpen(u"TEST");
    EXPECT_EQ(Firsts(db), (std::vector<int32_t>{11, 21, 31, 41}));
    // Firsts has walked off the end, so a record must be made current again before it can be read.
    DbSeekRecord(db, DbSeek::End, index);
    DbRecord record;
    ASSERT_TRUE(DbReadRecord(db, record));
    ASSERT_EQ(record.Props().size(), 2u);
    EXPECT_EQ(record.Props()[1].propId, DbPropId(2, kDbString));
    EXPECT_EQ(std::u16string(record.Props()[1].val.lpwstr), u"x");
    EXPECT_EQ(Query("SELECT count(*) FROM records")[0][0], "4");
}

TEST_F(RecordDatabaseTest, PropertiesKeepOrderIdentifiersAndValues) {
    DbHandle db = CreateAndOpen();
    const std::u16string wide = u"N\u00c5ME \U0001F680";
    // The numbers 9 and 7 are out of sequence on purpose: properties come back in the order
    // written, not sorted by number.
    DbPropVal props[] = {Bool(0, true),        Int(1, INT32_MIN), Int(2, INT32_MAX), Int(3, -1),
                         Str(4, wide.c_str()), Str(9, u""),       Bool(7, false)};
    ASSERT_NE(DbWriteRecord(db, props), 0u);
    DbClose(db);
    DbRecord record = ReadFirst();
    auto read = record.Props();
    ASSERT_EQ(read.size(), std::size(props));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].propId, props[i].propId) << i;
        EXPECT_EQ(read[i].flags, 0) << i;
    }
    EXPECT_EQ(read[0].val.boolVal, 1);
    EXPECT_EQ(read[1].val.iVal, INT32_MIN);
    EXPECT_EQ(read[2].val.iVal, INT32_MAX);
    EXPECT_EQ(read[3].val.iVal, -1);
    EXPECT_EQ(std::u16string(read[4].val.lpwstr), wide);
    // The length is in bytes and counts the terminator. The emoji takes two units, so the text has
    // 7 and lenData is 2 * (7 + 1) = 16.
    EXPECT_EQ(read[4].lenData, 2 * (wide.size() + 1));
    EXPECT_EQ(std::u16string(read[5].val.lpwstr), u"");
    EXPECT_EQ(read[6].val.boolVal, 0);
    // Readable by hand: number and type split out.
    EXPECT_EQ(Query("SELECT number, type, value FROM record_properties WHERE position = 1")[0],
              (std::vector<std::string>{"1", "3", "-2147483648"}));
}

TEST_F(RecordDatabaseTest, RejectsPropertiesItCannotStore) {
    DbHandle db = CreateAndOpen();
    DbPropVal unknown;
    unknown.propId = DbPropId(0, 5);  // a double, which this store does not keep
    // In the third case a good property stands before the unknown one. The whole write has to be
    // refused, which the count of zero records below confirms.
    const std::vector<std::vector<DbPropVal>> bad = {
        {}, {Str(0, nullptr)}, {Int(0, 1), unknown}, std::vector<DbPropVal>(kDbMaxProps + 1)};
    for (const auto& props : bad) {
        EXPECT_EQ(DbWriteRecord(db, props), 0u);
        EXPECT_EQ(DbLastError(), kErrorInvalidParameter);
    }
    EXPECT_EQ(Query("SELECT count(*) FROM records")[0][0], "0");
    DbPropVal prop = Int(0, 1);
    DbClose(db);
    EXPECT_EQ(DbWriteRecord(db, {&prop, 1}), 0u);
    EXPECT_EQ(DbLastError(), kErrorInvalidHandle);
}

// Each inserted row gives the record, the position, the identifier and the value. An identifier is
// number * 65536 + type, so plain 3, 31 and 11 mean number 0 as integer, string and boolean. Since
// there is one record, each INSERT adds one row.
TEST_F(RecordDatabaseTest, HandEditedValuesAreFlaggedNotMisread) {
    DbHandle db = CreateAndOpen();
    DbPropVal seed = Int(0, 0);
    ASSERT_NE(DbWriteRecord(db, {&seed, 1}), 0u);
    DbClose(db);
    Restart();
    Exec(R"sql(
        DELETE FROM properties;
        INSERT INTO properties SELECT id, 0, 3, 4294967296 FROM records;       -- too big for 32 bits
        INSERT INTO properties SELECT id, 1, 3, 'text' FROM records;           -- not a number
        INSERT INTO properties SELECT id, 2, 31, 42 FROM records;              -- not text
        INSERT INTO properties SELECT id, 3, 11, 2.5 FROM records;             -- not a number
        INSERT INTO properties SELECT id, 4, 4294967296 + 3, 1 FROM records;   -- identifier too big
        INSERT INTO properties SELECT id, 5, 65536 * 8 + 65, x'00' FROM records; -- unknown type
        INSERT INTO properties SELECT id, 6, 11, 7 FROM records;               -- any non-zero
        INSERT INTO properties SELECT id, 7, 31, 'AB' || char(0) || 'CD' FROM records;
    )sql");
    DbRecord record = ReadFirst();
    auto read = record.Props();
    ASSERT_EQ(read.size(), 8u);
    // A damaged property keeps its place in the list and is flagged, with its value zeroed, so the
    // properties after it do not shift.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(read[i].flags, kDbPropNotFound) << i;
        EXPECT_EQ(read[i].val.raw, 0u) << i;
    }
    EXPECT_EQ(read[6].flags, 0);
    EXPECT_EQ(read[6].val.boolVal, 1);
    EXPECT_EQ(std::u16string(read[7].val.lpwstr), u"AB");
}

TEST_F(RecordDatabaseTest, HandlesRunOutAndGoStaleWithTheConnection) {
    // The handle returned here is dropped but stays open, so it holds one of the limited places
    // until Restart.
    CreateAndOpen();
    std::vector<DbHandle> handles;
    DbHandle db;
    while ((db = DbOpen(u"TEST")) != kNoDb && handles.size() < 1000) handles.push_back(db);
    EXPECT_EQ(DbLastError(), kErrorNoMemory);
    EXPECT_LT(handles.size(), 1000u);
    for (DbHandle h : handles) DbClose(h);
    db = DbOpen(u"TEST");
    ASSERT_NE(db, kNoDb);
    Restart();
    uint32_t index;
    EXPECT_EQ(DbSeekRecord(db, DbSeek::Beginning, index), 0u);
    EXPECT_EQ(DbLastError(), kErrorInvalidHandle);
}

// Records deleted by an outside tool with foreign keys off leave their properties behind; the
// ids are handed out again, and every write to them failed on the old rows' keys.
TEST_F(RecordDatabaseTest, PropertiesLeftWithoutTheirRecordAreClearedAtOpen) {
    DbHandle db = CreateAndOpen();
    const DbPropVal props[] = {Int(0, 1), Str(1, u"A")};
    for (int i = 0; i < 3; ++i) ASSERT_NE(DbWriteRecord(db, props), 0u);
    DbClose(db);
    Restart();
    Exec("PRAGMA foreign_keys = OFF; DELETE FROM records");
    // Opening clears the six orphaned rows, so it must come before the write that may be given one
    // of the old ids.
    db = DbOpen(u"TEST");
    ASSERT_NE(db, kNoDb);
    const DbPropVal fresh[] = {Int(0, 7), Str(1, u"NEW")};
    EXPECT_NE(DbWriteRecord(db, fresh), 0u) << DbLastError();
    DbClose(db);
    EXPECT_EQ(ReadFirst().Props()[0].val.iVal, 7);
    EXPECT_EQ(Query("SELECT count(*) FROM properties"),
              (std::vector<std::vector<std::string>>{{"2"}}));
}

// Writing a record with what it already holds changes nothing in the file.
TEST_F(RecordDatabaseTest, RewritingARecordUnchangedTouchesNothing) {
    DbHandle db = CreateAndOpen();
    const DbPropVal props[] = {Bool(0, true), Int(1, 5), Str(2, u"SAME")};
    ASSERT_NE(DbWriteRecord(db, props), 0u);
    DbClose(db);
    // sqlite3_total_changes counts rows changed since the connection was opened. The restart
    // begins a new count, so the zero below also covers the open and the seek.
    Restart();
    db = DbOpen(u"TEST");
    uint32_t index;
    ASSERT_NE(DbSeekRecord(db, DbSeek::Beginning, index), 0u);
    const uint32_t oid = DbWriteRecord(db, props);
    EXPECT_NE(oid, 0u);
    EXPECT_EQ(sqlite3_total_changes(store::Connection()), 0);
    const DbPropVal other[] = {Bool(0, true), Int(1, 6), Str(2, u"SAME")};
    ASSERT_NE(DbSeekRecord(db, DbSeek::Beginning, index), 0u);
    // Getting the same oid back shows that the differing value was written into the existing
    // record and not into a new one.
    EXPECT_EQ(DbWriteRecord(db, other), oid);
    EXPECT_GT(sqlite3_total_changes(store::Connection()), 0);
    DbClose(db);
    EXPECT_EQ(ReadFirst().Props()[1].val.iVal, 6);
}

}  // namespace
