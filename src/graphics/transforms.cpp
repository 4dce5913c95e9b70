/*
 * Blends or rotates pixels from one surface into another. The blend mixes the colour channels of
 * pixels that don't match the key, and expects a rectangle already inside both surfaces. The
 * rotation goes over the destination and looks up a source pixel for each point: the start of a
 * row is computed directly, the rest is reached by steps worked out once from the middle row.
 */
#include "graphics/transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

uint32_t Mix(uint32_t s8, uint32_t d8, float a) {
    double value = static_cast<double>(static_cast<float>(s8) * a) + d8 * (1.0 - a);
    // An opacity a hair above 1 (the fade's last step) can push a value just below 0.
    return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0));
}

constexpr int kLogoSize = 180;
constexpr int kCentre = 89;
constexpr int kPointsPerRow = 200;

// Positive values round half up, negative ones drop their fraction: 2.5 gives 3, -2.7 gives -2.
int Nearest(double v) {
    double t = std::trunc(v);
    return static_cast<int>(t) + (v - t >= 0.5 ? 1 : 0);
}

struct SourcePoint {
    int column, row;
};

SourcePoint SourceOf(int x, int y, double s, double c) {
    // Doubled, odd coordinates put the turning point between pixels 89 and 90. At angle 0, x 100
    // and y 20 give column 20 and row 100.
    const int X = 2 * (x - kCentre) + 1;
    const int Y = 2 * (y - kCentre) + 1;
    return {kCentre + (Nearest(X * s + Y * c) - 1) / 2, kCentre + (Nearest(X * c - Y * s) - 1) / 2};
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

void BlitKeyedAlpha(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                    const Rect& rect, uint16_t key, float opacity) {
    for (int32_t j = 0; j < rect.bottom - rect.top; ++j) {
        const uint16_t* s = source.Row(rect.top + j) + rect.left;
        uint16_t* d = destination.Row(y + j) + x;
        for (int32_t i = 0; i < rect.right - rect.left; ++i) {
            if (s[i] == key) continue;
            const uint32_t sp = s[i], dp = d[i];
            // Channels are widened to 8-bit scale and cut back: red 31 over 0 at opacity 0.5 is
            // 248 * 0.5 = 124, stored as 15.
            const uint32_t r = Mix((sp >> 11) * 8, (dp >> 11) * 8, opacity) / 8;
            const uint32_t g = Mix(((sp >> 5) & 63) * 4, ((dp >> 5) & 63) * 4, opacity) / 4;
            const uint32_t b = Mix((sp & 31) * 8, (dp & 31) * 8, opacity) / 8;
            d[i] = static_cast<uint16_t>((r & 31) << 11 | (g & 63) << 5 | (b & 31));
        }
    }
}

void RotateLogo(const CSurface& source, CSurface& destination, const Rect& rect, double angle) {
    if (source.m_width < kLogoSize || source.m_height < kLogoSize) return;
    const int W = rect.right - rect.left, H = rect.bottom - rect.top;
    if (W <= 0 || H < 0) return;
    const double rad = angle * -0.017453292519943295;
    const double s = std::sin(rad), c = std::cos(rad);

    // Only the first W points of a row land inside the rectangle.
    const int points = std::min(W, kPointsPerRow);
    std::vector<SourcePoint> steps(points > 0 ? points - 1 : 0);
    SourcePoint next = SourceOf(W - 1, H / 2, s, c);
    for (int x = W - 2; x >= 0; --x) {
        const SourcePoint here = SourceOf(x, H / 2, s, c);
        if (x < points - 1) {
            // Entry x leads from point x to x + 1, by at most one pixel on each axis.
            steps[x] = {Sign(next.column - here.column), Sign(next.row - here.row)};
        }
        next = here;
    }

    for (int y = H; y >= 0; --y) {
        const int destY = rect.top + y;
        if (destY < 0 || destY >= destination.m_height) continue;
        uint16_t* row = destination.Row(destY);
        SourcePoint p = SourceOf(0, y, s, c);
        for (int j = 0; j < points; ++j) {
            if (j > 0) {
                p.column += steps[j - 1].column;
                p.row += steps[j - 1].row;
            }
            // Points run from right to left; with W 210, columns 10 to 209 are covered and the
            // left ten stay untouched.
            const int destX = rect.left + W - 1 - j;
            // Points that fall outside the logo leave the destination pixel as it was.
            if (p.column < 0 || p.column >= kLogoSize || p.row < 0 || p.row >= kLogoSize) continue;
            if (destX < 0 || destX >= destination.m_width) continue;
            row[destX] = source.Pixel(p.column, p.row);
        }
    }
}
