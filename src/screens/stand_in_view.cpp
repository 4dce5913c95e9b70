#include "screens/stand_in_view.h"

#include <vector>

#include "platform/platform.h"

void CStandInView::Enter() {
    using platform::kDisplayHeight;
    using platform::kDisplayWidth;
    // Gradients along both axes and a white block at display (0, 0), so the orientation of
    // whatever shows it can be checked by eye: the block sits at the view's top right.
    std::vector<uint16_t> pixels(kDisplayWidth * kDisplayHeight);
    for (int y = 0; y < kDisplayHeight; ++y)
        for (int x = 0; x < kDisplayWidth; ++x) {
            const unsigned r = x * 31 / (kDisplayWidth - 1), b = y * 31 / (kDisplayHeight - 1);
            pixels[y * kDisplayWidth + x] =
                static_cast<uint16_t>((x < 24 && y < 24) ? 0xFFFF : (r << 11 | 0x10 << 5 | b));
        }
    const platform::Rect all{0, 0, kDisplayWidth, kDisplayHeight};
    platform::CurrentBackend().Present(pixels.data(), kDisplayWidth * 2, &all, 1);
}
