#include "graphics/blit.h"

#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

[[maybe_unused]] bool Fits(const CSurface& source, const CSurface& destination, int32_t x,
                           int32_t y, const Rect& r) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= source.m_width && r.bottom <= source.m_height && x >= 0 && y >= 0 &&
           x + (r.right - r.left) <= destination.m_width &&
           y + (r.bottom - r.top) <= destination.m_height;
}

// Eight pixels at a time with SSE2 where the target has it, the same rules pixel by pixel for
// the tail and elsewhere. The key is a select, the average works on the packed fields: no
// branches per pixel.
#if defined(__SSE2__)
inline __m128i Average8(__m128i s, __m128i d) {
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xF7DE));
    const __m128i low = _mm_set1_epi16(0x0821);
    return _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_and_si128(s, high), 1),
                                       _mm_srli_epi16(_mm_and_si128(d, high), 1)),
                         _mm_and_si128(_mm_and_si128(s, d), low));
}
#endif

void KeyedRow(const uint16_t* s, uint16_t* d, int32_t n, uint16_t key) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    for (; i + 8 <= n; i += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i isKey = _mm_cmpeq_epi16(sv, k);
        // Sprites are mostly key around their shape: skip whole blocks of it.
        if (_mm_movemask_epi8(isKey) == 0xFFFF) continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i r = _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
    }
#endif
    for (; i < n; ++i) d[i] = s[i] != key ? s[i] : d[i];
}

void BlendRow(const uint16_t* s, uint16_t* d, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Average8(sv, dv));
    }
#endif
    for (; i < n; ++i) d[i] = Average565(s[i], d[i]);
}

void KeyedBlendRow(const uint16_t* s, uint16_t* d, int32_t n, uint16_t key) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    for (; i + 8 <= n; i += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i isKey = _mm_cmpeq_epi16(sv, k);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i r =
            _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, Average8(sv, dv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
    }
#endif
    for (; i < n; ++i) d[i] = s[i] != key ? Average565(s[i], d[i]) : d[i];
}

template <typename RowOp>
void ForEachRow(const CSurface& source, CSurface& destination, int32_t x, int32_t y, const Rect& r,
                RowOp op) {
    assert(Fits(source, destination, x, y, r));
    const int32_t width = r.right - r.left;
    // Row addresses stepped by stride, held in locals: the vector stores may alias anything.
    const auto* s = reinterpret_cast<const uint8_t*>(source.Row(r.top) + r.left);
    auto* d = reinterpret_cast<uint8_t*>(destination.Row(y) + x);
    const ptrdiff_t sourceStride = source.m_rowStride, destStride = destination.m_rowStride;
    for (int32_t rows = r.bottom - r.top; rows > 0; --rows, s += sourceStride, d += destStride) {
        op(reinterpret_cast<const uint16_t*>(s), reinterpret_cast<uint16_t*>(d), width);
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
