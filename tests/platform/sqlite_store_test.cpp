#include "platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/record_database.h"
#include "platform/registry.h"
#include "store_fixture.h"

using namespace platform;

namespace {

class SqliteStoreTest : public StoreTest {
  protected:
    void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The files set aside in the data directory.
    std::vector<std::filesystem::path> Aside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // The set-aside databases, without their logs.
    size_t AsideDatabases() const {
        auto files = Aside();
        return std::count_if(files.begin(), files.end(), [](const auto& path) {
            return path.string().find("-wal") == std::string::npos;
        });
    }

    bool UsesFreshStore() {
        RegKey key;
        bool created = false;
        return RegCreateKey(u"Quillmark\\Starbreak", key, created) == kErrorNone && created;
    }
};

TEST_F(SqliteStoreTest, CreatesThePrivateDataDirectoryOnFirstUse) {
    std::filesystem::path nested = Dir() / "a" / "b";
    SetDataDirectory(nested);
    EXPECT_FALSE(std::filesystem::exists(nested));
    ASSERT_NE(store::Connection(), nullptr);
    for (const auto& dir : {Dir(), Dir() / "a", nested}) {
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
    struct stat st {};
    ASSERT_EQ(stat((nested / store::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SqliteStoreTest, ADamagedFileIsSetAsideAndReplacedWithOneMessage) {
    const std::string garbage(5000, '\x5a');
    struct Case {
        const char* what;
        std::string content;
    };
    // A SQLite header over garbage pages, plain text, and a sound file by mistake.
    std::string badPages = std::string("SQLite format 3", 16) + std::string(4096 * 3, '\xff');
    badPages[16] = 0x10;  // page size 4096
    badPages[17] = 0x00;
    const Case cases[] = {{"text", "not a database at all"},
                          {"pages", badPages},
                          {"riff", "RIFF\x24\x08\0\0WAVEfmt " + garbage}};
    for (const Case& c : cases) {
        Restart();
        std::filesystem::remove_all(Dir());
        WriteFile(DbFile(), c.content);
        WriteFile(DbFile().string() + "-wal", "stale log");
        size_t boxesBefore = Boxes().size();

        EXPECT_TRUE(UsesFreshStore()) << c.what;
        ASSERT_EQ(Boxes().size(), boxesBefore + 1) << c.what;
        EXPECT_NE(Boxes().back().text.find("could not be read"), std::string::npos);
        auto aside = Aside();
        ASSERT_EQ(aside.size(), 2u) << c.what;  // the file and its log, both kept
        EXPECT_EQ(ReadFile(aside[0]), c.content) << c.what;
        EXPECT_EQ(ReadFile(aside[1]), "stale log") << c.what;

        // The new file works and keeps working after a restart, without another message.
        RegKey key;
        bool created;
        ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
        EXPECT_EQ(RegWriteNumber(key, u"SoundVol", 12), kErrorNone);
        Restart();
        EXPECT_FALSE(UsesFreshStore()) << c.what;
        EXPECT_EQ(Boxes().size(), boxesBefore + 1) << c.what;
    }
}

TEST_F(SqliteStoreTest, ASqliteFileOfAnotherShapeIsSetAside) {
    const char* shapes[] = {
        "DROP VIEW registry; DROP TABLE registry_values;"
        "CREATE TABLE registry_values (something_else TEXT)",
        // The right columns without the key the writes need.
        "DROP VIEW registry; DROP TABLE registry_values;"
        "CREATE TABLE registry_values (key_id, name, type, value)",
        "DROP INDEX records_by_database; DROP VIEW record_properties; DROP TABLE records;"
        "CREATE TABLE records (id INTEGER PRIMARY KEY)",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        Restart();
        std::filesystem::remove_all(Dir());
        ASSERT_NE(store::Connection(), nullptr);
        Restart();
        Exec(shape);
        EXPECT_TRUE(UsesFreshStore());
        EXPECT_EQ(AsideDatabases(), 1u);
    }
    EXPECT_EQ(Boxes().size(), std::size(shapes));
}

TEST_F(SqliteStoreTest, AnUnwritableDataDirectoryLeavesTheStoreClosedWithOneMessage) {
    // A plain file where a folder should be stops even root from writing there.
    WriteFile(Dir() / "blocker", "x");
    SetDataDirectory(Dir() / "blocker" / "starbreak");
    RegKey key = 123;
    bool created = true;
    EXPECT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorAccessDenied);
    EXPECT_EQ(key, kNoRegKey);
    EXPECT_EQ(DbCreate({}, u"HISCORESBK", 1), 0u);
    EXPECT_EQ(DbLastError(), kErrorAccessDenied);
    EXPECT_EQ(DbOpen(u"HISCORESBK"), kNoDb);
    EXPECT_EQ(DbLastError(), kErrorAccessDenied);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("cannot be saved"), std::string::npos);
    EXPECT_EQ(Boxes()[0].caption, "Starbreak");
}

TEST_F(SqliteStoreTest, AFileOfANewerFormatIsNotOverwritten) {
    ASSERT_NE(store::Connection(), nullptr);
    Restart();
    Exec("PRAGMA user_version = 99");
    EXPECT_TRUE(UsesFreshStore());
    EXPECT_EQ(AsideDatabases(), 1u);
}

// Files in the database's place that are not what they should be: each is named in the one
// message, nothing waits on a FIFO, and nothing is created through a dangling link.
TEST_F(SqliteStoreTest, FifosAndDanglingLinksInTheDatabasesPlaceAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    } cases[] = {
        {"fifo wal", [](const auto& db) { ::mkfifo((db.string() + "-wal").c_str(), 0600); },
         "(starbreak.sqlite-wal is not a regular file)"},
        {"fifo journal", [](const auto& db) { ::mkfifo((db.string() + "-journal").c_str(), 0600); },
         "(starbreak.sqlite-journal is not a regular file)"},
        {"fifo database", [](const auto& db) { ::mkfifo(db.c_str(), 0600); },
         "(starbreak.sqlite is not a regular file)"},
        {"dangling link",
         [](const auto& db) {
             std::filesystem::create_symlink(db.parent_path().parent_path() / "target", db);
         },
         "(starbreak.sqlite is a link to a missing file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        std::filesystem::remove_all(Dir());
        std::filesystem::remove(Dir().parent_path() / "target");
        std::filesystem::create_directories(Dir());
        c.make(DbFile());
        const size_t before = Boxes().size();
        // On a thread of its own: an open that blocks fails the test instead of hanging it.
        auto done = std::make_shared<std::promise<sqlite3*>>();
        auto opened = done->get_future();
        std::thread([done] { done->set_value(store::Connection()); }).detach();
        ASSERT_EQ(opened.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(opened.get(), nullptr);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_NE(Boxes().back().text.find(c.reason), std::string::npos) << Boxes().back().text;
        EXPECT_FALSE(std::filesystem::exists(Dir().parent_path() / "target"));
    }
}

// A damaged file is moved aside with its log; when the log cannot follow, the file goes back and
// the store stays closed, instead of a fresh file that would take the old log as its own.
TEST_F(SqliteStoreTest, ADamagedFileWhoseLogCannotBeMovedStaysInPlace) {
    WriteFile(DbFile(), "not a database at all");
    WriteFile(DbFile().string() + "-wal", "stale log");
    // Every name the log could be moved to in the next seconds is taken by a folder.
    for (int ahead = 0; ahead < 20; ++ahead) {
        char stamp[32];
        std::time_t when = std::time(nullptr) + ahead;
        std::tm tm{};
        localtime_r(&when, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        std::filesystem::create_directories(
            Dir() / (std::string(store::kFileName) + ".damaged-" + stamp + "-wal" + "/x"));
    }
    EXPECT_EQ(store::Connection(), nullptr);
    EXPECT_EQ(ReadFile(DbFile()), "not a database at all");
    EXPECT_EQ(ReadFile(DbFile().string() + "-wal"), "stale log");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("cannot be moved aside"), std::string::npos) << Boxes()[0].text;
}

// A file this user cannot write is read (the saved settings stand) and never written: no log
// or index is left beside it, and once it is writable again the next run uses it as before.
TEST_F(SqliteStoreTest, AReadOnlyFileIsReadAndLeftAsItIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    RegKey key;
    bool created;
    ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
    ASSERT_EQ(RegWriteNumber(key, u"SoundVol", 21), kErrorNone);
    Restart();
    ::chmod(DbFile().c_str(), 0400);
    uint32_t value = 0;
    ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
    EXPECT_EQ(RegReadNumber(key, u"SoundVol", value), kErrorNone);
    EXPECT_EQ(value, 21u);
    EXPECT_EQ(RegWriteNumber(key, u"SoundVol", 21), kErrorNone);  // unchanged: nothing to write
    EXPECT_NE(RegWriteNumber(key, u"SoundVol", 22), kErrorNone);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("(starbreak.sqlite is read-only)"), std::string::npos);
    Restart();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()), {}), 1);
    ::chmod(DbFile().c_str(), 0600);
    ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
    EXPECT_EQ(RegWriteNumber(key, u"SoundVol", 23), kErrorNone);
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
