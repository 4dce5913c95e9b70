// Rules the generated pictures must keep for the game to draw them right: key colours, the
// glyph-strip layout, painted controls that line up with their backgrounds, and frame sets that
// read as animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "art_files.h"
#include "graphics/font.h"
#include "graphics/picture.h"
#include "platform/resource_pack.h"
#include "test_support.h"

namespace {

int Dist(uint16_t a, uint16_t b) {
    int dr = std::abs((a >> 11) - (b >> 11)), dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) / 2,
        db = std::abs((a & 31) - (b & 31));
    return std::max({dr, dg, db});
}

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

// Every picture the game draws keyed with its top-left pixel.
std::vector<int> KeyedPictures() {
    std::vector<int> ids;
    for (auto r :
         {Range(244, 252), Range(256, 260), Range(325, 327), Range(341, 349), Range(358, 369),
          Range(585, 600), Range(604, 612), Range(632, 638), Range(640, 659), Range(663, 680)})
        ids.insert(ids.end(), r.begin(), r.end());
    for (int id : {255, 269, 377, 379, 380, 407, 408, 409, 410, 411,
                   412, 413, 415, 416, 419, 420, 503, 506, 581, 689})
        ids.push_back(id);
    return ids;
}

TEST(ArtRules, KeyedPicturesHaveACleanKeyBackground) {
    for (int id : KeyedPictures()) {
        SCOPED_TRACE("picture " + std::to_string(id));
        ArtPicture p = LoadArtPicture(id);
        ASSERT_GT(p.w, 0);
        uint16_t key = p.at(0, 0);
        size_t keyCount = 0, near = 0;
        for (uint16_t px : p.px) {
            if (px == key)
                ++keyCount;
            else if (Dist(px, key) <= 2)
                ++near;
        }
        // A fringe of almost-key pixels would show as a halo: outside must be exactly the key.
        EXPECT_EQ(near, 0u);
        EXPECT_LT(keyCount, p.px.size()) << "nothing but key";
        EXPECT_GT(keyCount, 0u);
    }
}

TEST(ArtRules, LogoAndDialogKeys) {
    // The splash fades the logo in keyed with black: black only outside the round emblem.
    ArtPicture logo = LoadArtPicture(350);
    ASSERT_EQ(logo.w, 180);
    EXPECT_EQ(logo.at(0, 0), 0);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 180; ++x)
            if ((x - 90) * (x - 90) + (y - 90) * (y - 90) < 70 * 70) {
                ASSERT_NE(logo.at(x, y), 0) << x << "," << y;
            }
    // The dialog panel is drawn keyed with its pixel (1, 1): only its outer ring has it.
    ArtPicture panel = LoadArtPicture(532);
    ASSERT_EQ(panel.w, 140);
    uint16_t key = panel.at(1, 1);
    for (int y = 2; y < panel.h - 2; ++y)
        for (int x = 2; x < panel.w - 2; ++x) ASSERT_NE(panel.at(x, y), key) << x << "," << y;
}

class PackedArt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        const char* path = std::getenv("STARBREAK_PACK");
        ASSERT_NE(path, nullptr);
        auto pack = platform::ResourcePack::FromFile(path, error);
        ASSERT_NE(pack, nullptr) << error;
        platform::InstallResourcePack(std::move(pack));
    }
    static void TearDownTestSuite() { platform::InstallResourcePack(nullptr); }
};

// Each strip and the cell its digits share.
struct StripCase {
    int id;
    int digit;
};
const StripCase kStrips[] = {{255, 17}, {503, 15}};

class PackedStrip : public PackedArt, public ::testing::WithParamInterface<StripCase> {};

