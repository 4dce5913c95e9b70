/*
 * Checks that a font finds its glyphs in a tall strip picture and that a text sprite stacks them
 * into a picture of its own. The strips are built here with known heights and colours, installed
 * as picture 255 and loaded through the font, so each expected row can be worked out by hand.
 * Glyphs are counted from the strip's bottom while pixel rows count from the top, which is why
 * most row numbers are subtracted from the strip height. The last test reads a generated pack
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>

#include "graphics/font.h"
#include "graphics/layered_scene.h"
#include "graphics/renderer.h"
#include "graphics/text_sprite.h"
#include "graphics_fixture.h"
#include "platform/resource_pack.h"

namespace {

constexpr uint16_t kMarker = 0xFFFF;
constexpr uint16_t kPaper = 0x0000;
constexpr int kStripHeight = 662;

uint16_t GlyphColour(int k) {
    // The products run from 0x0841 to 0xF79E, so no glyph has the paper or marker colour. Colours
    // repeat after 30 glyphs: 0 and 30 look alike.
    return static_cast<uint16_t>(0x0841 * (k % 30 + 1));
}

// A strip with glyphs of the given heights from the bottom up, each filled with its colour in
// columns 1 to 21, and a marker row in column 0 where each glyph ends.
TestPicture Strip(const std::vector<int>& heights) {
    TestPicture p = MakeTestPicture(22, kStripHeight, [](int, int) { return kPaper; });
    auto at = [&](int x, int y) -> uint16_t& { return p.pixels[static_cast<size_t>(y) * 22 + x]; };
    // The reference marker sits one row above the bottom, where the generated pack test also reads
    // its marker colour.
    at(0, kStripHeight - 2) = kMarker;
    int e = 0;
    for (size_t k = 0; k < heights.size(); ++k) {
        for (int row = e; row < e + heights[k]; ++row) {
            for (int x = 1; x < 22; ++x) at(x, kStripHeight - 1 - row) = GlyphColour(int(k));
        }
        e += heights[k];
        // The marker lands on the first row of the following glyph: after a 17-row glyph it is at
        // y = 661 - 17 = 644. The heights may add up to 661 at most, or this row would fall
        // outside the picture.
        at(0, kStripHeight - 1 - e) = kMarker;
    }
    return p;
}

// Digits 17 rows, seven punctuation places 8, letters 16, the blank 12.
std::vector<int> ShippedHeights() {
    std::vector<int> h(10, 17);
    h.insert(h.end(), 7, 8);
    h.insert(h.end(), 26, 16);
    h.push_back(12);
    return h;
}

class FontTest : public GraphicsTest {
  protected:
    void LoadStrip(const std::vector<int>& heights) {
        InstallPictures({{255, Strip(heights)}});
        font.Load(255, 22, kStripHeight, 48);
    }
    CFont font;
};

TEST_F(FontTest, BuildsTheGlyphTableAndPaintsOutTheMarkers) {
    LoadStrip(ShippedHeights());
    // This is an index, not a count: 44 glyphs end at 43.
    EXPECT_EQ(font.m_lastGlyph, 43);
    EXPECT_EQ(font.m_cellWidth, 22);
    EXPECT_EQ(font.m_glyphs[0].start, 0);
    EXPECT_EQ(font.m_glyphs[0].height, 17);
    EXPECT_EQ(font.m_glyphs[1].start, 17);
    EXPECT_EQ(font.m_glyphs[43].height, 12);
    // A marker left in column 0 would be drawn along with the glyph whose row it shares.
    for (int y = 0; y < kStripHeight; ++y) ASSERT_NE(font.m_strip->Pixel(0, y), kMarker) << y;
    // The glyph rectangle covers exactly the glyph's rows.
    const Rect r = font.GlyphRect(font.m_glyphs[1]);
    EXPECT_EQ(r.top, kStripHeight - 34);
    EXPECT_EQ(r.bottom, kStripHeight - 17);
    EXPECT_EQ(font.m_strip->Pixel(5, r.top), GlyphColour(1));
    EXPECT_EQ(font.m_strip->Pixel(5, r.bottom - 1), GlyphColour(1));
}

TEST_F(FontTest, LooksCharactersUp) {
    LoadStrip(ShippedHeights());
    // Glyph takes the character's distance from '0' as a byte, so characters below '0' wrap round:
    // '.' is 46, and 46 - 48 becomes 254.
    auto glyphOf = [&](char16_t c) { return font.Glyph(static_cast<uint8_t>(c - 48)); };
    // Start and height together identify a table entry, since many glyphs share a height.
    auto same = [](CFont::GlyphEntry a, CFont::GlyphEntry b) {
        return a.start == b.start && a.height == b.height;
    };
    struct Case {
        char16_t c;
        int glyph;
    } cases[] = {{u'0', 0},
                 {u'9', 9},
                 {u'A', 17},
                 {u'Z', 42},
                 {u'a', 43},
                 {u'z', 43},
                 {u'.', 12},
                 {u',', 13},
                 {u'\'', 14},
                 {u'(', 15},
                 {u')', 16},
                 {u'#', 43},
                 {u'[', 37} /* codes after Z shift by six */,
                 {u'~', 43}};
    for (const Case& c : cases) {
        EXPECT_TRUE(same(glyphOf(c.c), font.m_glyphs[c.glyph])) << static_cast<char>(c.c);
    }
}

