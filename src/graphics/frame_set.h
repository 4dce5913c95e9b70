// A run of consecutive picture resources of one size, or a borrowed view of another set's.
#pragma once

#include <cstdint>

#include "graphics/picture.h"

class CFrameSet {
  public:
    static constexpr int32_t kMaxFrames = 30;

    CFrameSet() = default;
    // Loads pictures first .. last; a run longer than 30 keeps its first 30.
    CFrameSet(uint32_t firstId, uint32_t lastId, int32_t width, int32_t height);
    // The run from one named picture to another, all of the first one's size.
    CFrameSet(const assets::Picture& first, const assets::Picture& last)
        : CFrameSet(first.id, last.id, first.width, first.height) {}
    CFrameSet(const CFrameSet&) = delete;
    CFrameSet& operator=(const CFrameSet&) = delete;
    ~CFrameSet();

    void ShareFrom(CPicture* const* frames, int32_t n);
    void Release();

    CPicture* m_frames[kMaxFrames] = {};
    int32_t m_count = 0;
    uint8_t m_shared = 0;
};
