// Where the 320 x 240 landscape view sits in a window, and which display point a pointer at a
// window position stands for. Pure arithmetic, shared by the SDL backend and its tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace platform {

// How the view fills a window: whole multiples only, with black bars (the handheld's pixels
// exactly), or as large as fits at 4:3, sharp-scaled (FitScaler).
enum class ViewMode { Integer, Fit };

struct Letterbox {
    int scale;  // the whole multiple of the view at or above its size, at least 1
    int x, y;   // top left of the view in output pixels
    int width, height;
    // Whole multiple: every view pixel an equal square block.
    bool Whole() const { return width == kViewWidth * scale && height == kViewHeight * scale; }
};

// Centred; output sizes are in pixels (HiDPI included). Integer: the largest whole scale that
// fits. Fit: the largest 4:3 size that fits, rounded to the nearer pixel on the side that does
// not fill the output; below the view's own size, as integer.
inline Letterbox FitView(int outputWidth, int outputHeight, ViewMode mode = ViewMode::Integer) {
    const int scale = std::max(1, std::min(outputWidth / kViewWidth, outputHeight / kViewHeight));
    int w = kViewWidth * scale, h = kViewHeight * scale, k = scale;
    if (mode == ViewMode::Fit && outputWidth >= kViewWidth && outputHeight >= kViewHeight) {
        if (int64_t{outputWidth} * kViewHeight <= int64_t{outputHeight} * kViewWidth) {
            w = outputWidth;
            h = static_cast<int>((int64_t{outputWidth} * kViewHeight * 2 + kViewWidth) /
                                 (2 * kViewWidth));
        } else {
            h = outputHeight;
            w = static_cast<int>((int64_t{outputHeight} * kViewWidth * 2 + kViewHeight) /
                                 (2 * kViewHeight));
        }
        k = std::max((w + kViewWidth - 1) / kViewWidth, (h + kViewHeight - 1) / kViewHeight);
    }
    return {k, (outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

struct ViewPoint {
    int x, y;
};

// Output pixel -> view point; points in the letterbox bars are clamped to the view's edge.
inline ViewPoint ViewPointAt(const Letterbox& box, double outputX, double outputY) {
    const int x = static_cast<int>(std::floor((outputX - box.x) * kViewWidth / box.width));
    const int y = static_cast<int>(std::floor((outputY - box.y) * kViewHeight / box.height));
    return {std::clamp(x, 0, kViewWidth - 1), std::clamp(y, 0, kViewHeight - 1)};
}

// The player sees display (x, y) at view (319 - y, x); this is the inverse.
inline uint32_t DisplayPointOf(ViewPoint view) {
    return MakePoint(view.y, kDisplayHeight - 1 - view.x);
}

// Copies one rectangle of the portrait back buffer, turned, into a 320 x 240 landscape frame;
// clipped to the display. Answers the rectangle it covers in the frame (empty when nothing).
inline Rect TurnIntoView(const uint16_t* pixels, int strideBytes, const Rect& rect,
                         uint16_t* frame) {
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, kDisplayWidth);
    const int bottom = std::min(rect.bottom, kDisplayHeight);
    if (left >= right || top >= bottom) return {};
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * strideBytes);
        for (int x = left; x < right; ++x)
            frame[x * kViewWidth + (kDisplayHeight - 1 - y)] = row[x];
    }
    // Display rows top .. bottom become view columns 320 - bottom .. 319 - top.
    return {kDisplayHeight - bottom, left, kDisplayHeight - top, right};
}

// As TurnIntoView, but only the part that changed since the last call: shown keeps a portrait
// copy of what was turned before (240 x 320, updated here), and the answer is the part of the
// frame whose pixels changed, empty when none did. A screen that presents itself whole to
// change a corner sends only the corner on.
inline Rect TurnChangesIntoView(const uint16_t* pixels, int strideBytes, const Rect& rect,
                                uint16_t* shown, uint16_t* frame) {
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, kDisplayWidth);
    const int bottom = std::min(rect.bottom, kDisplayHeight);
    Rect changed{kDisplayWidth, kDisplayHeight, -1, -1};
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * strideBytes);
        uint16_t* old = shown + y * kDisplayWidth;
        const size_t bytes = static_cast<size_t>(right - left) * 2;
        if (left >= right || std::memcmp(row + left, old + left, bytes) == 0) continue;
        int first = left, last = right - 1;
        while (row[first] == old[first]) ++first;
        while (row[last] == old[last]) --last;
        std::memcpy(old + left, row + left, bytes);
        changed = {std::min(changed.left, first), std::min(changed.top, y),
                   std::max(changed.right, last + 1), std::max(changed.bottom, y + 1)};
    }
    if (changed.right < 0) return {};
    return TurnIntoView(shown, kDisplayWidth * 2, changed, frame);
}

}  // namespace platform
