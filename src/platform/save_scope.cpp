/*
 * Brackets a group of store writes as one save, ended exactly once: by Commit, or by the
 * destructor as a rollback.
 */
#include "platform/save_scope.h"

#include "platform/sqlite_store.h"

namespace platform {

SaveScope::SaveScope() {
    store::BeginSave();
}

SaveScope::~SaveScope() {
    if (!m_ended) store::EndSave(false);
}

uint32_t SaveScope::Commit() {
    if (m_ended) return kErrorInvalidHandle;
    // Set even if the commit fails, so the destructor does not end the save again.
    m_ended = true;
    return store::ErrorFromSqlite(store::EndSave(true));
}

bool SaveScope::Refused() const {
    return store::SavingRefused();
}

}  // namespace platform
