#include "graphics/blit.h"

#include <cassert>
#include <cstring>

namespace {

[[maybe_unused]] bool Fits(const CSurface& source, const CSurface& destination, int32_t x,
                           int32_t y, const Rect& r) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= source.m_width && r.bottom <= source.m_height && x >= 0 && y >= 0 &&
           x + (r.right - r.left) <= destination.m_width &&
           y + (r.bottom - r.top) <= destination.m_height;
}

// The row loops are written so the compiler vectorises them: a select for the key, and the
// average without branches.
void KeyedRow(const uint16_t* __restrict s, uint16_t* __restrict d, int32_t n, uint16_t key) {
    for (int32_t i = 0; i < n; ++i) d[i] = s[i] != key ? s[i] : d[i];
}

void BlendRow(const uint16_t* __restrict s, uint16_t* __restrict d, int32_t n) {
    for (int32_t i = 0; i < n; ++i) d[i] = Average565(s[i], d[i]);
}

void KeyedBlendRow(const uint16_t* __restrict s, uint16_t* __restrict d, int32_t n, uint16_t key) {
    for (int32_t i = 0; i < n; ++i) d[i] = s[i] != key ? Average565(s[i], d[i]) : d[i];
}

template <typename RowOp>
void ForEachRow(const CSurface& source, CSurface& destination, int32_t x, int32_t y, const Rect& r,
                RowOp op) {
    assert(Fits(source, destination, x, y, r));
    const int32_t width = r.right - r.left;
    for (int32_t j = 0; j < r.bottom - r.top; ++j) {
        op(source.Row(r.top + j) + r.left, destination.Row(y + j) + x, width);
    }
}

}  // namespace

void BlitOpaque(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                const Rect& rect) {
    // memmove: a picture may be blitted onto itself.
    ForEachRow(source, destination, x, y, rect, [](const uint16_t* s, uint16_t* d, int32_t n) {
        std::memmove(d, s, static_cast<size_t>(n) * 2);
    });
}

void BlitOpaqueWhole(const CSurface& source, CSurface& destination, int32_t x, int32_t y) {
    BlitOpaque(source, destination, x, y, Rect{0, 0, source.m_width, source.m_height});
}

void BlitKeyed(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
               const Rect& rect, uint16_t key) {
    ForEachRow(source, destination, x, y, rect,
               [key](const uint16_t* s, uint16_t* d, int32_t n) { KeyedRow(s, d, n, key); });
}

void BlitBlend(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
               const Rect& rect) {
    ForEachRow(source, destination, x, y, rect,
               [](const uint16_t* s, uint16_t* d, int32_t n) { BlendRow(s, d, n); });
}

void BlitKeyedBlend(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                    const Rect& rect, uint16_t key) {
    ForEachRow(source, destination, x, y, rect,
               [key](const uint16_t* s, uint16_t* d, int32_t n) { KeyedBlendRow(s, d, n, key); });
}

void BlitInMode(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                const Rect& rect, bool keyed, uint16_t key, bool blend) {
    if (keyed && blend) {
        BlitKeyedBlend(source, destination, x, y, rect, key);
    } else if (keyed) {
        BlitKeyed(source, destination, x, y, rect, key);
    } else if (blend) {
        BlitBlend(source, destination, x, y, rect);
    } else {
        BlitOpaque(source, destination, x, y, rect);
    }
}
