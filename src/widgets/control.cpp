/*
 * Gives a control's frame set back, through Release or at destruction.
 */
#include "widgets/control.h"

CControl::~CControl() {
    CControl::Release();
}

void CControl::Release() {
    if (!m_frames) return;
    m_frames->Release();
    m_frames.reset();
}
