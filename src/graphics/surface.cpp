/*
 * Holds RGB565 pixel rows, recolours them in place or copies them to another surface. Pixels are
 * owned, borrowed, or kept in the display surface's own buffer, and m_ownsPixels tells the
 * destructor whether to free them. Writes through the non-const Row move m_generation on, which is
 * how cached colour-key runs are found to be stale.
 */
#include "graphics/surface.h"

#include <cstring>

#include "platform/platform.h"

CSurface* g_drawTarget = nullptr;

CSurface::CSurface(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_rowStride(width * 2), m_ownsPixels(1) {
    size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * height : 0;
    m_pixels = new uint16_t[count > 0 ? count : 1]();
}

CSurface::CSurface(uint16_t* pixels, int32_t width, int32_t height, int32_t rowStride)
    : m_pixels(pixels), m_width(width), m_height(height), m_rowStride(rowStride), m_ownsPixels(0) {}

CSurface::~CSurface() {
    if (m_ownsPixels) delete[] m_pixels;
}

void CSurface::Fill(uint16_t colour) {
    // The memset below bypasses Row, so the generation has to be moved on here.
    ++m_generation;
    // Equal bytes, as in 0x0000 or 0xFFFF, allow one memset over all rows, padding included.
    if ((colour >> 8) == (colour & 0xFF)) {
        std::memset(m_pixels, colour & 0xFF, static_cast<size_t>(m_rowStride) * m_height);
        return;
    }
    const uint32_t pair = static_cast<uint32_t>(colour) << 16 | colour;
    for (int32_t y = 0; y < m_height; ++y) {
        uint16_t* row = Row(y);
        // Blocks of 8 pixels would overrun other widths: at width 10 the second block would reach
        // pixel 15.
        if (m_width % 8 != 0) {
            for (int32_t x = 0; x < m_width; ++x) row[x] = colour;
        } else {
            for (int32_t x = 0; x < m_width; x += 8) {
                uint32_t words[4] = {pair, pair, pair, pair};
                std::memcpy(row + x, words, sizeof words);
            }
        }
    }
}

void CSurface::GreyOut() {
    for (int32_t y = 0; y < m_height; ++y) {
        uint16_t* row = Row(y);
        for (int32_t x = 0; x < m_width; ++x) {
            uint32_t p = row[x];
            // Dividing the sum by 4 rather than 3 also darkens: white gives (248 + 252 + 248) / 4
            // = 187, stored as 23, 46, 23.
            uint32_t grey = (8 * (p >> 11) + 4 * ((p >> 5) & 63) + 8 * (p & 31)) / 4;
            row[x] = static_cast<uint16_t>((grey / 8) << 11 | (grey / 4) << 5 | grey / 8);
        }
    }
}

void CSurface::DissolveRow(CSurface& destination, int32_t row, int32_t step) const {
    if (destination.m_width != m_width || destination.m_height != m_height) return;
    if (row < 0 || row >= m_height || step < 1) return;
    // Each row is addressed with its own surface's stride: the sizes match, the strides of a
    // picture and the back buffer need not.
    const uint16_t* src = Row(row);
    uint16_t* dst = destination.Row(row);
    for (int32_t i = 0; i < m_width; i += step) {
        if (step == 1) {
            dst[i] = src[i];
        } else {
            // Columns can repeat, so a step above 1 may leave gaps: width 240 with step 8 makes 30
            // draws. A step of 1 copies the whole row.
            int32_t c = platform::NextRandom() % 240;
            // The random column is drawn from the display's width; narrower rows cannot hold it.
            if (c < m_width) dst[c] = src[c];
        }
    }
}

// The base starts with null pixels and no ownership, because m_bitmap is constructed after it. The
// stride is rounded up to 4 bytes: width 5 takes 12.
CDisplaySurface::CDisplaySurface(int32_t width, int32_t height)
    : CSurface(nullptr, width, height, (width * 2 + 3) & ~3) {
    m_bitmap.reset(new uint16_t[static_cast<size_t>(m_rowStride / 2) * height]());
    m_pixels = m_bitmap.get();
}

CDisplaySurface::~CDisplaySurface() = default;
