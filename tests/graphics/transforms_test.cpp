#include "graphics/transforms.h"

#include <gtest/gtest.h>

#include <random>

#include "graphics_fixture.h"

namespace {

TEST(BlitKeyedAlpha, MixesByOpacityAndSkipsTheKey) {
    std::mt19937 rng(3);
    CSurface source(16, 8), background(16, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            source.SetPixel(x, y, x == y ? 0x0000 : static_cast<uint16_t>(rng() | 1));
            background.SetPixel(x, y, static_cast<uint16_t>(rng()));
        }
    }
    for (float opacity : {0.0f, 1.0f}) {
        CSurface dest(20, 10);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) dest.SetPixel(x + 2, y + 1, background.Pixel(x, y));
        BlitKeyedAlpha(source, dest, 2, 1, Rect{0, 0, 16, 8}, 0x0000, opacity);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint16_t want =
                    x == y || opacity == 0.0f ? background.Pixel(x, y) : source.Pixel(x, y);
                ASSERT_EQ(dest.Pixel(x + 2, y + 1), want) << opacity << " at " << x << "," << y;
            }
        }
    }
    CSurface white(1, 1), black(1, 1);
    white.Fill(0xFFFF);
    BlitKeyedAlpha(white, black, 0, 0, Rect{0, 0, 1, 1}, 0x0000, 0.5f);
    EXPECT_EQ(black.Pixel(0, 0), 0x7BEF);  // 124, 126, 124 before the low bits go

    // The splash's fade ends a hair above 1.0: channels truncate a hair below the source's and
    // the background's share turns negative, yet nothing wraps around.
    float opacity = 0.0f;
    for (int i = 0; i < 10; ++i) opacity += 0.1f;
    CSurface dark(1, 1), light(1, 1);
    dark.SetPixel(0, 0, 0x0821);
    light.Fill(0xFFFF);
    BlitKeyedAlpha(dark, light, 0, 0, Rect{0, 0, 1, 1}, 0x0000, opacity);
    EXPECT_EQ(light.Pixel(0, 0), 0x0000);
}

class RotateLogoTest : public ::testing::Test {
  protected:
    RotateLogoTest() : logo(180, 180), screen(240, 320) {
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 180; ++x) logo.SetPixel(x, y, static_cast<uint16_t>(y * 180 + x));
    }
    CSurface logo, screen;
    const Rect rect{30, 70, 210, 250};
};

TEST_F(RotateLogoTest, NinetyDegreesShowsTheLogoAsStored) {
    screen.Fill(0xFFFF);
    RotateLogo(logo, screen, rect, 90.0);
    // Rows as stored; columns shifted right by the rounding of the nearly exact sine and cosine
    // (one pixel, two on the right half where the centre's rounding repeats a column).
    for (int y = 0; y < 180; ++y) {
        EXPECT_EQ(screen.Pixel(30, 70 + y), 0xFFFF);
        for (int x = 1; x < 180; ++x) {
            const uint16_t p = screen.Pixel(30 + x, 70 + y);
            ASSERT_EQ(p / 180, y) << x << "," << y;
            const int shift = x - p % 180;
            ASSERT_TRUE(shift == 1 || (shift == 2 && x > 89)) << x << "," << y << ": " << shift;
        }
    }
    EXPECT_EQ(screen.Pixel(29, 100), 0xFFFF);  // nothing left of the rectangle
    EXPECT_EQ(screen.Pixel(210, 100), 0xFFFF);
}

TEST_F(RotateLogoTest, HundredEightyDegreesTurnsAQuarterCounterClockwise) {
    screen.Fill(0xFFFF);
    RotateLogo(logo, screen, rect, 180.0);
    // Turned counter-clockwise, the logo's top row runs down the left edge of the rectangle, and
    // its left column along the bottom.
    auto row = [](uint16_t p) { return p / 180; };
    auto column = [](uint16_t p) { return p % 180; };
    const uint16_t nearTopLeft = screen.Pixel(30 + 5, 70 + 5);
    const uint16_t nearBottomLeft = screen.Pixel(30 + 5, 70 + 174);
    const uint16_t nearTopRight = screen.Pixel(30 + 174, 70 + 5);
    EXPECT_GE(column(nearTopLeft), 168u);
    EXPECT_LE(row(nearTopLeft), 8u);
    EXPECT_LE(column(nearBottomLeft), 8u);
    EXPECT_LE(row(nearBottomLeft), 8u);
    EXPECT_GE(row(nearTopRight), 168u);
    EXPECT_GE(column(nearTopRight), 168u);
}

TEST_F(RotateLogoTest, WritesOneRowBelowTheRectangleUnlessItIsOffTheSurface) {
    screen.Fill(0xFFFF);
    RotateLogo(logo, screen, rect, 135.0);
    EXPECT_NE(screen.Pixel(120, 250), 0xFFFF);
    EXPECT_EQ(screen.Pixel(120, 251), 0xFFFF);

    // A rectangle reaching the last row: its extra row would lie outside and is skipped.
    CSurface tight(180, 180);
    tight.Fill(0xFFFF);
    RotateLogo(logo, tight, Rect{0, 0, 180, 180}, 123.0);
    EXPECT_NE(tight.Pixel(90, 179), 0xFFFF);
}

}  // namespace
