#include "platform/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>

#include "platform/data_directory.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace platform {
namespace store {
namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kCaption = "Starbreak";

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS registry_keys (
    id   INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS registry_values (
    key_id INTEGER NOT NULL REFERENCES registry_keys(id) ON DELETE CASCADE,
    name   TEXT NOT NULL COLLATE NOCASE,
    type   TEXT NOT NULL CHECK (type IN ('number', 'string')),
    value  NOT NULL,
    PRIMARY KEY (key_id, name)
);
CREATE TABLE IF NOT EXISTS record_databases (
    id      INTEGER PRIMARY KEY,
    name    TEXT NOT NULL UNIQUE COLLATE NOCASE,
    type_id INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS records (
    id          INTEGER PRIMARY KEY,
    database_id INTEGER NOT NULL REFERENCES record_databases(id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS records_by_database ON records(database_id, id);
CREATE TABLE IF NOT EXISTS properties (
    record_id  INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE,
    position   INTEGER NOT NULL,
    identifier INTEGER NOT NULL,
    value,
    PRIMARY KEY (record_id, position)
);
CREATE VIEW IF NOT EXISTS registry AS
    SELECT k.path, v.name, v.type, v.value
    FROM registry_values v JOIN registry_keys k ON k.id = v.key_id
    ORDER BY k.path, v.name;
CREATE VIEW IF NOT EXISTS record_properties AS
    WITH numbered AS (
        SELECT id, database_id,
               row_number() OVER (PARTITION BY database_id ORDER BY id) - 1 AS record
        FROM records)
    SELECT d.name AS database, n.record, p.position, p.identifier >> 16 AS number,
           p.identifier & 65535 AS type, p.value
    FROM properties p
    JOIN numbered n ON n.id = p.record_id
    JOIN record_databases d ON d.id = n.database_id
    ORDER BY d.name, n.record, p.position;
)sql";

// Rows an outside tool left without their parent (deleted with foreign keys off): their ids would
// be handed out again and every write to them would fail on the old rows' keys.
constexpr const char* kRepair = R"sql(
DELETE FROM registry_values WHERE key_id NOT IN (SELECT id FROM registry_keys);
DELETE FROM records WHERE database_id NOT IN (SELECT id FROM record_databases);
DELETE FROM properties WHERE record_id NOT IN (SELECT id FROM records);
)sql";

// Statements the layers run; preparing them at open tells a file of another shape from ours.
constexpr const char* kShapeProbes[] = {
    "SELECT id, path FROM registry_keys LIMIT 0",
    "SELECT key_id, name, type, value FROM registry_values LIMIT 0",
    // Only prepared, never run: it needs the (key, name) key the registry's writes rely on.
    "INSERT INTO registry_values VALUES (0, '', 'number', 0) ON CONFLICT (key_id, name) DO NOTHING",
    "SELECT id, name, type_id FROM record_databases LIMIT 0",
    "SELECT id, database_id FROM records LIMIT 0",
    "SELECT record_id, position, identifier, value FROM properties LIMIT 0",
};

enum class OpenResult { Ok, Damaged, Unusable };

struct State {
    sqlite3* db = nullptr;
    bool unusable = false;  // already told the player; stays closed until CloseStore
    // Open for reading only (a read-only file, a full disk): what every write answers.
    int readOnlyCode = SQLITE_OK;
    uint64_t generation = 0;
    // The save in progress (BeginSave … EndSave).
    int saveDepth = 0;
    bool saveBegun = false;  // a write in it has begun its transaction
    bool saveOpen = false;   // that transaction is open
    int saveBeginRc = SQLITE_OK;
    bool saveFailed = false;  // a write in it was rolled back
};

// Constant-initialised, so closing at exit never meets a destroyed state.
State g_state;

State& GetState() {
    return g_state;
}

struct ClosesAtExit {
    ~ClosesAtExit() { CloseStore(); }
} g_closesAtExit;

bool IsDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Creates every missing folder of the path with mode 0700, as the XDG base directories ask.
bool MakeDirectories(const std::filesystem::path& dir, std::string& why) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        struct stat st {};
        if (stat(partial.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                why = Escaped(partial.string()) + " is not a folder";
                return false;
            }
            continue;
        }
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool IsDiskFull(sqlite3* db, int rc) {
    const int error = db ? sqlite3_system_errno(db) : 0;
    return (rc & 0xFF) == SQLITE_FULL || error == ENOSPC || error == EDQUOT;
}

bool IsReadOnly(sqlite3* db, int rc) {
    return (rc & 0xFF) == SQLITE_READONLY || (db && sqlite3_system_errno(db) == EROFS);
}

// SQLite refuses a database whose journal's full path (links resolved) would pass its VFS's
// limit, with nothing better than "unable to open database file".
bool FitsPathLimit(const std::filesystem::path& file, std::string& why) {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return true;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(file, ec);
    if (ec) full = std::filesystem::absolute(file, ec);
    const size_t length = full.string().size() + std::strlen("-journal");
    if (length <= static_cast<size_t>(vfs->mxPathname)) return true;
    why = "the path of " + file.filename().string() + "-journal would be " +
          std::to_string(length) + " bytes, over SQLite's limit of " +
          std::to_string(vfs->mxPathname);
    return false;
}

OpenResult OpenFile(const std::filesystem::path& file, sqlite3*& out, std::string& why,
                    bool& diskFull) {
    diskFull = false;
    // Created private before SQLite sees it; its logs then take the same mode. Never through a
    // link: the checks before have made sure a link here leads to a file.
    if (int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) close(fd);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenResult result) {
        diskFull = IsDiskFull(db, rc);
        // The connection's own message, unless a later statement (a rollback) cleared it.
        why = diskFull                                 ? "the disk is full"
              : db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db)
              : rc != SQLITE_OK && rc != SQLITE_ROW    ? sqlite3_errstr(rc)
                                                       : "not a database of this game";
        sqlite3_close_v2(db);
        return result;
    };
    auto classify = [&](int code) {
        rc = code;
        return fail(IsDamage(code) ? OpenResult::Damaged : OpenResult::Unusable);
    };
    if (rc != SQLITE_OK) return classify(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // The file may have been edited by hand: nothing in it may run code or rewrite the schema.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);

    // Until the file proves sound, closing must leave it and its log exactly as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    rc = sqlite3_step(check);
    bool healthy =
        rc == SQLITE_ROW &&
        std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    if (!healthy) return rc == SQLITE_ROW ? fail(OpenResult::Damaged) : classify(rc);

    sqlite3_stmt* version = nullptr;
    int stored = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        stored = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    if (stored != 0 && stored != kSchemaVersion) return fail(OpenResult::Damaged);

    // Write-ahead logging keeps every commit atomic when the process dies; NORMAL sync is enough
    // for that and spares the disk a flush per value.
    if ((rc = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return classify(rc);
    if ((rc = Exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON")) != SQLITE_OK)
        return classify(rc);

    // Always a real write, so a folder we can read but not write is found now, not at exit.
    std::string schema = std::string("BEGIN IMMEDIATE;") + kSchema + kRepair +
                         "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    rc = Exec(db, schema.c_str());
    if (rc != SQLITE_OK) {
        // A failed COMMIT may already have rolled back; only an open transaction is ended.
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        // A full disk still lets the old values be read; the writes then report it. A plain
        // error means tables of the same names but another shape.
        if (rc == SQLITE_ERROR) return fail(OpenResult::Damaged);
        if ((rc & 0xFF) != SQLITE_FULL) return classify(rc);
    }
    for (const char* probe : kShapeProbes) {
        sqlite3_stmt* stmt = nullptr;
        int prc = sqlite3_prepare_v2(db, probe, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (prc != SQLITE_OK)
            return (rc & 0xFF) == SQLITE_FULL ? classify(rc) : fail(OpenResult::Damaged);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out = db;
    return OpenResult::Ok;
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path aside = file.string() + ".damaged-" + stamp;
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    return aside;
}

// Keeps the damaged file (the player may want it back) with its logs, which must not be
// replayed into the new database.
bool SetAside(const std::filesystem::path& file, std::filesystem::path& aside) {
    aside = AsideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return false;
    for (const char* log : {"-wal", "-journal"}) {
        std::filesystem::path from = file.string() + log;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, aside.string() + log, ec);
        if (ec) {
            // A log left in place would be replayed into the new file: put everything back.
            std::error_code ignored;
            if (std::string_view(log) == "-journal")
                std::filesystem::rename(aside.string() + "-wal", file.string() + "-wal", ignored);
            std::filesystem::rename(aside, file, ignored);
            return false;
        }
    }
    std::filesystem::remove(file.string() + "-shm", ec);
    return true;
}

// What must hold before SQLite opens anything: the database, if there, is a file (a link to one
// is fine, a dangling link would have its target created); its logs, if there, are files (a
// FIFO would block the open for ever). readOnly: the file is there but cannot be written.
bool CheckFiles(const std::filesystem::path& file, bool& readOnly, std::string& why) {
    readOnly = false;
    const std::string name = file.filename().string();
    struct stat st {};
    if (lstat(file.c_str(), &st) == 0) {
        struct stat target {};
        if (S_ISLNK(st.st_mode) && stat(file.c_str(), &target) != 0) {
            why = name + " is a link to a missing file";
            return false;
        }
        if (stat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
            why = name + " is not a regular file";
            return false;
        }
        readOnly = access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
    }
    for (const char* log : {"-wal", "-journal", "-shm"}) {
        const std::string path = file.string() + log;
        struct stat target {};
        if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
            why = name + log + " is not a regular file";
            return false;
        }
    }
    // A wal index this user cannot write (left by a run on a read-only file) is only a cache of
    // the log; without removing it every later open fails.
    const std::string shm = file.string() + "-shm";
    if (!readOnly && access(shm.c_str(), F_OK) == 0 && access(shm.c_str(), W_OK) != 0)
        unlink(shm.c_str());
    return true;
}

// The saved state, read without locks, logs or an index beside it, so nothing is written. Only
// when there is no log with commits the main file does not hold yet.
bool OpenForReading(const std::filesystem::path& file, sqlite3*& out) {
    struct stat st {};
    if (stat((file.string() + "-wal").c_str(), &st) == 0 && st.st_size > 0) return false;
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    bool sound = true;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK ||
        sqlite3_step(stmt) != SQLITE_ROW ||
        std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") != 0)
        sound = false;
    sqlite3_finalize(stmt);
    for (const char* probe : kShapeProbes) {
        if (!sound) break;
        sound = sqlite3_prepare_v2(db, probe, -1, &stmt, nullptr) == SQLITE_OK;
        sqlite3_finalize(stmt);
    }
    if (!sound) {
        sqlite3_close_v2(db);
        return false;
    }
    out = db;
    return true;
}

void RemoveWithLogs(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-journal", "-shm"})
        std::filesystem::remove(file.string() + suffix, ec);
}

void Unusable(const std::filesystem::path& dir, const std::string& why) {
    GetState().unusable = true;
    MessageBox("Settings and high scores cannot be saved in\n" + Escaped(dir.string()) + "\n(" +
                   why + ").\nThe game starts with the default settings and saves nothing.",
               kCaption);
}

// A commit that failed because nothing can be written now (a full disk, a read-only file or file
// system): the player is told once, and every later write answers the same without trying.
void StopSavingOn(int rc) {
    State& state = GetState();
    if (state.readOnlyCode != SQLITE_OK) return;
    const bool full = IsDiskFull(state.db, rc);
    if (!full && !IsReadOnly(state.db, rc)) return;
    state.readOnlyCode = full ? SQLITE_FULL : SQLITE_READONLY;
    MessageBox("Settings and high scores cannot be saved in\n" + Escaped(DataDirectory().string()) +
                   "\n(" + (full ? "the disk is full" : std::string(kFileName) + " is read-only") +
                   ").\nNothing more is saved in this run.",
               kCaption);
}

}  // namespace

sqlite3* Connection() {
    State& state = GetState();
    if (state.db || state.unusable) return state.db;

    std::filesystem::path dir = DataDirectory();
    std::string why;
    if (!MakeDirectories(dir, why)) {
        Unusable(dir, why);
        return nullptr;
    }
    std::filesystem::path file = dir / kFileName;
    bool readOnly = false;
    if (!FitsPathLimit(file, why) || !CheckFiles(file, readOnly, why)) {
        Unusable(dir, why);
        return nullptr;
    }
    const bool existed = std::filesystem::exists(file);
    bool hadLog[2] = {std::filesystem::exists(file.string() + "-wal"),
                      std::filesystem::exists(file.string() + "-shm")};
    sqlite3* db = nullptr;
    bool diskFull = false;
    OpenResult result = OpenResult::Unusable;
    if (!readOnly) result = OpenFile(file, db, why, diskFull);
    if (result == OpenResult::Damaged) {
        std::filesystem::path aside;
        if (!SetAside(file, aside)) {
            Unusable(dir, "the damaged " + file.filename().string() + " cannot be moved aside");
            return nullptr;
        }
        result = OpenFile(file, db, why, diskFull);
        if (result == OpenResult::Ok)
            MessageBox(
                "The saved settings and high scores could not be read. The file was kept "
                "as\n" +
                    Escaped(aside.string()) + "\nand the game starts with the default settings.",
                kCaption);
    }
    if (result != OpenResult::Ok && existed && (readOnly || diskFull)) {
        // What was saved can still be read, though nothing can be saved now.
        if (readOnly) why = file.filename().string() + " is read-only";
        // The failed open may have begun an empty log and its index: not left behind.
        std::error_code ec;
        if (!hadLog[0] && std::filesystem::file_size(file.string() + "-wal", ec) == 0 && !ec)
            std::filesystem::remove(file.string() + "-wal", ec);
        if (!hadLog[1]) std::filesystem::remove(file.string() + "-shm", ec);
        if (OpenForReading(file, db)) {
            state.db = db;
            state.readOnlyCode = diskFull ? SQLITE_FULL : SQLITE_READONLY;
            ++state.generation;
            MessageBox("Settings and high scores cannot be saved in\n" + Escaped(dir.string()) +
                           "\n(" + why +
                           ").\nThe game starts with the saved settings and saves nothing.",
                       kCaption);
            return db;
        }
    }
    if (result != OpenResult::Ok) {
        // A file this run made and could not use is not left behind to grow at every start.
        if (!existed) RemoveWithLogs(file);
        Unusable(dir, why);
        return nullptr;
    }
    state.db = db;
    ++state.generation;
    return db;
}

uint64_t Generation() {
    return GetState().generation;
}

uint32_t ErrorFromSqlite(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return kErrorNone;
        case SQLITE_FULL:
            return kErrorDiskFull;
        case SQLITE_NOMEM:
            return kErrorNoMemory;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kErrorBusy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return kErrorFileCorrupt;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return kErrorAccessDenied;
        case SQLITE_IOERR:
            return kErrorIoDevice;
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
            return kErrorInvalidParameter;
        default:
            return kErrorGeneral;
    }
}

Statement::Statement(std::string_view sql) {
    sqlite3* db = Connection();
    if (!db) {
        m_prepareRc = SQLITE_CANTOPEN;
        return;
    }
    m_prepareRc =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (m_prepareRc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::Bind(int index, std::u16string_view text) {
    // An empty view may have no data pointer, which would bind NULL instead of "".
    sqlite3_bind_text64(m_stmt, index,
                        reinterpret_cast<const char*>(text.empty() ? u"" : text.data()),
                        text.size() * sizeof(char16_t), SQLITE_TRANSIENT, SQLITE_UTF16);
}

int Statement::Step() {
    return sqlite3_step(m_stmt);
}

void Statement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::IsInteger(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

bool Statement::IsText(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

std::u16string Statement::Text(int column) const {
    const void* text = sqlite3_column_text16(m_stmt, column);
    if (!text) return {};
    size_t bytes = static_cast<size_t>(sqlite3_column_bytes16(m_stmt, column));
    return std::u16string(static_cast<const char16_t*>(text), bytes / 2);
}

void BeginSave() {
    State& state = GetState();
    if (state.saveDepth++ > 0) return;
    state.saveBegun = state.saveOpen = state.saveFailed = false;
    state.saveBeginRc = SQLITE_OK;
}

int EndSave(bool commit) {
    State& state = GetState();
    if (state.saveDepth == 0) return SQLITE_MISUSE;
    if (--state.saveDepth > 0) {
        if (!commit) state.saveFailed = true;
        return SQLITE_OK;
    }
    if (!state.saveOpen) return commit ? state.saveBeginRc : SQLITE_OK;
    state.saveOpen = false;
    sqlite3* db = state.db;
    // SQLite itself may have ended the transaction after a failed write (a full disk, I/O).
    const bool alive = db && !sqlite3_get_autocommit(db);
    if (!commit || state.saveFailed || !alive) {
        if (alive) Exec(db, "ROLLBACK");
        return commit ? SQLITE_ABORT : SQLITE_OK;
    }
    int rc = Exec(db, "COMMIT");
    if (rc == SQLITE_OK) {
        SavedToDataDirectory();
    } else {
        StopSavingOn(rc);
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    }
    return rc;
}

bool SavingRefused() {
    State& state = GetState();
    Connection();
    return state.unusable || state.readOnlyCode != SQLITE_OK;
}

Transaction::Transaction() : m_beginRc(SQLITE_CANTOPEN), m_open(false) {
    State& state = GetState();
    if (state.saveDepth > 0) {
        // The save's transaction begins with its first write, so a save that changes nothing
        // touches nothing (and cannot fail on a full disk or a read-only file).
        if (!state.saveBegun) {
            state.saveBegun = true;
            sqlite3* db = Connection();
            state.saveBeginRc = !db                               ? SQLITE_CANTOPEN
                                : state.readOnlyCode != SQLITE_OK ? state.readOnlyCode
                                                                  : Exec(db, "BEGIN IMMEDIATE");
            state.saveOpen = state.saveBeginRc == SQLITE_OK;
        }
        // Inside a save a write never commits on its own: if the save's transaction is gone,
        // the write fails rather than land alone.
        if (!state.saveOpen || !state.db || sqlite3_get_autocommit(state.db)) {
            m_beginRc = state.saveOpen ? SQLITE_ABORT : state.saveBeginRc;
            state.saveFailed = true;
            return;
        }
        m_beginRc = Exec(state.db, "SAVEPOINT write");
        m_open = m_savepoint = m_beginRc == SQLITE_OK;
        if (!m_open) state.saveFailed = true;
        return;
    }
    if (sqlite3* db = Connection()) {
        if (state.readOnlyCode != SQLITE_OK) {
            m_beginRc = state.readOnlyCode;
            return;
        }
        m_beginRc = Exec(db, "BEGIN IMMEDIATE");
        m_open = m_beginRc == SQLITE_OK;
    }
}

Transaction::~Transaction() {
    if (!m_open) return;
    State& state = GetState();
    if (!m_savepoint) {
        Exec(state.db, "ROLLBACK");
        return;
    }
    state.saveFailed = true;
    if (!sqlite3_get_autocommit(state.db)) Exec(state.db, "ROLLBACK TO write; RELEASE write");
}

int Transaction::Commit() {
    if (!m_open) return m_beginRc;
    int rc = Exec(GetState().db, m_savepoint ? "RELEASE write" : "COMMIT");
    // A failed commit leaves the transaction open; the destructor rolls it back.
    if (rc == SQLITE_OK) {
        m_open = false;
        // A savepoint is part of a save, which is told when its own transaction commits.
        if (!m_savepoint) SavedToDataDirectory();
    }
    if (rc != SQLITE_OK && !m_savepoint) StopSavingOn(rc);
    return rc;
}

}  // namespace store

void CloseStore() {
    store::State& state = store::GetState();
    if (state.db) sqlite3_close_v2(state.db);
    state.db = nullptr;
    state.unusable = false;
    state.readOnlyCode = SQLITE_OK;
    state.saveDepth = 0;
    state.saveOpen = false;
}

}  // namespace platform
