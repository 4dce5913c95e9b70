// 16-bit RGB565 pixel buffers, and the global surface every picture blit writes into.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The opaque runs of a surface's rows for one colour key, so that keyed blits of sprites copy
// the runs and never read the transparent pixels around them. Made by the first keyed blit with
// that key; stale once the surface's generation moves on.
struct KeyedRuns {
    uint64_t generation = 0;
    uint16_t key = 0;
    // Off when the runs are too short for copying them to beat reading every pixel.
    bool useRuns = false;
    std::vector<uint32_t> rowFirst;  // per row, the index of its first run; one more at the end
    std::vector<uint16_t> runs;      // begin and end x of each run
};

class CSurface {
  public:
    // A zero-filled (black) surface that owns its pixels.
    CSurface(int32_t width, int32_t height);
    // A view of foreign memory, never freed by the surface.
    CSurface(uint16_t* pixels, int32_t width, int32_t height, int32_t rowStride);
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;
    virtual ~CSurface();

    virtual int32_t IsDisplayBacked() const { return 0; }

    void Fill(uint16_t colour);
    void GreyOut();
    void DissolveRow(CSurface& destination, int32_t row, int32_t step) const;

    // Every non-const access to the pixels may change them: it moves the generation on.
    uint16_t* Row(int32_t y) {
        ++m_generation;
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(m_pixels) + y * m_rowStride);
    }
    const uint16_t* Row(int32_t y) const {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(m_pixels) +
                                                 y * m_rowStride);
    }
    uint16_t Pixel(int32_t x, int32_t y) const { return Row(y)[x]; }
    void SetPixel(int32_t x, int32_t y, uint16_t colour) { Row(y)[x] = colour; }

    uint16_t* m_pixels = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_rowStride = 0;
    int32_t m_ownsPixels = 0;
    uint64_t m_generation = 0;
    mutable std::unique_ptr<KeyedRuns> m_keyedRuns;
};

// The back buffer's surface. The handheld's pixel memory was a display bitmap; ours is a
// buffer of our own that the presenter hands to the platform.
class CDisplaySurface : public CSurface {
  public:
    CDisplaySurface(int32_t width, int32_t height);
    ~CDisplaySurface() override;

    int32_t IsDisplayBacked() const override { return 1; }

    std::unique_ptr<uint16_t[]> m_bitmap;
};

// The surface every picture blit writes into: the back buffer, except while a text sprite
// renders its glyphs into a picture of its own.
extern CSurface* g_drawTarget;
