/*
 * Copies rectangles between 16-bit surfaces: opaque, keyed, averaged, or keyed and averaged.
 * BlitInMode picks one of these from two flags, and they go through ForEachRow, which hands each
 * pair of rows to a row function. BlitKeyed may instead copy only the visible runs, which RunsFor
 * finds and stores on the source surface until its generation or the key changes. Nothing here
 * clips: rectangles must already fit both surfaces, which only asserts check.
 */
#include "graphics/blit.h"

#include <cassert>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Right and bottom are exclusive, so a rectangle as wide as both surfaces fits at x 0. Only
// asserts call this, and builds with NDEBUG drop them, hence maybe_unused.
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
    // Clears the lowest bit of each 5-6-5 field so that halving cannot push it into the field
    // below; the low mask gives back the 1 lost when both were odd. Fields 5 and 3 make 2 + 1 + 1
    // = 4, while 5 and 2 make 2 + 1 = 3.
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
        // Unaligned loads, since a blit may start at any pixel column.
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i isKey = _mm_cmpeq_epi16(sv, k);
        // Sprites are mostly key around their shape: skip whole blocks of it.
        if (_mm_movemask_epi8(isKey) == 0xFFFF) continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // isKey is all ones in lanes holding the key: those keep the destination, the others take
        // the source.
        const __m128i r = _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
    }
#endif
    // Finishes what is left of a row: with n 21, two blocks cover 16 pixels and this loop 5.
    // Without SSE2 it does the whole row.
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
        // The average is worked out for key lanes too and then dropped by the select, so the key
        // colour never tints the destination.
        const __m128i r =
            _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, Average8(sv, dv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
    }
#endif
    for (; i < n; ++i) d[i] = s[i] != key ? Average565(s[i], d[i]) : d[i];
}

// The source's runs for this key, made or remade when missing or stale; null when the picture's
// runs are too short to pay.
const KeyedRuns* RunsFor(const CSurface& source, uint16_t key) {
    // A surface keeps one entry, so using a picture with two keys in turn rescans it at each
    // switch. A stored verdict that runs do not pay is reused as well, giving null without a scan.
    KeyedRuns* cache = source.m_keyedRuns.get();
    if (cache != nullptr && cache->generation == source.m_generation && cache->key == key) {
        return cache->useRuns ? cache : nullptr;
    }
    if (cache == nullptr) {
        source.m_keyedRuns = std::make_unique<KeyedRuns>();
        cache = source.m_keyedRuns.get();
    }
    cache->generation = source.m_generation;
    cache->key = key;
    cache->rowFirst.clear();
    cache->runs.clear();
    const int32_t width = source.m_width, height = source.m_height;
    for (int32_t y = 0; y < height; ++y) {
        // Counts runs, not array entries: each run takes two, its begin and its exclusive end.
        cache->rowFirst.push_back(static_cast<uint32_t>(cache->runs.size() / 2));
        const uint16_t* row = source.Row(y);
        for (int32_t x = 0; x < width;) {
            if (row[x] == key) {
                ++x;
                continue;
            }
            const int32_t begin = x;
            while (x < width && row[x] != key) ++x;
            cache->runs.push_back(static_cast<uint16_t>(begin));
            cache->runs.push_back(static_cast<uint16_t>(x));
        }
    }
    // One extra entry, so that the last row also finds its end at rowFirst[row + 1].
    cache->rowFirst.push_back(static_cast<uint32_t>(cache->runs.size() / 2));
    // A run costs about as much as reading sixteen pixels the plain way.
    const size_t runCount = cache->runs.size() / 2;
    // A 100 by 20 picture has 2000 pixels, so up to 125 runs pay and 126 do not.
    cache->useRuns = runCount * 16 <= static_cast<size_t>(width > 0 ? width : 0) * height;
    // Frees the lists but keeps generation, key and verdict, which spares the next blit the scan.
    if (!cache->useRuns) {
        cache->runs = {};
        cache->rowFirst = {};
    }
    return cache->useRuns ? cache : nullptr;
}

// n >= 1 pixels, in pieces that may overlap: source and destination do not.
inline void CopyRun(uint16_t* d, const uint16_t* s, size_t n) {
    // The last piece is set back to end exactly at n: 19 pixels copy as 0 to 7, 8 to 15, then 11
    // to 18, so nothing past the run is written.
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) std::memcpy(d + i, s + i, 16);
        std::memcpy(d + n - 8, s + n - 8, 16);
    } else if (n >= 4) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 4, s + n - 4, 8);
    } else if (n >= 2) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 2, s + n - 2, 4);
    } else {
        d[0] = s[0];
    }
}

void BlitRuns(const KeyedRuns& cache, const CSurface& source, CSurface& destination, int32_t x,
              int32_t y, const Rect& r) {
    const auto* s = reinterpret_cast<const uint8_t*>(source.Row(r.top));
    // Shifted back by r.left so that one source column indexes both rows: column c lands at x + c
    // - r.left. The pointers are to bytes because the strides are added in bytes.
    auto* d = reinterpret_cast<uint8_t*>(destination.Row(y) + x - r.left);
    const ptrdiff_t sourceStride = source.m_rowStride, destStride = destination.m_rowStride;
    const uint32_t* first = cache.rowFirst.data();
    const uint16_t* runs = cache.runs.data();
    for (int32_t row = r.top; row < r.bottom; ++row, s += sourceStride, d += destStride) {
        const auto* sourceRow = reinterpret_cast<const uint16_t*>(s);
        auto* destRow = reinterpret_cast<uint16_t*>(d);
        for (uint32_t i = first[row], end = first[row + 1]; i < end; ++i) {
            int32_t begin = runs[2 * i], stop = runs[2 * i + 1];
            // Runs lie left to right, so the rest of the row is outside too.
            if (begin >= r.right) break;
            if (begin < r.left) begin = r.left;
            if (stop > r.right) stop = r.right;
            // A run wholly left of the rectangle has no length after clipping: for columns 10 to
            // 20, run 2 to 8 becomes 10 to 8 and is skipped, while run 5 to 12 copies 10 to 12.
            if (begin < stop) {
                CopyRun(destRow + begin, sourceRow + begin, static_cast<size_t>(stop - begin));
            }
        }
    }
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
    // Onto itself the runs would go stale mid-blit.
    if (&source != &destination) {
        // The runs describe the whole picture, so building them scans it all even for a small
        // rectangle. Null sends the blit to the row path below, which gives the same pixels.
        if (const KeyedRuns* runs = RunsFor(source, key)) {
            assert(Fits(source, destination, x, y, rect));
            BlitRuns(*runs, source, destination, x, y, rect);
            return;
        }
    }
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
    // The key matters only when keyed is set; the other two modes ignore it.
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