TEST_P(PackedStrip, LoadsFortyFourGlyphsWithTabularDigits) {
    const int digit = GetParam().digit;
    CFont font;
    font.Load(uint32_t(GetParam().id), 22, 662, 48);
    ASSERT_NE(font.m_strip, nullptr);
    EXPECT_EQ(font.m_lastGlyph, 43);
    EXPECT_EQ(font.m_glyphs[0].start, 0);
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(font.m_glyphs[d].height, digit) << "digit " << d;
        EXPECT_EQ(font.m_glyphs[d].start, digit * d);
    }
    for (int g = 10; g < 44; ++g) {
        EXPECT_GE(font.m_glyphs[g].height, 3) << "glyph " << g;
        EXPECT_LE(font.m_glyphs[g].height, 24) << "glyph " << g;  // a W and its outline
    }
    EXPECT_LE(font.m_glyphs[43].start + font.m_glyphs[43].height, 660);
    // Markers are painted over once loaded: no marker colour is left in column 0.
    for (int r = 0; r < 662; ++r) EXPECT_NE(font.m_strip->Pixel(0, r), 0xFFFF) << "row " << r;
    // Lookups the screens rely on: ':' 10, '.' 12, ',' 13, 'A' 17, lower case blank.
    EXPECT_EQ(font.Glyph(uint8_t(':' - 48)).start, font.m_glyphs[10].start);
    EXPECT_EQ(font.Glyph(uint8_t('.' - 48)).start, font.m_glyphs[12].start);
    EXPECT_EQ(font.Glyph(uint8_t(',' - 48)).start, font.m_glyphs[13].start);
    EXPECT_EQ(font.Glyph(uint8_t('A' - 48)).start, font.m_glyphs[17].start);
    EXPECT_EQ(font.Glyph(uint8_t('a' - 48)).start, font.m_glyphs[43].start);
}

INSTANTIATE_TEST_SUITE_P(Strips, PackedStrip, ::testing::ValuesIn(kStrips));

// The menu strip writes the player's name into the 138-row name bar, centred on its row 70:
// eight of the widest letter or digit must fit whole, clear of the frame at both ends.
TEST_F(PackedArt, EightWidestCharactersFitTheNameBar) {
    constexpr int kBar = 138, kCentre = 70, kMargin = 6;
    CFont font;
    font.Load(503, 22, 662, 48);
    for (const char* set : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"}) {
        char widest = set[0];
        for (const char* c = set; *c; ++c)
            if (font.Glyph(uint8_t(*c - 48)).height > font.Glyph(uint8_t(widest - 48)).height)
                widest = *c;
        const int name = 8 * font.Glyph(uint8_t(widest - 48)).height;
        const int top = kCentre - name / 2;
        EXPECT_GE(top, kMargin) << "eight of " << widest;
        EXPECT_LE(top + name, kBar - kMargin) << "eight of " << widest;
    }
}

// The pause panel (at display x 70) names itself in the strip above its OPTIONS button (drawn
// from display x 82, rim included): in bright text, every glyph whole, clear of the panel's
// bevel and of the button's rim by a row.
TEST(ArtRules, PausePanelCaptionIsBrightAndClearOfTheButtons) {
    constexpr int kButtonRow = 82 - 70, kBevelRows = 3;
    ArtPicture panel = LoadArtPicture(518);
    ASSERT_GT(panel.w, kButtonRow);
    auto bright = [](uint16_t px) {
        return (px >> 11) >= 26 && ((px >> 5) & 63) >= 52 && (px & 31) >= 26;
    };
    int caption = 0, first = panel.w, last = -1;
    for (int y = 0; y < panel.h; ++y)
        for (int x = 0; x < kButtonRow + 2; ++x)
            if (bright(panel.at(x, y))) {
                ++caption;
                first = std::min(first, x);
                last = std::max(last, x);
            }
    EXPECT_GT(caption, 30) << "six letters in bright text";
    EXPECT_GE(first, kBevelRows);
    EXPECT_LE(last, kButtonRow - 2);
}