TEST_F(FontTest, StripsWithoutMarkersOrWithTooManyStayInBounds) {
    LoadStrip({});  // only the reference marker: no complete glyph, every character blank
    EXPECT_EQ(font.m_lastGlyph, 0);
    // Covers each value a byte can hold, so no character can reach outside the empty table.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(font.Glyph(static_cast<uint8_t>(i)).height, 0);

    // The 130 glyphs of 5 rows take 650 rows, so they still fit the strip and only the table limit
    // cuts them off.
    LoadStrip(std::vector<int>(130, 5));  // 130 markers: the table keeps 100
    EXPECT_EQ(font.m_lastGlyph, 99);
    EXPECT_EQ(font.m_glyphs[99].start, 99 * 5);
    // Index 98 still has an entry of its own; 200 lies beyond the last one and falls back to entry
    // 99.
    EXPECT_EQ(font.Glyph(98).start, 98 * 5);
    EXPECT_EQ(font.Glyph(200).start, 99 * 5);
}

class TextSpriteTest : public FontTest {
  protected:
    void SetUp() override {
        // The strip has to be loaded before Init, which already renders a space from the font.
        LoadStrip(ShippedHeights());
        text.Init(10, 20, &font, 8, true, false);
    }
    // Releases the text while the font, the renderer and the backend still exist.
    void TearDown() override { text.Release(); }
    int Height() const { return text.m_picture->m_height; }
    CRenderer renderer;  // sets g_drawTarget to a back buffer
    CTextSprite text;
};

TEST_F(TextSpriteTest, RendersFirstCharacterAtTheBottom) {
    EXPECT_EQ(text.m_sprite->m_key, kPaper);
    EXPECT_EQ(Height(), 12);  // the initial single space: the blank glyph
    // The first '0' fills rows 33 to 49, the second 16 to 32 and the 'A' 0 to 15. The pixels below
    // sample the edges of the first and last glyph.
    text.SetText(u"00A");     // 17 + 17 + 16
    ASSERT_EQ(Height(), 50);
    EXPECT_EQ(text.m_picture->m_width, 22);
    EXPECT_EQ(text.m_picture->Pixel(5, 49), GlyphColour(0));
    EXPECT_EQ(text.m_picture->Pixel(5, 33), GlyphColour(0));
    EXPECT_EQ(text.m_picture->Pixel(5, 15), GlyphColour(17));
    EXPECT_EQ(text.m_picture->Pixel(5, 0), GlyphColour(17));
    // Rendering the text must leave drawing directed at the back buffer, or later drawing would go
    // elsewhere.
    EXPECT_EQ(g_drawTarget, renderer.BackBuffer());
    // The sprite shows the new picture with a save-under of its size.
    EXPECT_EQ(text.m_sprite->m_picture, text.m_picture.get());
    ASSERT_NE(text.m_sprite->m_saveUnder, nullptr);
    EXPECT_EQ(text.m_sprite->m_saveUnder->m_height, 50);
    EXPECT_EQ(text.m_sprite->m_x, 10);
    EXPECT_EQ(text.m_sprite->m_y, 20);
}

TEST_F(TextSpriteTest, RendersAtMostMaxCharsAndKeepsTextOnEmpty) {
    text.SetText(u"12345678901");  // 11 characters, 8 allowed
    EXPECT_EQ(Height(), 8 * 17);
    // Row 0 belongs to the last character drawn, so this shows that the surplus is cut from the
    // end of the text.
    EXPECT_EQ(text.m_picture->Pixel(5, 0), GlyphColour(8));  // the 8th character, "8"
    text.SetText(u"");
    EXPECT_EQ(Height(), 8 * 17);
    text.SetText(u"A B");
    EXPECT_EQ(Height(), 16 + 12 + 16);
}

TEST_F(TextSpriteTest, SetTextAndMarkMarksTheSpriteChanged) {
    class Scene : public CLayeredScene {
      public:
        int32_t ViewX() const override { return 0; }
        int32_t ViewY() const override { return 0; }
    } scene;
    scene.AddSprite(text.Sprite(), 7);
    // Adding the sprite may have marked a layer already; after this reset the 7 can only come from
    // SetTextAndMark.
    scene.m_lowestChangedLayer = CLayeredScene::kNoneChanged;
    text.SetTextAndMark(u"9", scene);
    EXPECT_EQ(scene.m_lowestChangedLayer, 7);
    // The scene ends with this test but the text lives until TearDown, so the sprite is taken out
    // first.
    scene.RemoveSprite(text.Sprite());
}

}  // namespace

namespace {

// The generated pack's glyph strips must follow the layout the font reads.
TEST_F(GraphicsTest, GeneratedGlyphStripsHoldFortyFourGlyphs) {
    // The test needs this variable to name a pack file and fails, rather than skips, when it is
    // unset.
    const char* path = std::getenv("STARBREAK_PACK");
    ASSERT_NE(path, nullptr);
    std::string error;
    auto pack = platform::ResourcePack::FromFile(path, error);
    ASSERT_NE(pack, nullptr) << error;
    platform::InstallResourcePack(std::move(pack));
    for (uint32_t id : {255u, 503u}) {
        SCOPED_TRACE(id);
        CPicture raw;
        // A separate copy of the strip, because the font paints the markers out of the one it
        // loads.
        raw.Load(id, 22, kStripHeight);
        const uint16_t marker = raw.Pixel(0, kStripHeight - 2);
        CFont font;
        font.Load(id, 22, kStripHeight, 48);
        EXPECT_EQ(font.m_lastGlyph, 43);
        EXPECT_EQ(font.m_glyphs[0].start, 0);
        for (int g = 0; g < 44; ++g) EXPECT_GT(font.m_glyphs[g].height, 0) << "glyph " << g;
        // Checks rows 1 to 660 of column 0, leaving out the first and last row of the strip.
        for (int y = 1; y < kStripHeight - 1; ++y) ASSERT_NE(font.m_strip->Pixel(0, y), marker);
    }
}

}  // namespace
