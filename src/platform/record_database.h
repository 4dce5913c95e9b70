// The handheld's object-store record databases: named databases of records, each a list of
// typed properties. Kept in the program's SQLite database. A failing call answers 0 (or false)
// and leaves its reason in DbLastError (platform::StoreError).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite_store.h"

namespace platform {

enum DbPropType : uint16_t { kDbInt32 = 3, kDbBool = 11, kDbString = 31 };

// A property identifier carries its number in the high word and its type in the low word.
constexpr uint32_t DbPropId(uint16_t number, uint16_t type) {
    return uint32_t{number} << 16 | type;
}
constexpr uint16_t DbTypeOf(uint32_t propId) {
    return static_cast<uint16_t>(propId & 0xFFFF);
}

// Set on a read property whose stored value cannot be given as its type; its value is zero.
constexpr uint16_t kDbPropNotFound = 0x0400;

struct DbPropVal {
    uint32_t propId = 0;
    uint16_t lenData = 0;
    uint16_t flags = 0;
    union Value {
        int32_t iVal;
        uint16_t boolVal;
        const char16_t* lpwstr;  // terminated
        uint64_t raw;
    } val{.raw = 0};
};
static_assert(sizeof(DbPropVal) == 16);

// The properties of one record as read, in stored order; strings live as long as it does.
class DbRecord {
  public:
    DbRecord() = default;
    DbRecord(DbRecord&&) = default;
    DbRecord& operator=(DbRecord&&) = default;
    DbRecord(const DbRecord&) = delete;
    DbRecord& operator=(const DbRecord&) = delete;

    std::span<const DbPropVal> Props() const { return m_props; }

  private:
    friend bool DbReadRecord(uint32_t, DbRecord&);
    std::vector<DbPropVal> m_props;
    std::vector<std::u16string> m_strings;
};

struct DbVolumeId {
    uint8_t bytes[16] = {};
};

using DbHandle = uint32_t;
constexpr DbHandle kNoDb = 0;
constexpr size_t kDbMaxNameLength = 31;
constexpr size_t kDbMaxProps = 1024;

// The new database's identifier, or 0 (kErrorAlreadyExists when one of that name exists,
// kErrorDiskFull, kErrorInvalidParameter for an unknown volume or a bad name).
uint32_t DbCreate(const DbVolumeId& volume, std::u16string_view name, uint32_t typeId);
// kErrorNotFound when there is no database of that name.
DbHandle DbOpen(std::u16string_view name);
void DbClose(DbHandle db);

enum class DbSeek { Beginning, End, Next };
// Moves to a record and answers its identifier with its index (0 = first). A failed seek
// leaves no current record, so the next write adds one.
uint32_t DbSeekRecord(DbHandle db, DbSeek how, uint32_t& index);
// The current record's properties.
bool DbReadRecord(DbHandle db, DbRecord& out);
// Replaces the current record's properties in one transaction (inside a platform::SaveScope,
// part of the save's), or adds a record at the end when there is no current record; answers the
// record's identifier.
uint32_t DbWriteRecord(DbHandle db, std::span<const DbPropVal> props);

uint32_t DbLastError();

}  // namespace platform
