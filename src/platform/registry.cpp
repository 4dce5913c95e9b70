/*
 * Stores typed values under key paths in SQLite and gives callers numeric handles to the keys.
 * RegCreateKey finds or adds a path and maps a new handle to its row id and the connection
 * generation; reads go through Find and writes through Write, which both resolve the handle with
 * Lookup first. Each call returns its error code directly. Numbers and strings share one table,
 * told apart by a type column that reads check.
 */
#include "platform/registry.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace platform {
namespace {

// In UTF-16 units, for key paths and value names alike.
constexpr size_t kMaxNameLength = 255;

struct OpenKey {
    int64_t id;
    uint64_t generation;
};

std::map<RegKey, OpenKey> g_keys;
RegKey g_nextKey = 1;

// False also when there is no connection, so callers then answer kErrorInvalidHandle. id is set
// only on success.
bool Lookup(RegKey key, int64_t& id) {
    auto it = g_keys.find(key);
    // Connecting first, since a reopened connection has a new generation.
    if (!store::Connection() || it == g_keys.end() || it->second.generation != store::Generation())
        return false;
    id = it->second.id;
    return true;
}

// Finds the value; on success the statement stands on its row (type, value).
uint32_t Find(RegKey key, std::u16string_view name, store::Statement& stmt) {
    int64_t id;
    if (!Lookup(key, id)) return kErrorInvalidHandle;
    if (!stmt.Ok()) return store::ErrorFromSqlite(stmt.PrepareResult());
    stmt.Bind(1, id);
    stmt.Bind(2, name);
    int rc = stmt.Step();
    if (rc == SQLITE_DONE) return kErrorNotFound;
    return rc == SQLITE_ROW ? kErrorNone : store::ErrorFromSqlite(rc);
}

constexpr const char* kSelectValue =
    "SELECT type, value FROM registry_values WHERE key_id = ?1 AND name = ?2";

// Leaves text untouched on failure. Both the type column and SQLite's own storage type must say
// string.
uint32_t FindString(RegKey key, std::u16string_view name, std::u16string& text) {
    store::Statement stmt(kSelectValue);
    uint32_t error = Find(key, name, stmt);
    if (error != kErrorNone) return error;
    if (stmt.Text(0) != u"string" || !stmt.IsText(1)) return kErrorInvalidData;
    text = stmt.Text(1);
    return kErrorNone;
}

// Shared by both writers. bindValue must fill placeholder 4; it is called once for the comparison
// and once for the write, so it must give the same value twice.
uint32_t Write(RegKey key, std::u16string_view name, std::u16string_view type,
               const auto& bindValue) {
    int64_t id;
    if (!Lookup(key, id)) return kErrorInvalidHandle;
    if (name.size() > kMaxNameLength) return kErrorInvalidParameter;
    // The value as it stands needs no write, which could fail (a full disk, a read-only file).
    store::Statement same(
        "SELECT 1 FROM registry_values WHERE key_id = ?1 AND name = ?2 AND type = ?3 AND "
        "value IS ?4");
    // If the comparison cannot be prepared or finds no match, the write below goes ahead and
    // reports any error itself.
    if (same.Ok()) {
        same.Bind(1, id);
        same.Bind(2, name);
        same.Bind(3, type);
        bindValue(same);
        if (same.Step() == SQLITE_ROW) return kErrorNone;
    }
    store::Transaction transaction;
    if (transaction.BeginResult() != SQLITE_OK)
        return store::ErrorFromSqlite(transaction.BeginResult());
    store::Statement stmt(
        "INSERT INTO registry_values (key_id, name, type, value) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (key_id, name) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (!stmt.Ok()) return store::ErrorFromSqlite(stmt.PrepareResult());
    // Writing over an existing name replaces type and value together, so a number can become a
    // string.
    stmt.Bind(1, id);
    stmt.Bind(2, name);
    stmt.Bind(3, type);
    bindValue(stmt);
    int rc = stmt.Step();
    if (rc != SQLITE_DONE) return store::ErrorFromSqlite(rc);
    return store::ErrorFromSqlite(transaction.Commit());
}

}  // namespace

// Opens the key if the path exists and adds it otherwise. Until it succeeds, key is kNoRegKey and
// created is false.
uint32_t RegCreateKey(std::u16string_view path, RegKey& key, bool& created) {
    key = kNoRegKey;
    created = false;
    if (path.empty() || path.size() > kMaxNameLength) return kErrorInvalidParameter;
    if (!store::Connection()) return kErrorAccessDenied;

    int64_t id = 0;
    {
        store::Statement find("SELECT id FROM registry_keys WHERE path = ?1");
        if (!find.Ok()) return store::ErrorFromSqlite(find.PrepareResult());
        find.Bind(1, path);
        int rc = find.Step();
        if (rc == SQLITE_ROW)
            id = find.Int(0);
        else if (rc != SQLITE_DONE)
            return store::ErrorFromSqlite(rc);
    }
    // 0 means that the path was not found.
    if (id == 0) {
        store::Transaction transaction;
        if (transaction.BeginResult() != SQLITE_OK)
            return store::ErrorFromSqlite(transaction.BeginResult());
        store::Statement insert("INSERT INTO registry_keys (path) VALUES (?1) RETURNING id");
        if (!insert.Ok()) return store::ErrorFromSqlite(insert.PrepareResult());
        insert.Bind(1, path);
        int rc = insert.Step();
        if (rc != SQLITE_ROW) return store::ErrorFromSqlite(rc);
        id = insert.Int(0);
        // The insert has to run to its end before the commit, as RETURNING yields its row while
        // the statement is still active.
        rc = insert.Step();
        if (rc != SQLITE_DONE) return store::ErrorFromSqlite(rc);
        if ((rc = transaction.Commit()) != SQLITE_OK) return store::ErrorFromSqlite(rc);
        created = true;
    }
    // Opening one path twice gives two handles on the same row, each closed on its own.
    key = g_nextKey++;
    g_keys[key] = {id, store::Generation()};
    return kErrorNone;
}

// Forgets only the handle; the stored key and its values remain.
void RegCloseKey(RegKey key) {
    g_keys.erase(key);
}

uint32_t RegReadNumber(RegKey key, std::u16string_view name, uint32_t& value) {
    store::Statement stmt(kSelectValue);
    uint32_t error = Find(key, name, stmt);
    if (error != kErrorNone) return error;
    if (stmt.Text(0) != u"number" || !stmt.IsInteger(1)) return kErrorInvalidData;
    int64_t stored = stmt.Int(1);
    // Refuses what 32 bits cannot hold, such as -1 or 4294967296, instead of cutting it; value is
    // then left alone.
    if (stored < 0 || stored > UINT32_MAX) return kErrorInvalidData;
    value = static_cast<uint32_t>(stored);
    return kErrorNone;
}

uint32_t RegReadStringSize(RegKey key, std::u16string_view name, uint32_t& bytes) {
    std::u16string text;
    uint32_t error = FindString(key, name, text);
    if (error != kErrorNone) return error;
    // Keeps the sum below within 32 bits: the longest accepted text, 2147483646 units, gives
    // 4294967294 bytes.
    if (text.size() >= UINT32_MAX / 2) return kErrorInvalidData;
    // Bytes including the terminator: "abc" gives 8, which is a buffer of 4 units for
    // RegReadString.
    bytes = static_cast<uint32_t>(2 * (text.size() + 1));
    return kErrorNone;
}

// The buffer is measured in units, not bytes. Text that does not fit is cut and still answers
// kErrorNone: "hello" into 4 units gives "hel" and the terminator.
uint32_t RegReadString(RegKey key, std::u16string_view name, std::span<char16_t> buffer) {
    if (buffer.empty()) return kErrorInvalidParameter;
    std::u16string text;
    uint32_t error = FindString(key, name, text);
    if (error != kErrorNone) return error;
    size_t length = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), length, buffer.begin());
    buffer[length] = 0;
    return kErrorNone;
}

// Bound as a 64-bit integer, so values above 2147483647 stay positive and pass the range check
// when read back.
uint32_t RegWriteNumber(RegKey key, std::u16string_view name, uint32_t value) {
    return Write(key, name, u"number",
                 [value](store::Statement& stmt) { stmt.Bind(4, int64_t{value}); });
}

uint32_t RegWriteString(RegKey key, std::u16string_view name, std::u16string_view value) {
    return Write(key, name, u"string", [value](store::Statement& stmt) { stmt.Bind(4, value); });
}

}  // namespace platform
