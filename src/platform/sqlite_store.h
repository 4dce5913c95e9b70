// The one SQLite database behind the registry and record-database layers. Opened on first use;
// a damaged file is set aside and replaced, an unusable data directory leaves the store closed
// for the rest of the run. Either way the player is told once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Error codes as the handheld's system numbered them; the game's messages key on these.
enum StoreError : uint32_t {
    kErrorNone = 0,
    kErrorNotFound = 2,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNoMemory = 8,
    kErrorInvalidData = 13,
    kErrorGeneral = 31,
    kErrorAlreadyExists = 52,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorBusy = 170,
    kErrorIoDevice = 1117,
    kErrorFileCorrupt = 1392,
};

// Closes the database (the next call opens it again); the data directory may change between.
void CloseStore();

namespace store {

constexpr const char* kFileName = "starbreak.sqlite";

// The open connection, or null when the store cannot be used in this run.
sqlite3* Connection();
// Changes whenever the connection is opened anew, so handles of an earlier one go stale.
uint64_t Generation();
uint32_t ErrorFromSqlite(int rc);

// A prepared statement, finalised when it goes out of scope so no read stays open. Text is
// always bound as data, never spliced into the SQL.
class Statement {
  public:
    explicit Statement(std::string_view sql);  // Ok() is false when it cannot be prepared
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    int PrepareResult() const { return m_prepareRc; }
    void Bind(int index, int64_t value);
    void Bind(int index, std::u16string_view text);
    int Step();    // SQLITE_ROW, SQLITE_DONE or an error
    void Reset();  // ready to run again with new bindings
    int64_t Int(int column) const;
    bool IsInteger(int column) const;
    bool IsText(int column) const;
    std::u16string Text(int column) const;

  private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepareRc = 0;
};

// A save groups every write made until EndSave into one transaction, begun by its first write
// (the writes' own become savepoints in it), so a failed write or a killed process leaves the whole
// old save or the whole new one. Saves nest; the outermost ends the transaction. EndSave(true)
// answers the commit's result; a save in which a write failed is rolled back and answers
// SQLITE_ABORT.
void BeginSave();
int EndSave(bool commit);
// Nothing can be saved in this run (the store is closed, read-only, or a commit met a full disk),
// and the player has been told once.
bool SavingRefused();

// One write transaction, or a savepoint inside a save; rolled back unless Commit succeeded.
class Transaction {
  public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int BeginResult() const { return m_beginRc; }
    int Commit();

  private:
    int m_beginRc;
    bool m_open;
    bool m_savepoint = false;
};

}  // namespace store
}  // namespace platform
