#include "platform/fit_scaler.h"

#include <algorithm>

namespace platform {

std::vector<FitScaler::Tap> FitScaler::Taps(int m, int n) {
    std::vector<Tap> taps(static_cast<size_t>(std::max(n, 0)));
    if (m <= 0 || n <= 0) return taps;
    const int64_t k = (n + m - 1) / m;  // the whole factor at or above
    const int64_t up = k * m;           // the view's size at that factor
    for (int x = 0; x < n; ++x) {
        // The output pixel's centre in the upscaled view, (2x + 1) up / 2n - 1/2, kept exact.
        const int64_t num = (2 * x + 1) * up - n;
        Tap& t = taps[static_cast<size_t>(x)];
        if (num <= 0) {
            t = {0, 0};
            continue;
        }
        const int64_t i = num / (2 * n), rest = num % (2 * n);
        const int next = static_cast<int>((rest * 32 + n) / (2 * n));
        const int from = static_cast<int>(i / k);
        // Both upscaled pixels of the filter inside one view pixel: nothing to blend.
        if (i + 1 >= up || (i + 1) / k == from || next == 0)
            t = {from, 0};
        else if (next == 32)
            t = {from + 1, 0};
        else
            t = {from, next};
    }
    return taps;
}

std::vector<FitScaler::Span> FitScaler::Spans(const std::vector<Tap>& taps, int m) {
    std::vector<Span> spans(static_cast<size_t>(std::max(m, 0)), Span{0, 0});
    std::vector<bool> seen(spans.size(), false);
    auto reads = [&](int source, int x) {
        if (source < 0 || source >= m) return;
        Span& s = spans[static_cast<size_t>(source)];
        if (!seen[static_cast<size_t>(source)]) s = {x, x + 1};
        seen[static_cast<size_t>(source)] = true;
        s.first = std::min(s.first, x);
        s.last = std::max(s.last, x + 1);
    };
    for (int x = 0; x < static_cast<int>(taps.size()); ++x) {
        reads(taps[static_cast<size_t>(x)].from, x);
        if (taps[static_cast<size_t>(x)].next) reads(taps[static_cast<size_t>(x)].from + 1, x);
    }
    // A view pixel no output pixel shows (an output smaller than the view) owns an empty run
    // where its neighbours meet.
    for (size_t s = 0; s < spans.size(); ++s)
        if (!seen[s]) spans[s] = s ? Span{spans[s - 1].last, spans[s - 1].last} : Span{0, 0};
    return spans;
}

FitScaler::Span FitScaler::SpanOf(const std::vector<Span>& spans, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(spans.size()));
    if (from >= to) return {0, 0};
    return {spans[static_cast<size_t>(from)].first, spans[static_cast<size_t>(to - 1)].last};
}

void FitScaler::Configure(int viewWidth, int viewHeight, int outWidth, int outHeight) {
    m_columns = Taps(viewWidth, outWidth);
    m_rows = Taps(viewHeight, outHeight);
    m_columnSpans = Spans(m_columns, viewWidth);
    m_rowSpans = Spans(m_rows, viewHeight);
}

FitScaler::Span FitScaler::SourceColumns(int first, int last) const {
    if (first >= last) return {0, 0};
    const Tap& end = Column(last - 1);
    return {Column(first).from, end.from + (end.next ? 2 : 1)};
}

uint16_t FitScaler::Blend(uint16_t a, uint16_t b, int next) {
    // Green moves to the upper half: each channel then has room for a product with a 5-bit
    // weight, and the three are blended at once.
    constexpr uint32_t kSpread = 0x07E0F81F;
    constexpr uint32_t kHalf = 16u << 21 | 16u << 11 | 16u;
    const uint32_t x = (a | static_cast<uint32_t>(a) << 16) & kSpread;
    const uint32_t y = (b | static_cast<uint32_t>(b) << 16) & kSpread;
    const auto w = static_cast<uint32_t>(next);
    const uint32_t mixed = ((x * (32 - w) + y * w + kHalf) >> 5) & kSpread;
    return static_cast<uint16_t>(mixed | mixed >> 16);
}

void FitScaler::ScaleRow(const uint16_t* view, int viewFirst, int first, int last,
                         uint16_t* out) const {
    for (int x = first; x < last; ++x) {
        const Tap& t = Column(x);
        const uint16_t* p = view + (t.from - viewFirst);
        *out++ = t.next ? Blend(p[0], p[1], t.next) : p[0];
    }
}

}  // namespace platform
