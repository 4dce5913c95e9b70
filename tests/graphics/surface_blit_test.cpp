/*
 * Checks pixel work from the bottom up: surface fills and effects, the blit modes, then the
 * renderer that clips, draws, records dirty rectangles and presents them. The blit tests compare
 * every destination pixel with a simple per-pixel rule, so a faster path must give the same result
 * as the slow one. The renderer tests use pictures whose colour encodes the column or row, which
 * makes a wrong clipping offset visible as a wrong value. Dirty rectangles pile up in the renderer
 * across draws, so tests set m_dirtyCount to 0 where they need a fresh list.
 */
#include <gtest/gtest.h>

#include <random>

#include "graphics/blit.h"
#include "graphics/renderer.h"
#include "graphics/surface.h"
#include "graphics_fixture.h"

namespace {

// Takes channels already in 565 range, 0 to 31 for red and blue and 0 to 63 for green. Nothing is
// masked, so a larger green would spill into red.
uint16_t Rgb(int r, int g, int b) {
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

TEST(Surface, FillTakesTheRightPathAndStaysInsideEachRow) {
    // A 20-pixel-wide view of a wider buffer: the bytes after each row's 40 must survive.
    std::vector<uint16_t> memory(32 * 3, 0xAAAA);
    // The stride is in bytes: 64 bytes are 32 pixels, of which the surface owns the first 20. The
    // other 12 in each row act as guards.
    CSurface narrow(memory.data(), 20, 3, 64);
    narrow.Fill(0x1234);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 32; ++x) EXPECT_EQ(memory[y * 32 + x], x < 20 ? 0x1234 : 0xAAAA);
    }

    // The first two colours have equal high and low bytes, so filling byte by byte would do for
    // them; 0xF81F has unequal bytes and needs whole pixels.
    for (uint16_t colour : {uint16_t{0x0000}, uint16_t{0xFFFF}, uint16_t{0xF81F}}) {
        CSurface s(16, 4);  // width a multiple of 8: the word-pair path for 0xF81F
        s.Fill(colour);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(s.Pixel(x, y), colour);
    }
}

TEST(Surface, GreyOutDarkensToGrey) {
    // The expected figures agree with y = 2r + g + 2b, then y / 8 for red and blue and y / 4 for
    // green. White gives 62 + 63 + 62 = 187, hence 23, 46 and 23.
    struct Case {
        uint16_t in, out;
    } cases[] = {
        {0xF800, Rgb(7, 15, 7)},    // pure red: y = 62
        {0xFFFF, Rgb(23, 46, 23)},  // white
        {0x0000, 0x0000},           // black
        {0x07E0, Rgb(7, 15, 7)},    // pure green: y = 63
    };
    for (const Case& c : cases) {
        CSurface s(1, 1);
        s.SetPixel(0, 0, c.in);
        s.GreyOut();
        EXPECT_EQ(s.Pixel(0, 0), c.out) << std::hex << c.in;
    }
}

TEST(Surface, DissolveRowCopiesOneRowOfAnEquallySizedSurface) {
    platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    // A fixed seed keeps the choice of pixels, and so the count checked below, the same on every
    // run.
    platform::SeedRandom(1);
    CSurface source(240, 4), dest(240, 4), other(200, 4);
    source.Fill(0x1111);
    source.DissolveRow(dest, 2, 1);
    for (int x = 0; x < 240; ++x) {
        EXPECT_EQ(dest.Pixel(x, 2), 0x1111);
        EXPECT_EQ(dest.Pixel(x, 1), 0);
    }
    // Sparse steps copy some random pixels of the row and nothing elsewhere.
    CSurface sparse(240, 4);
    // A step of 5 allows 240 / 5 = 48 copies at most. Random positions can repeat, so fewer
    // distinct pixels may change, which is why the lower bound is loose.
    source.DissolveRow(sparse, 1, 5);
    int copied = 0;
    for (int x = 0; x < 240; ++x) copied += sparse.Pixel(x, 1) == 0x1111;
    EXPECT_GT(copied, 20);
    EXPECT_LE(copied, 48);
    source.DissolveRow(other, 2, 1);  // sizes differ: nothing happens
    EXPECT_EQ(other.Pixel(0, 2), 0);
    // The backend is a local, so the platform must let go of it before the test returns. The
    // checks above are EXPECTs, which do not return early, so this line is reached even after one
    // fails.
    platform::SetBackend(nullptr);
}

