#include "platform/focus_mark.h"

#include <algorithm>

namespace platform {

namespace {

// The palette's label amber and its hot highlight inside, a panel shadow outside: it reads on
// the dark panels and on the bright pressed plates alike.
constexpr uint16_t kHot = 0xFF98;     // #FFF0C0
constexpr uint16_t kAmber = 0xFE49;   // #FFC848
constexpr uint16_t kShadow = 0x0022;  // #000410

bool Inside(const Rect& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

}  // namespace

int FocusMark::Place(const Rect& display, Frame& frame, Rect out[2]) {
    int n = 0;
    if (Shown()) {
        for (const Pixel& p : m_pixels) frame[p.index] = p.under;
        out[n++] = m_bounds;
    }
    m_pixels.clear();
    m_target = display;
    if (display.left >= display.right || display.top >= display.bottom) return n;
    // Display (x, y) shows at view (319 - y, x).
    const Rect view{kDisplayHeight - display.bottom, display.left, kDisplayHeight - display.top,
                    display.right};
    m_bounds = {std::max(view.left - kReach, 0), std::max(view.top - kReach, 0),
                std::min(view.right + kReach, kViewWidth),
                std::min(view.bottom + kReach, kViewHeight)};
    for (int y = m_bounds.top; y < m_bounds.bottom; ++y)
        for (int x = m_bounds.left; x < m_bounds.right; ++x) {
            const int dx = std::max({view.left - x, x - (view.right - 1), 0});
            const int dy = std::max({view.top - y, y - (view.bottom - 1), 0});
            // Corners a pixel rounder than a square ring.
            const int layer = std::max(dx, dy) + (dx == dy && dx >= 2 ? 1 : 0);
            if (layer < 1 || layer > kReach) continue;
            const uint16_t colour = layer == 1 ? kHot : layer == 2 ? kAmber : kShadow;
            const int index = y * kViewWidth + x;
            m_pixels.push_back({index, colour, frame[index]});
            frame[index] = colour;
        }
    if (Shown()) out[n++] = m_bounds;
    return n;
}

// Every pixel of the rectangles was just written anew, so what lies there now is the game's.
void FocusMark::Repaint(Frame& frame, const Rect* viewRects, int count) {
    for (int i = 0; i < count; ++i) {
        const Rect& r = viewRects[i];
        if (r.right <= m_bounds.left || m_bounds.right <= r.left || r.bottom <= m_bounds.top ||
            m_bounds.bottom <= r.top)
            continue;
        for (Pixel& p : m_pixels) {
            if (!Inside(r, p.index % kViewWidth, p.index / kViewWidth)) continue;
            p.under = frame[p.index];
            frame[p.index] = p.colour;
        }
    }
}

void FocusMark::Underneath(Frame& frame) const {
    for (const Pixel& p : m_pixels) frame[p.index] = p.under;
}

}  // namespace platform
