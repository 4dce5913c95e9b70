/*
 * Keeps ten results in memory and moves them to and from a record database, one record per row.
 * CreateDatabase fills a new database with empty rows, Load reads rows into memory, and Store,
 * which the destructor also runs, writes all ten. Both writers work inside a SaveScope and commit
 * only if every record was written. WriteRecord and TakeOver must agree on the property order:
 * newest flag, score, two reserved numbers, name. Insert leaves a new entry in the last used row,
 * so ranked order needs a Sort afterwards.
 */
#include "storage/hi_scores.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/save_scope.h"
#include "storage/ce_db_prop_array.h"
#include "storage/wide_field.h"

namespace {

constexpr std::u16string_view kDatabaseName = u"HISCORESBK";
constexpr uint32_t kDatabaseType = 0x514B5250;

void ShowError(std::string_view text, platform::MessageIcon icon = platform::MessageIcon::Stop) {
    platform::MessageBox(text, "Error", icon);
}

// Called right after a failed open, while DbLastError still tells of it; other codes show no
// message.
void ReportOpenFailure() {
    switch (platform::DbLastError()) {
        case platform::kErrorNotFound:
            ShowError("No database exists with the specified name.");
            break;
        case platform::kErrorNoMemory:
            ShowError("No memory was available to allocate a database handle.");
            break;
        case platform::kErrorInvalidParameter:
            ShowError("A parameter was invalid.");
            break;
        default:
            break;
    }
}

// What a failed write tells the player, by its error code.
void ReportWriteFailure(uint32_t error) {
    switch (error) {
        case platform::kErrorDiskFull:
            ShowError("Disk is full!", platform::MessageIcon::None);
            break;
        case platform::kErrorInvalidParameter:
            ShowError("Invalid parameter!", platform::MessageIcon::None);
            break;
        default:
            break;
    }
}

// A failed write has told the player already; so has the store if nothing can be saved now.
void Finish(platform::SaveScope& save, bool written) {
    if (!written) return;
    const uint32_t error = save.Commit();
    if (!save.Refused()) ReportWriteFailure(error);
}

std::u16string_view Name(const HiScoreRecord& record) {
    return FieldText(record.m_name);
}

// Takes the properties over by type; those the store could not give as their type are skipped.
void TakeOver(HiScoreRecord& record, const platform::DbRecord& stored) {
    auto props = stored.Props();
    for (size_t position = 0; position < props.size(); ++position) {
        const platform::DbPropVal& prop = props[position];
        if (prop.flags & platform::kDbPropNotFound) continue;
        switch (platform::DbTypeOf(prop.propId)) {
            case platform::kDbBool:
                record.m_newest = prop.val.boolVal != 0;
                break;
            case platform::kDbString:
                SetField(record.m_name, prop.val.lpwstr);
                break;
            case platform::kDbInt32:
                // The three numbers share one type, so only their position tells them apart; it
                // matches the order of the Append calls in WriteRecord.
                if (position == 1) record.m_score = prop.val.iVal;
                if (position == 2) record.m_reserved1 = prop.val.iVal;
                if (position == 3) record.m_reserved2 = prop.val.iVal;
                break;
            default:
                break;
        }
    }
}

}  // namespace

CHiScores::~CHiScores() {
    Store();
}

void CHiScores::CreateDatabase() {
    platform::SaveScope save;    // the new database with all its records, or nothing
    if (save.Refused()) return;  // the player knows nothing can be saved in this run
    if (platform::DbCreate(m_storeVolume, kDatabaseName, kDatabaseType) == 0) {
        switch (platform::DbLastError()) {
            // An existing database keeps its records: returning here skips the Clear and the
            // writing of empty rows below.
            case platform::kErrorAlreadyExists:
                return;
            case platform::kErrorDiskFull:
            case platform::kErrorInvalidParameter:
                ShowError("Unable to create HiScore database!");
                return;
            default:
                break;
        }
    }
    Clear();
    platform::DbHandle db = platform::DbOpen(kDatabaseName);
    if (db == platform::kNoDb) {
        ReportOpenFailure();
        return;
    }
    bool written = true;
    // WriteRecord stands before && so that it runs for each row even after one has failed; the
    // other way round the first failure would skip the rest.
    for (const HiScoreRecord& record : m_records) written = WriteRecord(db, record) && written;
    platform::DbClose(db);
    Finish(save, written);
}

void CHiScores::Load() {
    platform::DbHandle db = platform::DbOpen(kDatabaseName);
    // No message here: without a database the rows simply keep what they hold.
    if (db == platform::kNoDb) return;
    uint32_t last = 0, index = 0;
    if (platform::DbSeekRecord(db, platform::DbSeek::End, last) != 0 &&
        platform::DbSeekRecord(db, platform::DbSeek::Beginning, index) != 0) {
        // The seek to the end gives the last index, so 9 means ten records. The sum is 64-bit
        // because a last index of 0xFFFFFFFF would wrap to 0, and a longer database is cut to the
        // table's size.
        int count = static_cast<int>(std::min<uint64_t>(uint64_t{last} + 1, kRecordCount));
        for (int i = 0; i < count; ++i) {
            platform::DbRecord stored;
            // A record that cannot be read leaves its row as it was, and loading goes on with the
            // next.
            if (platform::DbReadRecord(db, stored)) TakeOver(m_records[i], stored);
            if (platform::DbSeekRecord(db, platform::DbSeek::Next, index) == 0) break;
        }
    }
    platform::DbClose(db);
}

