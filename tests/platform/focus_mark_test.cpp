#include "platform/focus_mark.h"

#include <gtest/gtest.h>

#include "platform/view_mapping.h"

using platform::FocusMark;
using platform::Rect;

namespace {

// A back buffer whose every pixel differs, turned whole into a frame.
struct Screen {
    std::vector<uint16_t> pixels;
    FocusMark::Frame frame{};
    explicit Screen(uint16_t seed) : pixels(platform::kDisplayWidth * platform::kDisplayHeight) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 7 + seed);
        Turn({0, 0, platform::kDisplayWidth, platform::kDisplayHeight});
    }
    Rect Turn(const Rect& display) {
        return platform::TurnIntoView(pixels.data(), platform::kDisplayWidth * 2, display,
                                      frame.data());
    }
};

}  // namespace

TEST(FocusMark, RingsTheControlInTheViewAndLeavesNoTrace) {
    Screen screen(3);
    const FocusMark::Frame game = screen.frame;
    FocusMark mark;
    Rect changed[2];
    // Display 100 ... 129 across, 40 ... 59 down: view 260 ... 279 across, 100 ... 129 down.
    ASSERT_EQ(mark.Place({100, 40, 130, 60}, screen.frame, changed), 1);
    EXPECT_EQ(changed[0].left, 257);
    EXPECT_EQ(changed[0].top, 97);
    EXPECT_EQ(changed[0].right, 283);
    EXPECT_EQ(changed[0].bottom, 133);
    auto at = [&](int x, int y) { return screen.frame[y * platform::kViewWidth + x]; };
    auto was = [&](int x, int y) { return game[y * platform::kViewWidth + x]; };
    EXPECT_EQ(at(259, 110), 0xFF98);  // hot next to the control
    EXPECT_EQ(at(258, 110), 0xFE49);  // amber
    EXPECT_EQ(at(257, 110), 0x0022);  // shadow outside
    EXPECT_EQ(at(270, 96), was(270, 96));
    EXPECT_EQ(at(257, 97), was(257, 97));  // rounded corner
    for (int y = 100; y < 130; ++y)
        for (int x = 260; x < 280; ++x) ASSERT_EQ(at(x, y), was(x, y)) << x << "," << y;

    // The game draws anew under part of the ring: the ring stays on top, and what is under it
    // now is what comes back when it goes.
    Screen later(11);
    screen.pixels = later.pixels;
    const Rect turned = screen.Turn({90, 30, 120, 50});
    mark.Repaint(screen.frame, &turned, 1);
    EXPECT_EQ(at(259, 110), 0xFF98);
    FocusMark::Frame seen = screen.frame;
    mark.Underneath(seen);
    FocusMark::Frame expected = game;
    platform::TurnIntoView(later.pixels.data(), platform::kDisplayWidth * 2, {90, 30, 120, 50},
                           expected.data());
    EXPECT_EQ(seen, expected);

    // Moved: two rectangles change; taken away: the frame is the game's alone.
    EXPECT_EQ(mark.Place({0, 0, 240, 20}, screen.frame, changed), 2);
    EXPECT_EQ(mark.Place({}, screen.frame, changed), 1);
    EXPECT_FALSE(mark.Shown());
    EXPECT_EQ(screen.frame, expected);
    EXPECT_EQ(mark.Place({}, screen.frame, changed), 0);
}
