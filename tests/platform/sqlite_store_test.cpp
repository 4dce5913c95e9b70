#include "platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
