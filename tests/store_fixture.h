// Each test gets a data directory of its own, a headless backend that records message boxes,
// and a second plain SQLite connection to look at (or spoil) what the program stored.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_directory.h"
#include "platform/headless/headless_backend.h"
#include "platform/sqlite_store.h"
#include "test_support.h"

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::CloseStore();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = TestTempRoot() / "stores" / name;
        std::filesystem::remove_all(m_dir);
        platform::SetDataDirectory(m_dir);
        m_backend.messageBoxesToStderr = false;
        platform::SetBackend(&m_backend);
    }

    void TearDown() override {
        platform::CloseStore();
        platform::SetDataDirectory({});
        platform::SetBackend(nullptr);
    }

    // What a new run of the program would find: the connection is opened afresh.
    static void Restart() { platform::CloseStore(); }

    const std::filesystem::path& Dir() const { return m_dir; }
    std::filesystem::path DbFile() const { return m_dir / platform::store::kFileName; }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_backend.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    const std::vector<platform::HeadlessBackend::Box>& Boxes() const {
        return m_backend.MessageBoxes();
    }

    // Rows of a query on the stored file, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> Query(const std::string& sql) const {
        std::vector<std::vector<std::string>> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(DbFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    // Runs statements on the stored file as someone editing it by hand would.
    void Exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(DbFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    platform::HeadlessBackend m_backend;

  private:
    std::filesystem::path m_dir;
};
