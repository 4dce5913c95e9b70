/*
 * Append copies all elements into an array one larger, so a reference from operator[] lasts only
 * until the next Append or Clear.
 */
#include "storage/ce_db_prop_array.h"

CCeDbPropArray::~CCeDbPropArray() {
    Clear();
}

void CCeDbPropArray::Append(const CCeDbProp& prop) {
    CCeDbProp* grown = new CCeDbProp[m_count + 1];
    for (int i = 0; i < m_count; ++i) grown[i] = m_props[i];
    grown[m_count] = prop;
    delete[] m_props;
    m_props = grown;
    ++m_count;
}

void CCeDbPropArray::Clear() {
    delete[] m_props;
    m_props = nullptr;
    m_count = 0;
}