TEST(Surface, DisplaySurfaceRowsAreWordAligned) {
    CDisplaySurface odd(3, 2);
    // Three pixels take 6 bytes, rounded up to the next multiple of 4. A width of 240 gives 480,
    // which needs no padding.
    EXPECT_EQ(odd.m_rowStride, 8);
    EXPECT_EQ(odd.m_ownsPixels, 0);
    EXPECT_EQ(odd.IsDisplayBacked(), 1);
    CDisplaySurface screen(240, 320);
    EXPECT_EQ(screen.m_rowStride, 480);
}

// Reference per-pixel rules of the four modes.
uint16_t Combine(uint16_t s, uint16_t d, bool keyed, uint16_t key, bool blend) {
    // The key is compared with the raw source pixel before any blending, so a key pixel leaves the
    // destination untouched even in blend mode.
    if (keyed && s == key) return d;
    if (!blend) return s;
    // Each channel is averaged by itself and rounded down, so no carry can cross from one channel
    // into the next.
    int r = ((s >> 11) + (d >> 11)) / 2, g = (((s >> 5) & 63) + ((d >> 5) & 63)) / 2,
        b = ((s & 31) + (d & 31)) / 2;
    return Rgb(r, g, b);
}

TEST(Blit, FourModesMatchThePerPixelRules) {
    // White over black halves 31, 63 and 31 to 15, 31 and 15, which pack into 0x7BEF.
    EXPECT_EQ(Average565(0xFFFF, 0x0000), 0x7BEF);
    std::mt19937 rng(5);
    CSurface source(37, 23), base(50, 40);
    const uint16_t key = 0xF81F;
    // About a third of the pixels are the key, enough for the keyed and unkeyed modes to give
    // different results.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) source.SetPixel(x, y, rng() % 3 == 0 ? key : rng());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) base.SetPixel(x, y, static_cast<uint16_t>(rng()));
    const Rect rect{3, 2, 36, 21};
    for (int mode = 0; mode < 4; ++mode) {
        // Bit 0 switches the key on and bit 1 the blending, so modes 0 to 3 cover opaque, keyed,
        // blended and both together.
        const bool keyed = mode & 1, blend = mode & 2;
        CSurface dest(50, 40);
        BlitOpaqueWhole(base, dest, 0, 0);
        BlitInMode(source, dest, 9, 11, rect, keyed, key, blend);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 50; ++x) {
                // The 33 by 19 source rectangle lands at (9, 11), so destination (9, 11) must come
                // from source (3, 2). Pixels outside it must still equal the base.
                const bool inside = x >= 9 && x < 9 + 33 && y >= 11 && y < 11 + 19;
                const uint16_t d = base.Pixel(x, y);
                const uint16_t want =
                    inside ? Combine(source.Pixel(x - 9 + 3, y - 11 + 2), d, keyed, key, blend) : d;
                ASSERT_EQ(dest.Pixel(x, y), want) << "mode " << mode << " at " << x << "," << y;
            }
        }
    }
}

