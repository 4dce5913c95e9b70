/*
 * Holds up to 30 pictures that are either loaded and owned here or borrowed through ShareFrom,
 * with m_shared deciding whether Release deletes them.
 */
#include "graphics/frame_set.h"

#include <algorithm>

CFrameSet::CFrameSet(uint32_t firstId, uint32_t lastId, int32_t width, int32_t height) {
    // Signed 64-bit arithmetic keeps a last id below the first from wrapping: it clamps to 0
    // frames.
    const int64_t wanted = static_cast<int64_t>(lastId) - firstId + 1;
    m_count = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, kMaxFrames));
    for (int32_t k = 0; k < m_count; ++k) {
        m_frames[k] = new CPicture();
        m_frames[k]->Load(firstId + k, width, height);
    }
}

CFrameSet::~CFrameSet() {
    Release();
}

void CFrameSet::ShareFrom(CPicture* const* frames, int32_t n) {
    Release();
    m_count = std::clamp(n, 0, kMaxFrames);
    for (int32_t k = 0; k < m_count; ++k) m_frames[k] = frames[k];
    // Set after Release, which must still free the owned frames. The lender has to outlive this
    // view.
    m_shared = 1;
}

void CFrameSet::Release() {
    if (!m_shared) {
        for (int32_t k = 0; k < kMaxFrames; ++k) {
            if (m_frames[k]) m_frames[k]->Release();
            delete m_frames[k];
            // Nulling the slot lets the destructor run Release again without a double delete.
            m_frames[k] = nullptr;
        }
    }
}
