// The handheld's registry as the game uses it: keys under the current user's root, holding
// 32-bit numbers and wide strings by value name. Kept in the program's SQLite database.
// Every call answers an error code (platform::StoreError, 0 for success).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/sqlite_store.h"

namespace platform {

using RegKey = uint32_t;
constexpr RegKey kNoRegKey = 0;

// Opens the key at path ("Company\\Program"), creating it when missing; created says which.
uint32_t RegCreateKey(std::u16string_view path, RegKey& key, bool& created);
void RegCloseKey(RegKey key);

// kErrorNotFound when the value is missing, kErrorInvalidData when it is not a number that
// fits 32 bits.
uint32_t RegReadNumber(RegKey key, std::u16string_view name, uint32_t& value);
// The size of a string value in bytes, terminator included.
uint32_t RegReadStringSize(RegKey key, std::u16string_view name, uint32_t& bytes);
// Copies the string into buffer, cut to fit, always terminated; buffer may not be empty.
uint32_t RegReadString(RegKey key, std::u16string_view name, std::span<char16_t> buffer);

// Each write is one transaction (inside a platform::SaveScope, part of the save's): after a
// failure the previous value is still there.
uint32_t RegWriteNumber(RegKey key, std::u16string_view name, uint32_t value);
uint32_t RegWriteString(RegKey key, std::u16string_view name, std::u16string_view value);

}  // namespace platform
