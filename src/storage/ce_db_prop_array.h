// The properties of one high-score record on their way to the database, in order.
#pragma once

#include "storage/ce_db_prop.h"

class CCeDbPropArray {
  public:
    CCeDbPropArray() = default;
    ~CCeDbPropArray();
    CCeDbPropArray(const CCeDbPropArray&) = delete;
    CCeDbPropArray& operator=(const CCeDbPropArray&) = delete;

    void Append(const CCeDbProp& prop);
    void Clear();

    int Count() const { return m_count; }
    const CCeDbProp& operator[](int i) const { return m_props[i]; }

  private:
    CCeDbProp* m_props = nullptr;
    int m_count = 0;
};
