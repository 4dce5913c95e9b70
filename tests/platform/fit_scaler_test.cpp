// The fit view's geometry and its sharp scaling, checked against the plain rule it stands for:
// the view scaled up by a whole factor without filtering, then filtered down to the output.
#include "platform/fit_scaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/view_mapping.h"

using platform::FitScaler;
using platform::FitView;
using platform::Letterbox;
using platform::ViewMode;

TEST(FitView, LargestFourByThreeViewCentredAndIntegerBelowIt) {
    struct Case {
        int outW, outH;
        ViewMode mode;
        int scale, x, y, w, h;
    } cases[] = {
        {1400, 700, ViewMode::Fit, 3, 233, 0, 933, 700},
        {1400, 700, ViewMode::Integer, 2, 380, 110, 640, 480},
        {1000, 1000, ViewMode::Fit, 4, 0, 125, 1000, 750},
        {960, 720, ViewMode::Fit, 3, 0, 0, 960, 720},  // a whole multiple: as integer
        {1920, 1080, ViewMode::Fit, 5, 240, 0, 1440, 1080},
        {1366, 768, ViewMode::Fit, 4, 171, 0, 1024, 768},  // 3.2: a whole 4 above
        {321, 241, ViewMode::Fit, 2, 0, 0, 321, 241},
        {300, 200, ViewMode::Fit, 1, -10, -20, 320, 240},  // smaller than the view: as integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        const Letterbox box = FitView(c.outW, c.outH, c.mode);
        EXPECT_EQ(box.scale, c.scale);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.width, c.w);
        EXPECT_EQ(box.height, c.h);
        // The first and last output pixel of the view stand for the view's corners.
        const platform::ViewPoint first = ViewPointAt(box, box.x, box.y);
        const platform::ViewPoint last =
            ViewPointAt(box, box.x + box.width - 0.5, box.y + box.height - 0.5);
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.y, 0);
        EXPECT_EQ(last.x, platform::kViewWidth - 1);
        EXPECT_EQ(last.y, platform::kViewHeight - 1);
    }
    // A point in the fit view maps to the view pixel drawn there: x 233 + 100 / (933 / 320).
    const platform::ViewPoint p = ViewPointAt(FitView(1400, 700, ViewMode::Fit), 333, 350);
    EXPECT_EQ(p.x, 34);
    EXPECT_EQ(p.y, 120);
}

namespace {

// The plain rule for one axis: output pixel x of n, for m view pixels scaled up by the whole
// factor k at or above n / m and filtered linearly: how much of view pixel `of` it holds.
double Share(int m, int n, int x, int of) {
    const int k = (n + m - 1) / m;
    const double u = std::max(0.0, (x + 0.5) * k * m / n - 0.5);
    const int i = std::min(static_cast<int>(u), k * m - 1);
    const int j = std::min(i + 1, k * m - 1);
    const double f = u - i;
    return (i / k == of ? 1 - f : 0) + (j / k == of ? f : 0);
}

}  // namespace

TEST(FitScaler, TapsAreTheFilteredWholeScaleWithOnePixelSeams) {
    for (const auto& [m, n] :
         {std::pair{320, 933}, std::pair{240, 700}, std::pair{320, 1440}, std::pair{320, 1000},
          std::pair{240, 241}, std::pair{320, 959}, std::pair{320, 960}}) {
        SCOPED_TRACE(std::to_string(m) + " -> " + std::to_string(n));
        const auto taps = FitScaler::Taps(m, n);
        ASSERT_EQ(static_cast<int>(taps.size()), n);
        int seams = 0;
        for (int x = 0; x < n; ++x) {
            const FitScaler::Tap& t = taps[static_cast<size_t>(x)];
            ASSERT_GE(t.from, 0);
            ASSERT_LT(t.from + (t.next ? 1 : 0), m);
            // Within a 32nd's rounding of the plain rule, for this pixel and its neighbours.
            for (int of = std::max(t.from - 1, 0); of <= std::min(t.from + 2, m - 1); ++of) {
                const double want = Share(m, n, x, of);
                const double got = of == t.from       ? 1 - t.next / 32.0
                                   : of == t.from + 1 ? t.next / 32.0
                                                      : 0;
                EXPECT_NEAR(got, want, 1 / 64.0 + 1e-9) << "x " << x << " of " << of;
            }
            if (t.next) {
                ++seams;
                // From twice the view's size up a seam is one pixel wide: the pixels either side
                // show one view pixel each.
                if (x > 0 && n >= 2 * m) {
                    EXPECT_EQ(taps[static_cast<size_t>(x - 1)].next, 0) << x;
                }
            }
            if (x > 0) {
                EXPECT_GE(t.from, taps[static_cast<size_t>(x - 1)].from) << x;
            }
        }
        EXPECT_LT(seams, m);  // at most one at each place two view pixels meet
        if (n % m == 0) {
            EXPECT_EQ(seams, 0);
        }
        EXPECT_EQ(taps.front().from, 0);
        EXPECT_EQ(taps.back().from, m - 1);
    }
}

TEST(FitScaler, ChangedViewPixelsReachEveryOutputPixelThatReadsThem) {
    FitScaler scaler;
    scaler.Configure(320, 240, 933, 700);
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{5, 6}, std::pair{100, 180},
                                   std::pair{319, 320}, std::pair{0, 320}}) {
        const FitScaler::Span span = scaler.ColumnsOf(from, to);
        for (int x = 0; x < scaler.OutWidth(); ++x) {
            const FitScaler::Tap& t = scaler.Column(x);
            const bool reads = (t.from >= from && t.from < to) ||
                               (t.next && t.from + 1 >= from && t.from + 1 < to);
            EXPECT_EQ(reads, x >= span.first && x < span.last)
                << "columns " << from << ".." << to << ", output " << x;
        }
        const FitScaler::Span source = scaler.SourceColumns(span.first, span.last);
        EXPECT_LE(source.first, from);
        EXPECT_GE(source.last, to);
        EXPECT_LE(source.last, std::min(to + 1, 320));
    }
}

TEST(FitScaler, BlendRoundsEachChannelToTheNearerValue) {
    struct Case {
        uint16_t a, b;
        int next;
        uint16_t want;
    } cases[] = {
        {0x1234, 0xFEDC, 0, 0x1234},
        {0x0000, 0xFFFF, 16, 0x8410},  // half of 31 and 63 rounds up: 16, 32, 16
        {0xF800, 0x001F, 8, 0xB808},   // red 23.25 -> 23, blue 7.75 -> 8: no channel bleeds
        {0x07E0, 0x0000, 31, 0x0040},  // green 63/32 rounds to 2, not 1
        {0x0841, 0x0862, 15, 0x0841},  // one step apart: less than half keeps a
        {0x0841, 0x0862, 17, 0x0862},  // more than half takes b
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitScaler::Blend(c.a, c.b, c.next), c.want)
            << std::hex << c.a << " " << c.b << " " << std::dec << c.next;
}