TEST(Blit, KeyedSpritesMatchThePerPixelRuleForAnyRectAndAfterChanges) {
    const uint16_t key = 0xF81F;
    CSurface sprite(40, 30);
    // A ring with a few lone pixels: runs that start and end anywhere, rows with none.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The ring is centred on (20, 14) with outer radius 13 and inner radius 4, so it spans
            // columns 8 to 32 and rows 2 to 26, and row 14 has two runs with a hole between them.
            const int dx = x - 20, dy = y - 14, r2 = dx * dx + dy * dy;
            const bool ink =
                (r2 < 13 * 13 && r2 >= 4 * 4) || (x == 0 && y == 5) || (x == 39 && y == 7);
            // The colour changes with x + y, so a run copied from the wrong offset shows up. None
            // of these values equals the key.
            sprite.SetPixel(x, y, ink ? static_cast<uint16_t>(0x0841 * (x + y) + 1) : key);
        }
    }
    // Draws onto a freshly patterned destination and checks every pixel of it. Inside the
    // rectangle a non-key source pixel must win; everywhere else the pattern must survive. Right
    // and bottom edges are exclusive, so the rectangle without width must draw nothing.
    auto expectRule = [&](const Rect& r, int x, int y, uint16_t k, const char* what) {
        CSurface dest(60, 50);
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 60; ++i) dest.SetPixel(i, j, static_cast<uint16_t>(i * 97 + j));
        BlitKeyed(sprite, dest, x, y, r, k);
        for (int j = 0; j < 50; ++j) {
            for (int i = 0; i < 60; ++i) {
                const bool inside =
                    i >= x && i < x + r.right - r.left && j >= y && j < y + r.bottom - r.top;
                const uint16_t under = static_cast<uint16_t>(i * 97 + j);
                const uint16_t s = inside ? sprite.Pixel(i - x + r.left, j - y + r.top) : key;
                ASSERT_EQ(dest.Pixel(i, j), inside && s != k ? s : under)
                    << what << " rect " << r.left << "," << r.top << "," << r.right << ","
                    << r.bottom << " at " << i << "," << j;
            }
        }
    };
    const Rect rects[] = {
        {0, 0, 40, 30},    // whole
        {9, 3, 31, 25},    // cuts runs on both sides
        {21, 0, 23, 30},   // inside the hole and the ring's sides
        {0, 0, 1, 30},     // the lone pixel at the left edge
        {39, 0, 40, 30},   // and at the right edge
        {5, 0, 35, 1},     // a row without runs
        {10, 10, 10, 20},  // no width
    };
    // All rectangles share one sprite, so later draws can use the run table that the sprite keeps,
    // as checked next. The table must therefore serve any sub-rectangle, not just the one drawn
    // first.
    for (const Rect& r : rects) expectRule(r, 7, 9, key, "first draws");
    ASSERT_NE(sprite.m_keyedRuns, nullptr);
    EXPECT_TRUE(sprite.m_keyedRuns->useRuns);

    // Row 2 of the ring is one run over columns 16 to 24; this leaves 16 to 19 and 21 to 24. Runs
    // remembered from the earlier draws would still paint column 20.
    sprite.SetPixel(20, 2, key);      // splits a run
    sprite.SetPixel(20, 14, 0x1234);  // fills the hole's middle
    for (const Rect& r : rects) expectRule(r, 3, 2, key, "after SetPixel");
    // Under this key the former transparent pixels are drawn and only the one just set at (20, 14)
    // is skipped. Runs found for one key must not be used for another, in either direction.
    expectRule(rects[0], 0, 0, 0x1234, "another key");
    expectRule(rects[0], 0, 0, key, "the first key again");

    CSurface patch(6, 6);
    patch.Fill(key);
    // Here the sprite is the destination. The patch covers columns 17 to 22 and rows 11 to 16,
    // wiping out the pixel at (20, 14) and the ring pixel at (17, 11), so blitting into a surface
    // has to refresh its runs as well.
    BlitOpaqueWhole(patch, sprite, 17, 11);
    expectRule(rects[0], 1, 1, key, "after a blit into it");
    sprite.Fill(0x4321);
    // Now no pixel is the key, so the whole rectangle is solid; after the next fill every pixel is
    // the key and nothing may be drawn.
    expectRule(rects[1], 1, 1, key, "after Fill");
    sprite.Fill(key);
    expectRule(rects[0], 1, 1, key, "after Fill with the key");
}

class RendererTest : public GraphicsTest {
  protected:
    CRenderer renderer;
    CSurface& Screen() { return *renderer.BackBuffer(); }
};