// What the game decodes from the pack is what the generator drew, pixel for pixel.
TEST_F(PackedArt, PackedPicturesDecodeToTheDrawnPixels) {
    for (const AssetRow& r : AssetRows()) {
        if (r.type != "PCT") continue;
        SCOPED_TRACE("picture " + std::to_string(r.id));
        ArtPicture drawn = LoadArtPicture(r.id);
        CPicture pic;
        pic.Load(uint32_t(r.id), int32_t(r.a), int32_t(r.b));
        int wrong = 0;
        for (int y = 0; y < drawn.h; ++y)
            for (int x = 0; x < drawn.w; ++x) wrong += pic.Pixel(x, y) != drawn.at(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ArtRules, StripLayoutBeforeLoading) {
    for (StripCase strip : kStrips) {
        SCOPED_TRACE("strip " + std::to_string(strip.id));
        ArtPicture p = LoadArtPicture(strip.id);
        ASSERT_EQ(p.h, 662);
        EXPECT_EQ(p.at(0, 660), 0xFFFF) << "marker colour at (0, H - 2)";
        EXPECT_NE(p.at(0, 661), 0xFFFF) << "replacement colour at (0, H - 1)";
        EXPECT_EQ(p.at(0, 661), p.at(0, 0)) << "replacement is the text key";
        int markers = 0;
        for (int r = 1; r <= 659; ++r) markers += p.at(0, r) == 0xFFFF;
        EXPECT_EQ(markers, 44);
        EXPECT_EQ(p.at(0, 661 - strip.digit), 0xFFFF) << "glyph 0 ends after its digit cell";
    }
}

TEST(ArtRules, SameImages) {
    ArtPicture a = LoadArtPicture(355), b = LoadArtPicture(692);
    EXPECT_EQ(a.px, b.px);
    EXPECT_EQ(ReadFileBytes(ArtDir() / "wave_563.wav"), ReadFileBytes(ArtDir() / "wave_564.wav"));
}

// A picture drawn opaque over another at a display position must match it where its own
// look does not differ: idle pictures everywhere, pressed ones at their corners (outside the
// rounded plate).
struct Placement {
    int base;
    int over;
    int x, y;  // display position of `over` inside `base`
    bool idle;
};

TEST(ArtRules, PaintedControlsLineUpWithTheirBackgrounds) {
    std::vector<Placement> cases = {
        {370, 371, 204, 10, true},
        {370, 373, 204, 64, true},
        {370, 376, 160, 145, true},
        {370, 682, 160, 26, true},
        {370, 372, 204, 10, false},
        {370, 374, 204, 64, false},
        {383, 390, 204, 10, true},
        {383, 386, 204, 62, true},
        {383, 388, 155, 17, true},
        {383, 384, 17, 17, true},
        {383, 399, 204, 188, true},
        {383, 391, 204, 10, false},
        {398, 392, 204, 10, true},
        {398, 394, 204, 82, true},
        {398, 396, 204, 184, true},
        {398, 505, 204, 184, false},
        {398, 504, 204, 184, false},
        {502, 422, 184, 5, true},
        {502, 424, 213, 6, true},
        {502, 500, 155, 5, true},
        {502, 498, 174, 72, true},
        {502, 426, 6, 36, true},
        {502, 445, 122, 6, false},
        {502, 446, 54, 290, true},
        {502, 496, 164, 101, true},
        {583, 584, 201, 217, false},
        // The dialog's pressed buttons and the pause panel's, at their drawing places.
        {532, 533, 142 - 55, 162 - 26, false},
        {532, 534, 142 - 55, 41 - 26, false},
        {518, 519, 172 - 70, 6, true},
        {518, 526, 202 - 70, 6, false},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.over) + " on " + std::to_string(c.base));
        ArtPicture base = LoadArtPicture(c.base), over = LoadArtPicture(c.over);
        ASSERT_GT(over.w, 0);
        ASSERT_LE(c.x + over.w, base.w);
        ASSERT_LE(c.y + over.h, base.h);
        int differing = 0;
        for (int y = 0; y < over.h; ++y)
            for (int x = 0; x < over.w; ++x)
                differing += over.at(x, y) != base.at(c.x + x, c.y + y);
        if (c.idle) {
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_GT(differing, over.w * over.h / 8) << "the pressed look must show";
            EXPECT_EQ(over.at(0, 0), base.at(c.x, c.y));
            EXPECT_EQ(over.at(over.w - 1, over.h - 1), base.at(c.x + over.w - 1, c.y + over.h - 1));
        }
    }
}

