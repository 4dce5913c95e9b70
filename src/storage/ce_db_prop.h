// One typed property value of a high-score record, owning its string.
#pragma once

#include <cstdint>

#include "platform/record_database.h"

class CCeDbProp {
  public:
    CCeDbProp() = default;
    ~CCeDbProp();
    CCeDbProp(const CCeDbProp& other);
    CCeDbProp& operator=(const CCeDbProp& other);

    void SetBool(bool value);
    void SetLong(int32_t value);
    // Ends the program for a text of more than kMaxStringLength characters; null is "".
    void SetString(const char16_t* text);

    // The identifier's low word holds the type; its number is set by whoever stores it.
    const platform::DbPropVal& Value() const { return m_value; }

    static constexpr int kMaxStringLength = 199;

  private:
    void FreeString();

    platform::DbPropVal m_value;
    char16_t* m_string = nullptr;
};