// Two rectangles merge when their bounding box is smaller than 1.5 times the sum of their areas.
// Touching boxes of 100 each give 200 against 300 and merge. In the last case the third rectangle
// joins the first, 150 against 300, and the result keeps the first one's slot.
TEST_F(RendererTest, AddDirtyMergesByTheAreaRule) {
    struct Case {
        const char* name;
        std::vector<platform::Rect> added;
        std::vector<platform::Rect> expect;
    } cases[] = {
        {"inside a full screen", {R(0, 0, 240, 320), R(10, 10, 50, 50)}, {R(0, 0, 240, 320)}},
        {"far apart",
         {R(0, 0, 10, 10), R(200, 300, 210, 310)},
         {R(0, 0, 10, 10), R(200, 300, 210, 310)}},
        {"touching, equal size", {R(0, 0, 10, 10), R(10, 0, 20, 10)}, {R(0, 0, 20, 10)}},
        // Bounding box 30 x 10 = 300 against 1.5 x 200: not strictly smaller, kept apart.
        {"gap of half a box",
         {R(0, 0, 10, 10), R(20, 0, 30, 10)},
         {R(0, 0, 10, 10), R(20, 0, 30, 10)}},
        {"first that qualifies wins",
         {R(0, 0, 10, 10), R(100, 100, 110, 110), R(5, 0, 15, 10)},
         {R(0, 0, 15, 10), R(100, 100, 110, 110)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.m_dirtyCount = 0;
        for (const auto& r : c.added) renderer.AddDirty(r.left, r.top, r.right, r.bottom);
        ASSERT_EQ(renderer.m_dirtyCount, static_cast<int>(c.expect.size()));
        for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_EQ(renderer.m_dirty[i], c.expect[i]);
    }
}

TEST_F(RendererTest, TwentyFirstSeparateRectangleGrowsTheLastOne) {
    for (int i = 0; i < 21; ++i) {
        // Spreads 2 by 2 rectangles so far apart that no pair passes the area rule: even
        // neighbours in a row need a box of 26 x 2 = 52 against 12.
        const int x = (i % 10) * 24, y = (i / 10) * 150;
        renderer.AddDirty(x, y, x + 2, y + 2);
    }
    ASSERT_EQ(renderer.m_dirtyCount, 20);
    // The list holds 20, so once it is full the newcomer is merged into the last entry whatever
    // the area rule says. Nothing is lost; the presented area only gets larger.
    EXPECT_EQ(renderer.m_dirty[19], R(0, 150, 218, 302));  // (216, 150) grown over (0, 300)
    renderer.PresentDirty();
    EXPECT_EQ(renderer.m_dirtyCount, 0);
    ASSERT_EQ(m_backend.presents.size(), 1u);
    EXPECT_EQ(m_backend.presents[0].size(), 20u);
}

TEST_F(RendererTest, DrawPictureClipsToTheScreenAndRecordsTheVisibleArea) {
    auto full = MakePicture(240, 320, [](int, int y) { return static_cast<uint16_t>(y + 1); });
    EXPECT_EQ(renderer.DrawPicture(full.get(), 0, -10, false, 0, false), 0);
    for (int y : {0, 150, 309}) EXPECT_EQ(Screen().Pixel(17, y), y + 10 + 1);
    EXPECT_EQ(Screen().Pixel(17, 310), 0);
    ASSERT_EQ(renderer.m_dirtyCount, 1);
    EXPECT_EQ(renderer.m_dirty[0], R(0, 0, 240, 310));

    renderer.m_dirtyCount = 0;
    renderer.DrawPicture(full.get(), 0, 0, false, 0, false);
    EXPECT_EQ(renderer.m_dirty[0], R(0, 0, 240, 320));
    EXPECT_EQ(Screen().Pixel(0, 319), 320);

    // Left and right edges, and pictures wholly off screen.
    auto small = MakePicture(30, 8, [](int x, int) { return static_cast<uint16_t>(x + 100); });
    Screen().Fill(0);
    renderer.m_dirtyCount = 0;
    renderer.DrawPicture(small.get(), -5, 100, false, 0, false);
    // Five columns are cut off on the left, so screen column 0 shows picture column 5 and column
    // 24 shows column 29, the last.
    EXPECT_EQ(Screen().Pixel(0, 100), 105);
    EXPECT_EQ(Screen().Pixel(24, 107), 129);
    EXPECT_EQ(Screen().Pixel(25, 100), 0);
    renderer.DrawPicture(small.get(), 220, 0, false, 0, false);
    EXPECT_EQ(Screen().Pixel(239, 0), 119);
    EXPECT_EQ(renderer.m_dirty[1], R(220, 0, 240, 8));
    const int before = renderer.m_dirtyCount;
    renderer.DrawPicture(small.get(), 241, 0, false, 0, false);
    renderer.DrawPicture(small.get(), 0, -9, false, 0, false);
    EXPECT_EQ(renderer.m_dirtyCount, before);
    EXPECT_EQ(renderer.DrawPicture(nullptr, 0, 0, false, 0, false), CRenderer::kNothingDone);
}

TEST_F(RendererTest, KeyedDrawOfAllKeyPictureStillRecordsItsArea) {
    auto keyOnly = MakePicture(10, 10, [](int, int) { return uint16_t{0xF81F}; });
    Screen().Fill(0x1234);
    renderer.DrawPicture(keyOnly.get(), 50, 60, true, 0xF81F, false);
    EXPECT_EQ(Screen().Pixel(55, 65), 0x1234);
    // The recorded area comes from clipping alone and not from the pixels written, so a fully
    // transparent picture still costs a rectangle.
    ASSERT_EQ(renderer.m_dirtyCount, 1);
    EXPECT_EQ(renderer.m_dirty[0], R(50, 60, 60, 70));

    auto white = MakePicture(4, 4, [](int, int) { return uint16_t{0xFFFF}; });
    Screen().Fill(0);
    renderer.DrawPicture(white.get(), 0, 0, false, 0, true);
    EXPECT_EQ(Screen().Pixel(3, 3), 0x7BEF);
}

TEST_F(RendererTest, SpritesDrawRelativeToTheViewWithSaveUnder) {
    CPictureHolder holder(999, 30, 20);  // no such resource: black picture
    holder.Picture()->m_surface->Fill(0x0F0F);
    CSprite sprite(&holder, 95, 300, true, false, false, 0xFFFF);
    Screen().Fill(0x2222);
    // The sprite's position is in world coordinates: 95 - 100 = -5 and 300 - 200 = 100 on the
    // screen.
    renderer.m_viewX = 100;
    renderer.m_viewY = 200;
    renderer.DrawSprite(&sprite);  // screen (-5, 100): columns 5..29 at 0..24
    EXPECT_EQ(Screen().Pixel(0, 100), 0x0F0F);
    EXPECT_EQ(Screen().Pixel(24, 119), 0x0F0F);
    EXPECT_EQ(Screen().Pixel(25, 100), 0x2222);
    EXPECT_EQ(renderer.m_dirty[0], R(0, 100, 25, 120));
    // The save-under took the background of the visible part.
    EXPECT_EQ(sprite.m_saveUnder->Pixel(5, 0), 0x2222);
    renderer.EraseSprite(&sprite);
    EXPECT_EQ(Screen().Pixel(0, 100), 0x2222);

    // Entirely above the view: nothing drawn, grabbed or recorded.
    renderer.m_dirtyCount = 0;
    // A marker colour: if the off-screen draw below grabbed any background, it would overwrite
    // this.
    sprite.m_saveUnder->m_surface->Fill(0x7777);
    sprite.m_y = 180;  // dy = -20, height 20
    renderer.DrawSprite(&sprite);
    EXPECT_EQ(renderer.m_dirtyCount, 0);
    EXPECT_EQ(sprite.m_saveUnder->Pixel(0, 0), 0x7777);

    renderer.DrawSpriteAt(&sprite);  // screen coordinates: (95, 180)
    EXPECT_EQ(Screen().Pixel(95, 180), 0x0F0F);
    renderer.EraseSpriteAt(&sprite, 195, 380);  // world point at screen (95, 180)
    // Getting 0x2222 and not the 0x7777 marker shows that DrawSpriteAt saved the background afresh
    // before it drew.
    EXPECT_EQ(Screen().Pixel(95, 180), 0x2222);
}

TEST_F(RendererTest, DrawPictureIntoClipsToTheDestination) {
    auto text = MakePicture(100, 10, [](int x, int) { return static_cast<uint16_t>(x + 1); });
    auto button = MakePicture(30, 20, [](int, int) { return uint16_t{0}; });
    DrawPictureInto(text.get(), button.get(), 4, 3, false, 0, false);
    EXPECT_EQ(button->Pixel(3, 5), 0);
    // Button column 4 shows text column 0, coloured 1, and column 29 shows text column 25,
    // coloured 26. The text's 10 rows fill rows 3 to 12, so rows 2 and 13 stay black.
    EXPECT_EQ(button->Pixel(4, 5), 1);
    EXPECT_EQ(button->Pixel(29, 5), 26);
    EXPECT_EQ(button->Pixel(10, 2), 0);
    EXPECT_EQ(button->Pixel(10, 12), 7);
    EXPECT_EQ(button->Pixel(10, 13), 0);
    // Negative offsets take the source from inside; wholly outside does nothing.
    DrawPictureInto(text.get(), button.get(), -50, -5, false, 0, false);
    // Button column 0 now shows text column 50, coloured 51, and column 29 shows column 79. Text
    // rows 5 to 9 land on rows 0 to 4.
    EXPECT_EQ(button->Pixel(0, 0), 51);
    EXPECT_EQ(button->Pixel(29, 4), 80);
    DrawPictureInto(text.get(), button.get(), 31, 0, false, 0, false);
    DrawPictureInto(text.get(), button.get(), 0, -11, false, 0, false);
    EXPECT_EQ(button->Pixel(0, 0), 51);
}

TEST_F(RendererTest, PresentAllHandsTheWholeBackBufferToThePlatform) {
    Screen().SetPixel(0, 0, 0xF800);  // display (0, 0) is the view's top-right corner
    // No rectangle is recorded first: PresentAll sends the full screen regardless of the dirty
    // list.
    renderer.PresentAll();
    ASSERT_EQ(m_backend.presents.size(), 1u);
    EXPECT_EQ(m_backend.presents[0][0], R(0, 0, 240, 320));
    EXPECT_EQ(m_backend.ViewPixel(319, 0), 0xF800);
    // Presenting must leave the back buffer as the draw target, so later drawing goes to the same
    // surface.
    EXPECT_EQ(g_drawTarget, &Screen());
}

}  // namespace