double RowDifference(const ArtPicture& a, int ra, const ArtPicture& b, int rb) {
    double sum = 0;
    for (int x = 0; x < a.w; ++x) {
        uint16_t p = a.at(x, ra), q = b.at(x, rb);
        sum += std::abs((p >> 11) - (q >> 11)) + std::abs(((p >> 5) & 63) - ((q >> 5) & 63)) / 2.0 +
               std::abs((p & 31) - (q & 31));
    }
    return sum / a.w;
}

TEST(ArtRules, SceneTilesJoinWithoutSeams) {
    // World rows run 148, 147, 146 from the top: the last row of one tile meets the first of the
    // next, and the step there must look like any step inside a tile.
    ArtPicture t146 = LoadArtPicture(146), t147 = LoadArtPicture(147), t148 = LoadArtPicture(148);
    for (auto [upper, lower] : {std::pair{&t148, &t147}, std::pair{&t147, &t146}}) {
        double seam = RowDifference(*upper, 319, *lower, 0);
        double inside =
            (RowDifference(*upper, 318, *upper, 319) + RowDifference(*lower, 0, *lower, 1)) / 2;
        EXPECT_LT(seam, inside * 1.5 + 1.0);
    }
}

size_t Ink(int id) {
    ArtPicture p = LoadArtPicture(id);
    size_t n = 0;
    for (uint16_t px : p.px) n += px != p.at(0, 0);
    return n;
}

TEST(ArtRules, EffectsGrowThenFade) {
    struct Set {
        int first, count;
    };
    for (Set s : {Set{256, 5}, Set{341, 6}, Set{632, 7}, Set{640, 5}, Set{645, 5}, Set{650, 5},
                  Set{655, 5}, Set{664, 6}}) {
        SCOPED_TRACE("frames from " + std::to_string(s.first));
        std::vector<size_t> ink;
        for (int f = 0; f < s.count; ++f) ink.push_back(Ink(s.first + f));
        size_t peak = *std::max_element(ink.begin(), ink.end());
        EXPECT_LT(ink.back(), peak) << "the last frame fades";
        EXPECT_GT(ink.front(), 0u);
    }
}

TEST(ArtRules, MagazineEmptiesAndBlinks) {
    // Bright red-ish and yellow-ish pixels tell the RELOAD frames apart.
    auto warmth = [](int id) {
        ArtPicture p = LoadArtPicture(id);
        long green = 0, red = 0;
        for (uint16_t px : p.px) {
            int r = px >> 11, g = (px >> 5) & 63;
            if (r > 24) {
                red += r;
                green += g / 2;
            }
        }
        return std::pair{red, green};
    };
    auto [r1, g1] = warmth(251);
    auto [r2, g2] = warmth(252);
    EXPECT_GT(g1 * 1.0 / r1, g2 * 1.0 / r2 + 0.3) << "251 yellow, 252 red";
    // Each shot takes one bright rocket out of the clip.
    auto bright = [](int id) {
        ArtPicture p = LoadArtPicture(id);
        size_t n = 0;
        for (uint16_t px : p.px) n += (px >> 11) > 26 && px != p.at(0, 0);
        return n;
    };
    for (int k = 0; k < 6; ++k) EXPECT_GT(bright(244 + k), bright(245 + k)) << "frame " << k;
}

TEST(ArtRules, GenerationIsDeterministic) {
    std::filesystem::path again = TestTempRoot() / "art-again";
    std::filesystem::remove_all(again);
    std::string cmd = std::string(STARBREAK_TEST_BINARY_DIR) + "/tools/starbreak-art " +
                      again.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int compared = 0;
    for (const auto& e : std::filesystem::directory_iterator(ArtDir())) {
        std::string name = e.path().filename().string();
        if (!name.ends_with(".png") && !name.ends_with(".wav")) continue;
        EXPECT_EQ(ReadFileBytes(e.path()), ReadFileBytes(again / name)) << name;
        ++compared;
    }
    EXPECT_EQ(compared, 289);
    std::filesystem::remove_all(again);
}

}  // namespace