void CHiScores::Store() {
    platform::SaveScope save;    // the whole new table, or the old one if anything fails
    if (save.Refused()) return;  // the player knows nothing can be saved in this run
    platform::DbHandle db = platform::DbOpen(kDatabaseName);
    if (db == platform::kNoDb) {
        ReportOpenFailure();
        return;
    }
    uint32_t index = 0;
    platform::DbSeekRecord(db, platform::DbSeek::Beginning, index);
    bool written = true;
    for (const HiScoreRecord& record : m_records) {
        // As in CreateDatabase, the call comes first so that a failure does not stop the later
        // rows from being tried.
        written = WriteRecord(db, record) && written;
        platform::DbSeekRecord(db, platform::DbSeek::Next, index);
    }
    platform::DbClose(db);
    Finish(save, written);
}

bool CHiScores::WriteRecord(platform::DbHandle db, const HiScoreRecord& record) {
    CCeDbPropArray props;
    CCeDbProp prop;
    prop.SetBool(record.m_newest);
    props.Append(prop);
    prop.SetLong(record.m_score);
    props.Append(prop);
    prop.SetLong(record.m_reserved1);
    props.Append(prop);
    prop.SetLong(record.m_reserved2);
    props.Append(prop);
    // The name passes through a zeroed buffer of the field's own size, since SetString reads up to
    // a terminator.
    decltype(HiScoreRecord::m_name) name = {};
    SetField(name, Name(record));
    prop.SetString(name);
    props.Append(prop);

    // Five entries for the five Append calls above. The name entry points into props, which must
    // therefore outlive the write.
    platform::DbPropVal values[5];
    for (int i = 0; i < props.Count(); ++i) {
        values[i] = props[i].Value();
        // The setters fill in only the type; the position becomes the property number here, so the
        // score is number 1 with type kDbInt32.
        values[i].propId =
            platform::DbPropId(static_cast<uint16_t>(i), platform::DbTypeOf(values[i].propId));
    }
    if (platform::DbWriteRecord(db, values) != 0) return true;
    ReportWriteFailure(platform::DbLastError());
    return false;
}

HiScoreRecord CHiScores::GetRecord(int i) const {
    if (i < 0 || i >= kRecordCount) {
        ShowError("This Number of record is bigger than is permitted");
        return {};
    }
    return m_records[i];
}

// Gives the index of the first free row, one with no name and a score of 0. If rows 0 to 2 are
// used and row 3 is free the result is 3, whatever follows. A named row with score 0 counts as
// used.
int CHiScores::CountUsed() const {
    for (int i = 0; i < kRecordCount; ++i)
        if (Name(m_records[i]).empty() && m_records[i].m_score == 0) return i;
    return kRecordCount;
}

bool CHiScores::Insert(const HiScoreRecord& record) {
    int n = CountUsed();
    // The old marks go even if the new entry is then refused. The entry's own m_newest is stored
    // as the caller set it.
    for (int i = 0; i < n; ++i) m_records[i].m_newest = false;
    HiScoreRecord entry = record;
    SetField(entry.m_name, Name(record));
    if (n < kRecordCount) {
        // While there are free rows a score of 0 is not entered, whatever the name.
        if (entry.m_score == 0) return false;
        m_records[n] = entry;
        return true;
    }
    // Sorting brings the lowest result into the last row, the only one a new entry can replace.
    Sort();
    HiScoreRecord& last = m_records[kRecordCount - 1];
    // On equal scores the name decides: against a last row of BOB, ANN or another BOB gets in and
    // CAT does not.
    if (entry.m_score > last.m_score ||
        (entry.m_score == last.m_score && Name(entry) <= Name(last))) {
        last = entry;
        return true;
    }
    return false;
}

// Rows equal in both score and name are swapped too, so duplicates may change places; the fixed
// loop bounds end the sort regardless.
void CHiScores::Sort() {
    // A plain exchange sort; equal scores end up in name order.
    for (int i = 0; i < kRecordCount - 1; ++i)
        for (int j = i + 1; j < kRecordCount; ++j) {
            HiScoreRecord& a = m_records[i];
            HiScoreRecord& b = m_records[j];
            if (b.m_score > a.m_score || (b.m_score == a.m_score && Name(a) >= Name(b)))
                std::swap(a, b);
        }
}

// Empties only the memory; the database follows at the next Store, at the latest in the
// destructor.
void CHiScores::Clear() {
    for (HiScoreRecord& record : m_records) record = HiScoreRecord{};
}
