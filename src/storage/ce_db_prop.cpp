/*
 * Holds one typed value whose lpwstr, for a string, points at a buffer the object owns. Each
 * setter replaces type and value together, and m_string and lpwstr must change as a pair.
 */
#include "storage/ce_db_prop.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

char16_t* CopyOf(const char16_t* text, size_t length) {
    char16_t* copy = new char16_t[length + 1];
    std::copy_n(text, length, copy);
    copy[length] = 0;
    return copy;
}

}  // namespace

CCeDbProp::~CCeDbProp() {
    FreeString();
}

// m_string is already null from its member initialiser, so the assignment's FreeString has nothing
// to delete.
CCeDbProp::CCeDbProp(const CCeDbProp& other) {
    *this = other;
}

CCeDbProp& CCeDbProp::operator=(const CCeDbProp& other) {
    if (this == &other) return *this;
    FreeString();
    m_value = other.m_value;
    if (other.m_string) {
        m_string = CopyOf(other.m_string, std::char_traits<char16_t>::length(other.m_string));
        // The copied value still points at the other object's buffer; without this line it would
        // dangle once that object goes.
        m_value.val.lpwstr = m_string;
    }
    return *this;
}

void CCeDbProp::FreeString() {
    delete[] m_string;
    m_string = nullptr;
}

void CCeDbProp::SetBool(bool value) {
    m_value = {};
    m_value.propId = platform::kDbBool;
    m_value.val.boolVal = value;
    FreeString();
}

void CCeDbProp::SetLong(int32_t value) {
    m_value = {};
    m_value.propId = platform::kDbInt32;
    m_value.val.iVal = value;
    FreeString();
}

void CCeDbProp::SetString(const char16_t* text) {
    m_value = {};
    m_value.propId = platform::kDbString;
    FreeString();
    if (!text) text = u"";
    // Looks no further than one past the limit, so an unterminated text is caught too.
    size_t length = 0;
    while (length <= kMaxStringLength && text[length]) ++length;
    // The loop stops at 200 for any longer text, while exactly 199 characters still pass.
    if (length > kMaxStringLength) {
        platform::MessageBox("Very long string??", {}, platform::MessageIcon::Stop);
        std::exit(-1);
    }
    m_string = CopyOf(text, length);
    m_value.val.lpwstr = m_string;
}
