/*
 * Turns the database into lines of text and back. SnapshotStore walks the tables that Tables lists
 * and writes each column through Value; RestoreStore splits each line at its spaces, checks the
 * table name against the same list and hands the words to Bind, the inverse of Value. A change to
 * one of that pair needs the same change in the other. Restoring runs in one transaction, so a
 * line that does not fit leaves none of the earlier ones behind.
 */
#include "platform/store_snapshot.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/demo_format.h"
#include "platform/sqlite_store.h"

namespace platform {

namespace {

// Every table of ours, oldest first; a name outside [a-z_] is none of ours.
bool Tables(sqlite3* db, std::vector<std::string>& names) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                           "LIKE 'sqlite%' ORDER BY rowid",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string name = text ? text : "";
        if (!name.empty() && std::all_of(name.begin(), name.end(),
                                         [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }))
            names.push_back(name);
    }
    sqlite3_finalize(stmt);
    // The loop also ends on an error, and then the list may be short; only SQLITE_DONE proves that
    // every name was read.
    return rc == SQLITE_DONE;
}

std::string Value(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return JoinDemoText("i", std::to_string(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT: {
            char text[64];
            // Hex floats are exact where decimal digits could round: 0.5 becomes r0x1p-1, which
            // strtod reads back to the same bits.
            std::snprintf(text, sizeof text, "r%a", sqlite3_column_double(stmt, column));
            return text;
        }
        case SQLITE_TEXT: {
            // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8
            // form just returned. Passing the length keeps zero bytes inside the text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return JoinDemoText(
                "t", EscapeDemoText(std::string_view(
                         text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))));
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, column));
            std::string out = "x";
            for (int i = 0; i < sqlite3_column_bytes(stmt, column); ++i) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
                out += hex;
            }
            return out;
        }
        default:
            return "n";
    }
}

// Binds one value as written by Value; false when it is not one.
bool Bind(sqlite3_stmt* stmt, int index, std::string_view value) {
    if (value.empty()) return false;
    // A copy, because strtoll and strtod need a terminating zero and the view points into the
    // middle of a longer line.
    const std::string rest(value.substr(1));
    char* end = nullptr;
    switch (value.front()) {
        case 'i': {
            if (rest.empty()) return false;
            const long long v = std::strtoll(rest.c_str(), &end, 10);
            // The number must reach the end of the word: i12 is taken, i12x is refused.
            return *end == '\0' && sqlite3_bind_int64(stmt, index, v) == SQLITE_OK;
        }
        case 'r': {
            if (rest.empty()) return false;
            const double v = std::strtod(rest.c_str(), &end);
            return *end == '\0' && sqlite3_bind_double(stmt, index, v) == SQLITE_OK;
        }
        case 't': {
            std::string text;
            return UnescapeDemoText(rest, text) &&
                   sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case 'x': {
            // Two digits make a byte, so an odd count is refused. A lone x passes and binds an
            // empty blob, not null, since data() of an empty string is not a null pointer.
            if (rest.size() % 2 != 0) return false;
            std::string bytes;
            for (size_t i = 0; i < rest.size(); i += 2) {
                const std::string pair = rest.substr(i, 2);
                const long b = std::strtol(pair.c_str(), &end, 16);
                // strtol would also accept a sign or a leading blank, as in +f, so the first
                // character must be a hex digit itself. A bad second one, as in 0g, stops the
                // parse early and shows in end.
                if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(pair[0])))
                    return false;
                bytes += static_cast<char>(b);
            }
            return sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case 'n':
            return rest.empty() && sqlite3_bind_null(stmt, index) == SQLITE_OK;
        default:
            return false;
    }
}

}  // namespace

bool SnapshotStore(std::vector<std::string>& rows, std::string& error) {
    rows.clear();
    sqlite3* db = store::Connection();
    if (!db) return true;  // the run starts from the defaults, as the replay will
    std::vector<std::string> tables;
    if (!Tables(db, tables)) {
        error = sqlite3_errmsg(db);
        return false;
    }
    for (const std::string& table : tables) {
        sqlite3_stmt* stmt = nullptr;
        // A table name cannot be a bound parameter, so it is put into the SQL; Tables lets through
        // only a to z and the underscore, so it cannot close the quotes. The rowid order makes
        // equal contents give equal lines.
        const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string row = table;
            // A row of table "a" holding 5 and null becomes "a i5 n".
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row += JoinDemoText(" ", Value(stmt, c));
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

bool RestoreStore(const std::vector<std::string>& rows, size_t& badRow, std::string& error) {
    badRow = 0;
    // With nothing to restore the store is not even opened.
    if (rows.empty()) return true;
    sqlite3* db = store::Connection();
    if (!db) {
        error = "the temporary data folder cannot be used";
        return false;
    }
    std::vector<std::string> names;
    if (!Tables(db, names)) {
        error = sqlite3_errmsg(db);
        return false;
    }
    const std::set<std::string> tables(names.begin(), names.end());
    // Declared before the loop, so each early return below rolls back the rows inserted so far.
    store::Transaction transaction;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Notes which row failed and answers false, so a caller can return it directly. Failures
        // outside the loop leave badRow at 0.
        auto fail = [&](const std::string& why) {
            badRow = i;
            error = why;
            return false;
        };
        std::vector<std::string_view> words;
        std::string_view rest = rows[i];
        // Splits at single spaces, so a space within a text value has to be escaped. Two spaces in
        // a row give an empty word, which Bind refuses; one at the very end of the line is
        // ignored.
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            words.push_back(rest.substr(0, space));
            if (space == std::string_view::npos) break;
            rest.remove_prefix(space + 1);
        }
        if (words.size() < 2 || !tables.count(std::string(words[0])))
            return fail("not a row of a table of the store");
        // The table's name is one of the store's own, never the file's text.
        const std::string& table = *tables.find(std::string(words[0]));
        std::string sql = "INSERT INTO \"" + table + "\" VALUES (";
        // One placeholder for each value: "a i5 n" gives VALUES (?, ?). A count that differs from
        // the table's columns already fails in the prepare below.
        for (size_t v = 1; v < words.size(); ++v) sql += v == 1 ? "?" : ", ?";
        sql += ")";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return fail(std::string("does not fit table ") + table + ": " + sqlite3_errmsg(db));
        bool bound = true;
        for (size_t v = 1; v < words.size() && bound; ++v)
            bound = Bind(stmt, static_cast<int>(v), words[v]);
        // SQLITE_MISUSE only fills the gap when no step ran; it is not reported, because bound is
        // tested before rc.
        const int rc = bound ? sqlite3_step(stmt) : SQLITE_MISUSE;
        // Finalised before either test, so no path out of the loop leaks the statement or keeps it
        // open during the rollback.
        sqlite3_finalize(stmt);
        if (!bound) return fail("a bad value");
        if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
    }
    if (transaction.Commit() != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

}  // namespace platform
