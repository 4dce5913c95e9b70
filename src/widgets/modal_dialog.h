// A question that runs its own event loop over the current screen until it is answered.
#pragma once

#include <cstdint>

class CModalDialog {
  public:
    CModalDialog() = default;
    CModalDialog(const CModalDialog&) = delete;
    CModalDialog& operator=(const CModalDialog&) = delete;
    virtual ~CModalDialog() = default;

    // Blocks until the player answers; what the answer means is the dialog's own.
    virtual int32_t Run() = 0;
};
