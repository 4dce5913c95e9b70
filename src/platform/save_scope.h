// One save of what the game keeps (all its settings, the whole high-score table): every registry
// and record-database write made while the scope stands lands together or not at all, so a
// failed write or a killed process leaves the whole old save or the whole new one. Scopes nest;
// the outermost commits. Every write still answers its own error code as before.
#pragma once

#include <cstdint>

namespace platform {

class SaveScope {
  public:
    SaveScope();
    ~SaveScope();  // rolls the save back unless Commit was called
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

    // kErrorNone once the save is in the file; otherwise the error code (platform::StoreError)
    // a write would answer for the same fault. A save with a failed write is rolled back.
    uint32_t Commit();
    // Nothing can be saved in this run and the player has been told once: a save then neither
    // writes nor says anything more.
    bool Refused() const;

  private:
    bool m_ended = false;
};

}  // namespace platform
