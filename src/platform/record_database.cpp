/*
 * Keeps named databases of property records in SQLite tables and gives callers numeric handles to
 * them. A handle maps to an entry in g_open that holds the database's row id and a cursor:
 * DbSeekRecord moves the cursor, and DbReadRecord and DbWriteRecord act on the record it stands
 * on. An entry is good only for the connection generation it was opened under, so each use goes
 * through Lookup. Failures pass through Fail, which stores the reason for DbLastError and answers
 * zero.
 */
#include "platform/record_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace platform {
namespace {

constexpr size_t kMaxOpenHandles = 64;
constexpr size_t kMaxStringLength = 0xFFFF;
constexpr uint32_t kErrorNoMoreItems = 259;

// One handle's state. Each DbOpen makes its own, so two handles on one database have separate
// cursors.
struct OpenDatabase {
    int64_t databaseId;
    uint64_t generation;
    int64_t current = 0;  // record id; 0 for none
    // Position of the current record counted from 0; meaningful only while current is not 0.
    uint32_t index = 0;
};

std::map<DbHandle, OpenDatabase> g_open;
DbHandle g_nextHandle = 1;
// Written only by Fail, so a successful call leaves an older reason standing; read it only after a
// failure.
uint32_t g_lastError = kErrorNone;

// Lets a caller record the reason and return in one statement; the default result is 0, false or
// kNoDb.
template <typename T>
T Fail(uint32_t error, T result = T{}) {
    g_lastError = error;
    return result;
}

uint32_t FailSqlite(int rc) {
    return Fail<uint32_t>(store::ErrorFromSqlite(rc));
}

// Record identifiers are 32-bit; a larger row id (only a hand-edited file has one) saturates
// rather than wrapping to the "failed" answer 0.
uint32_t Oid(int64_t id) {
    return static_cast<uint32_t>(std::min<int64_t>(id, UINT32_MAX));
}

// Null for an unknown handle, one from an earlier connection, or when there is no connection;
// callers report all three as kErrorInvalidHandle. The pointer leads into g_open, so it holds
// until that entry is erased.
OpenDatabase* Lookup(DbHandle db) {
    auto it = g_open.find(db);
    // Connecting first, since a reopened connection has a new generation.
    if (!store::Connection() || it == g_open.end() || it->second.generation != store::Generation())
        return nullptr;
    return &it->second;
}

// Length counts UTF-16 units, so a character outside the basic plane takes two of the 31.
bool ValidName(std::u16string_view name) {
    return !name.empty() && name.size() <= kDbMaxNameLength &&
           name.find(u'\0') == std::u16string_view::npos;
}

// InsertProps and HoldsAlready treat each type other than bool and int32 as a string and read its
// pointer, so they depend on this having refused unknown types and null strings.
bool ValidProp(const DbPropVal& prop) {
    switch (DbTypeOf(prop.propId)) {
        case kDbInt32:
        case kDbBool:
            return true;
        case kDbString:
            return prop.val.lpwstr &&
                   std::u16string_view(prop.val.lpwstr).size() <= kMaxStringLength;
        default:
            return false;
    }
}

// The value of a stored property as its type; false when it cannot be one.
bool Decode(const store::Statement& row, uint32_t propId, DbPropVal& prop, std::u16string& text) {
    // Reads column 1 of the row, so the query must select the value second. A string comes back in
    // text and not in prop, because its pointer can be set only once the text has its final place.
    switch (DbTypeOf(propId)) {
        case kDbBool:
            if (!row.IsInteger(1)) return false;
            prop.val.boolVal = row.Int(1) != 0;
            return true;
        case kDbInt32: {
            if (!row.IsInteger(1)) return false;
            int64_t value = row.Int(1);
            // SQLite integers have 64 bits; 2147483648 is refused here rather than wrapped to a
            // negative number.
            if (value < INT32_MIN || value > INT32_MAX) return false;
            prop.val.iVal = static_cast<int32_t>(value);
            return true;
        }
        case kDbString:
            if (!row.IsText(1)) return false;
            text = row.Text(1);
            // Stop at an embedded terminator, as a reader of the string will.
            text.resize(std::min(text.find(u'\0'), text.size()));
            return true;
        default:
            return false;
    }
}

// Answers a raw SQLite code, which the caller still has to translate. Expects to run inside the
// caller's transaction, after any older properties of the record are gone.
int InsertProps(int64_t recordId, std::span<const DbPropVal> props) {
    store::Statement insert(
        "INSERT INTO properties (record_id, position, identifier, value) VALUES (?1, ?2, ?3, ?4)");
    if (!insert.Ok()) return insert.PrepareResult();
    for (size_t i = 0; i < props.size(); ++i) {
        const DbPropVal& prop = props[i];
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insert.Reset();
        insert.Bind(1, recordId);
        // The index is stored because reading sorts by it; that is what preserves the caller's
        // order.
        insert.Bind(2, static_cast<int64_t>(i));
        insert.Bind(3, int64_t{prop.propId});
        switch (DbTypeOf(prop.propId)) {
            case kDbBool:
                // Any nonzero value is stored as 1, and HoldsAlready compares in the same form, so
                // 0xFFFF matches a stored 1.
                insert.Bind(4, int64_t{prop.val.boolVal != 0});
                break;
            case kDbInt32:
                insert.Bind(4, int64_t{prop.val.iVal});
                break;
            default:
                insert.Bind(4, std::u16string_view(prop.val.lpwstr));
                break;
        }
        if (int rc = insert.Step(); rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
}

// Whether the record already holds exactly these properties, so a write would change nothing.
bool HoldsAlready(int64_t recordId, std::span<const DbPropVal> props) {
    store::Statement read(
        "SELECT position, identifier, value FROM properties WHERE record_id = ?1 ORDER BY "
        "position");
    if (!read.Ok()) return false;
    read.Bind(1, recordId);
    size_t i = 0;
    for (; read.Step() == SQLITE_ROW; ++i) {
        // Refuses a surplus row, a gap in the positions and a different identifier. A false answer
        // only costs a rewrite.
        if (i >= props.size() || read.Int(0) != static_cast<int64_t>(i) || !read.IsInteger(1) ||
            read.Int(1) != int64_t{props[i].propId})
            return false;
        const DbPropVal& prop = props[i];
        switch (DbTypeOf(prop.propId)) {
            case kDbBool:
                if (!read.IsInteger(2) || read.Int(2) != int64_t{prop.val.boolVal != 0})
                    return false;
                break;
            case kDbInt32:
                if (!read.IsInteger(2) || read.Int(2) != int64_t{prop.val.iVal}) return false;
                break;
            default:
                if (!read.IsText(2) || read.Text(2) != std::u16string_view(prop.val.lpwstr))
                    return false;
                break;
        }
    }
    // Catches a record with fewer rows: 2 stored against 3 given ends with i at 2.
    return i == props.size();
}

}  // namespace

// Answers the new row's id. It does not open the database; that takes a DbOpen with the same name.
uint32_t DbCreate(const DbVolumeId& volume, std::u16string_view name, uint32_t typeId) {
    // A volume identifier with any nonzero byte counts as unknown.
    if (std::any_of(std::begin(volume.bytes), std::end(volume.bytes), [](uint8_t b) { return b; }))
        return Fail<uint32_t>(kErrorInvalidParameter);
    if (!ValidName(name)) return Fail<uint32_t>(kErrorInvalidParameter);
    if (!store::Connection()) return Fail<uint32_t>(kErrorAccessDenied);

    // Asked before the write begins, so a store that cannot be written still answers it.
    {
        store::Statement exists("SELECT 1 FROM record_databases WHERE name = ?1");
        if (!exists.Ok()) return FailSqlite(exists.PrepareResult());
        exists.Bind(1, name);
        if (exists.Step() == SQLITE_ROW) return Fail<uint32_t>(kErrorAlreadyExists);
    }
    store::Transaction transaction;
    if (transaction.BeginResult() != SQLITE_OK) return FailSqlite(transaction.BeginResult());
    {
        // Asked again inside the transaction, since another connection may have created the name
        // after the first answer.
        store::Statement exists("SELECT 1 FROM record_databases WHERE name = ?1");
        if (!exists.Ok()) return FailSqlite(exists.PrepareResult());
        exists.Bind(1, name);
        int rc = exists.Step();
        if (rc == SQLITE_ROW) return Fail<uint32_t>(kErrorAlreadyExists);
        if (rc != SQLITE_DONE) return FailSqlite(rc);
    }
    store::Statement insert(
        "INSERT INTO record_databases (name, type_id) VALUES (?1, ?2) RETURNING id");
    if (!insert.Ok()) return FailSqlite(insert.PrepareResult());
    insert.Bind(1, name);
    insert.Bind(2, int64_t{typeId});
    int rc = insert.Step();
    if (rc != SQLITE_ROW) return FailSqlite(rc);
    int64_t id = insert.Int(0);
    // RETURNING gives its row before the statement is finished. Stepping on to the end completes
    // the insert, as SQLite will not commit while a write is still pending.
    if ((rc = insert.Step()) != SQLITE_DONE) return FailSqlite(rc);
    if ((rc = transaction.Commit()) != SQLITE_OK) return FailSqlite(rc);
    return Oid(id);
}

DbHandle DbOpen(std::u16string_view name) {
    if (!ValidName(name)) return Fail<DbHandle>(kErrorInvalidParameter);
    if (!store::Connection()) return Fail<DbHandle>(kErrorAccessDenied);
    // Handles of an earlier connection are of no use to anyone.
    std::erase_if(g_open,
                  [](const auto& entry) { return entry.second.generation != store::Generation(); });
    // Counted after the stale entries are gone, so handles lost to a reconnection do not use up
    // the limit.
    if (g_open.size() >= kMaxOpenHandles) return Fail<DbHandle>(kErrorNoMemory);

    store::Statement find("SELECT id FROM record_databases WHERE name = ?1");
    if (!find.Ok()) return Fail<DbHandle>(store::ErrorFromSqlite(find.PrepareResult()));
    find.Bind(1, name);
    int rc = find.Step();
    if (rc == SQLITE_DONE) return Fail<DbHandle>(kErrorNotFound);
    if (rc != SQLITE_ROW) return Fail<DbHandle>(store::ErrorFromSqlite(rc));
    DbHandle handle = g_nextHandle++;
    // The counter wraps from 4294967295 to 0, which is the failure answer, so that number is
    // skipped.
    if (handle == kNoDb) handle = g_nextHandle++;
    // The cursor starts with no current record, so a write before any seek adds a record.
    g_open[handle] = {find.Int(0), store::Generation()};
    return handle;
}

// An unknown or already closed handle is ignored and sets no error.
void DbClose(DbHandle db) {
    g_open.erase(db);
}

// Records are ordered by row id. index is written only on success.
uint32_t DbSeekRecord(DbHandle db, DbSeek how, uint32_t& index) {
    OpenDatabase* open = Lookup(db);
    if (!open) return Fail<uint32_t>(kErrorInvalidHandle);
    const char* sql = nullptr;
    switch (how) {
        case DbSeek::Beginning:
            sql = "SELECT id, 0 FROM records WHERE database_id = ?1 ORDER BY id LIMIT 1";
            break;
        case DbSeek::End:
            // An aggregate without GROUP BY gives a row even over no records; HAVING removes it,
            // so an empty database ends in kErrorNoMoreItems. With 3 records the index is 2.
            sql =
                "SELECT max(id), count(*) - 1 FROM records WHERE database_id = ?1 "
                "HAVING count(*) > 0";
            break;
        case DbSeek::Next:
            // Takes the smallest id above the current one, so gaps do no harm: after 5, with 2, 5
            // and 9 stored, comes 9. The index is the remembered one plus 1, not a fresh count.
            sql =
                "SELECT id, ?3 + 1 FROM records WHERE database_id = ?1 AND id > ?2 "
                "ORDER BY id LIMIT 1";
            break;
    }
    bool fromCurrent = how == DbSeek::Next;
    int64_t current = open->current;
    // Cleared before anything can fail and set again only at the end, which is how each failure
    // below leaves no current record. The old value is kept in a local for Next.
    open->current = 0;
    if (fromCurrent && current == 0) return Fail<uint32_t>(kErrorNoMoreItems);

    store::Statement seek(sql);
    if (!seek.Ok()) return FailSqlite(seek.PrepareResult());
    seek.Bind(1, open->databaseId);
    if (fromCurrent) {
        seek.Bind(2, current);
        seek.Bind(3, int64_t{open->index});
    }
    int rc = seek.Step();
    if (rc == SQLITE_DONE) return Fail<uint32_t>(kErrorNoMoreItems);
    if (rc != SQLITE_ROW) return FailSqlite(rc);
    open->current = seek.Int(0);
    open->index = Oid(seek.Int(1));
    index = open->index;
    return Oid(open->current);
}

// Empties out first, so a failed read never leaves an earlier record in it. A property that cannot
// be decoded does not fail the read; it keeps its place in the list with a flag.
bool DbReadRecord(DbHandle db, DbRecord& out) {
    out = DbRecord();
    OpenDatabase* open = Lookup(db);
    if (!open) return Fail<bool>(kErrorInvalidHandle);
    if (open->current == 0) return Fail<bool>(kErrorNoMoreItems);

    store::Statement read(
        "SELECT identifier, value FROM properties WHERE record_id = ?1 ORDER BY position");
    if (!read.Ok()) return Fail<bool>(store::ErrorFromSqlite(read.PrepareResult()));
    read.Bind(1, open->current);
    // For string, number, string this holds 0 and 2, and m_strings[1] belongs to property 2.
    // Pointers cannot be taken in the loop, because a growing m_strings moves its elements, and a
    // short string's characters move with it.
    std::vector<size_t> stringAt;  // property index of each kept string
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW) {
        DbPropVal prop;
        // An identifier that is not an integer becomes -1 and falls into the out-of-range case
        // below, which leaves propId at 0.
        int64_t id = read.IsInteger(0) ? read.Int(0) : -1;
        std::u16string text;
        if (id < 0 || id > UINT32_MAX) {
            prop.flags = kDbPropNotFound;
        } else {
            prop.propId = static_cast<uint32_t>(id);
            if (!Decode(read, prop.propId, prop, text)) {
                prop.val.raw = 0;
                prop.flags = kDbPropNotFound;
            } else if (DbTypeOf(prop.propId) == kDbString) {
                // Size in bytes with the terminator: "abc" gives 8. It saturates at 65535, so for
                // a very long string the terminator and not this field marks the end.
                prop.lenData = static_cast<uint16_t>(
                    std::min<size_t>((text.size() + 1) * sizeof(char16_t), UINT16_MAX));
                stringAt.push_back(out.m_props.size());
                out.m_strings.push_back(std::move(text));
            }
        }
        out.m_props.push_back(prop);
    }
    if (rc != SQLITE_DONE) {
        out = DbRecord();
        return Fail<bool>(store::ErrorFromSqlite(rc));
    }
    // Pointers are set once the strings no longer move.
    for (size_t i = 0; i < stringAt.size(); ++i)
        out.m_props[stringAt[i]].val.lpwstr = out.m_strings[i].c_str();
    return true;
}

// An added record does not become the current one, so several writes with no seek between them
// each add a record.
uint32_t DbWriteRecord(DbHandle db, std::span<const DbPropVal> props) {
    OpenDatabase* open = Lookup(db);
    if (!open) return Fail<uint32_t>(kErrorInvalidHandle);
    if (props.empty() || props.size() > kDbMaxProps ||
        !std::all_of(props.begin(), props.end(), ValidProp))
        return Fail<uint32_t>(kErrorInvalidParameter);

    // Rewriting a record with what it holds touches nothing, so it cannot fail (a full disk, a
    // read-only file) and the player is not told of a failure that lost nothing.
    if (open->current != 0 && HoldsAlready(open->current, props)) {
        // HoldsAlready looks only at property rows, so this confirms that the record itself still
        // exists in this database. If it does not, or the query fails, the ordinary write below
        // decides.
        store::Statement find("SELECT 1 FROM records WHERE id = ?1 AND database_id = ?2");
        if (find.Ok()) {
            find.Bind(1, open->current);
            find.Bind(2, open->databaseId);
            if (find.Step() == SQLITE_ROW) return Oid(open->current);
        }
    }
    store::Transaction transaction;
    if (transaction.BeginResult() != SQLITE_OK) return FailSqlite(transaction.BeginResult());
    // 0 means that a record must be added. It stays 0 when there is no current record and also
    // when the current one has since been deleted.
    int64_t recordId = 0;
    if (open->current != 0) {
        store::Statement find("SELECT id FROM records WHERE id = ?1 AND database_id = ?2");
        if (!find.Ok()) return FailSqlite(find.PrepareResult());
        find.Bind(1, open->current);
        find.Bind(2, open->databaseId);
        int rc = find.Step();
        if (rc == SQLITE_ROW)
            recordId = open->current;
        else if (rc != SQLITE_DONE)
            return FailSqlite(rc);
    }
    if (recordId != 0) {
        // The old properties all go first, since the new list may be shorter and its positions
        // start again at 0.
        store::Statement clear("DELETE FROM properties WHERE record_id = ?1");
        if (!clear.Ok()) return FailSqlite(clear.PrepareResult());
        clear.Bind(1, recordId);
        if (int rc = clear.Step(); rc != SQLITE_DONE) return FailSqlite(rc);
    }
    if (recordId == 0) {
        store::Statement add("INSERT INTO records (database_id) VALUES (?1) RETURNING id");
        if (!add.Ok()) return FailSqlite(add.PrepareResult());
        add.Bind(1, open->databaseId);
        int rc = add.Step();
        if (rc != SQLITE_ROW) return FailSqlite(rc);
        recordId = add.Int(0);
        if ((rc = add.Step()) != SQLITE_DONE) return FailSqlite(rc);
    }
    if (int rc = InsertProps(recordId, props); rc != SQLITE_OK) return FailSqlite(rc);
    if (int rc = transaction.Commit(); rc != SQLITE_OK) return FailSqlite(rc);
    return Oid(recordId);
}

uint32_t DbLastError() {
    return g_lastError;
}

}  // namespace platform
