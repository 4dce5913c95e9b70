/*
 * Turns drawing functions registered by id into cached RGB565 pictures, composes those into mock
 * screens and writes PNG and wave files. Registering only stores a function; the first
 * Registry::Get for an id runs it, checks the size of the result and keeps it, so later calls
 * return the same object. Pictures registered through Opaque or Keyed are drawn on a fresh Canvas
 * and then pass through Quantise. Mockup fetches pictures with Get and copies them into one frame,
 * converting display positions to landscape ones. The global registry, the mock-up map and the
 * font cache are built on first use and shared by all callers.
 */
#include "art.h"

#include <cairo-ft.h>
#include <ft2build.h>

#include "graphics/surface.h"
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace art {

// ---------------------------------------------------------------------------------------------
// Colours

Rgb Mix(Rgb a, Rgb b, double t) {
    // t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate beyond the
    // two colours.
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, double k) {
    return Rgb{a.r * k, a.g * k, a.b * k};
}

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
// 255, where a plain shift would stop at 248. Expects v in 0..31.
static uint8_t Expand5(int v) {
    return uint8_t(v << 3 | v >> 2);
}
static uint8_t Expand6(int v) {
    return uint8_t(v << 2 | v >> 4);
}

void Expand565(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = Expand5(p >> 11);
    g = Expand6((p >> 5) & 63);
    b = Expand5(p & 31);
}

// To565 undoes this exactly: its threshold of 0.5 absorbs the tiny rounding error of the division
// by 255.
Rgb From565(uint16_t p) {
    uint8_t r, g, b;
    Expand565(p, r, g, b);
    return Rgb{r / 255.0, g / 255.0, b / 255.0};
}

// Chooses the level for an 8-bit value between the two neighbouring expanded levels, by a
// threshold in [0, 1); a value exactly on a level never dithers.
static int Level(double v8, int maxLevel, double threshold, bool five) {
    // Worked example with maxLevel 31 and v8 = 100: the estimate is level 12, which expands to 99,
    // and level 13 expands to 107. The fraction is (100 - 99) / 8 = 0.125, so a threshold of 0.5
    // gives 12 and one of 0.09 gives 13.
    v8 = std::clamp(v8, 0.0, 255.0);
    // Only an estimate, because the expanded levels are not evenly spaced; the two loops below
    // move it until ex(lo) <= v8 < ex(lo + 1).
    int lo = int(v8 * maxLevel / 255.0);
    lo = std::clamp(lo, 0, maxLevel);
    auto ex = [&](int l) { return double(five ? Expand5(l) : Expand6(l)); };
    while (lo > 0 && ex(lo) > v8) --lo;
    while (lo < maxLevel && ex(lo + 1) <= v8) ++lo;
    // The top level has no upper neighbour to interpolate towards.
    if (lo == maxLevel) return lo;
    double frac = (v8 - ex(lo)) / (ex(lo + 1) - ex(lo));
    return frac > threshold ? lo + 1 : lo;
}

// Takes channels on a 0..255 scale, unlike Rgb. All three share one threshold, and Level clamps
// each, so sums slightly above 255 are harmless to the neighbouring bit fields.
static uint16_t Pack(double r8, double g8, double b8, double t) {
    return uint16_t(Level(r8, 31, t, true) << 11 | Level(g8, 63, t, false) << 5 |
                    Level(b8, 31, t, true));
}

// An exact tie goes to the lower level, since Level compares with a strict greater-than.
uint16_t To565(Rgb c) {
    return Pack(c.r * 255, c.g * 255, c.b * 255, 0.5);
}

// ---------------------------------------------------------------------------------------------
// Images

Image Image::Crop(int x, int y, int cw, int ch) const {
    Image out(cw, ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
            // The rectangle may overhang the source on any side; pixels with no source become 0,
            // which is black.
            int sx = x + i, sy = y + j;
            out.at(i, j) = (sx >= 0 && sy >= 0 && sx < w && sy < h) ? at(sx, sy) : 0;
        }
    return out;
}

// The left edge of the landscape view becomes the bottom row. For a 320 x 240 view, (0, 0) goes to
// stored (0, 319) and (319, 0) goes to (0, 0).
Image TurnToStored(const Image& land) {
    Image out(land.h, land.w);
    for (int ly = 0; ly < land.h; ++ly)
        for (int lx = 0; lx < land.w; ++lx) out.at(ly, land.w - 1 - lx) = land.at(lx, ly);
    return out;
}

// Exact inverse of TurnToStored: stored (ly, W - 1 - lx) has st.h equal to W, so it lands on (W -
// 1 - (W - 1 - lx), ly), which is (lx, ly).
Image TurnToLandscape(const Image& st) {
    Image out(st.h, st.w);
    for (int sy = 0; sy < st.h; ++sy)
        for (int sx = 0; sx < st.w; ++sx) out.at(st.h - 1 - sy, sx) = st.at(sx, sy);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Fonts

namespace {
// Keeps the FreeType library and every loaded face for the rest of the run. If the constructor
// throws, the static in FontFace stays uninitialised and the next call tries again.
struct FontStore {
    FT_Library lib = nullptr;
    std::map<Face, cairo_font_face_t*> faces;
    FontStore() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
    }
};

const char* FontPath(Face f) {
    switch (f) {
        case Face::Display:
            return "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
        case Face::Bold:
            return "/usr/share/fonts/truetype/play/Play-Bold.ttf";
        case Face::Regular:
            return "/usr/share/fonts/truetype/play/Play-Regular.ttf";
        case Face::Mono:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    }
    return "";
}
}  // namespace

// The returned pointer is borrowed from the cache. A caller must not destroy it, because later
// calls for the same face hand out the same pointer.
cairo_font_face_t* FontFace(Face f) {
    static FontStore store;
    auto it = store.faces.find(f);
    if (it != store.faces.end()) return it->second;
    FT_Face face;
    if (FT_New_Face(store.lib, FontPath(f), 0, &face))
        throw std::runtime_error(std::string("cannot load font ") + FontPath(f));
    // Cairo keeps using the FT_Face behind this object, so the FT_Face must not be released while
    // the cached font face is in use.
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    store.faces[f] = cf;
    return cf;
}

// ---------------------------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    // Without metric hinting, advances are not rounded to whole pixels, so measured widths follow
    // small changes of font size, which TextFit makes in half-unit steps.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, fo);
    cairo_font_options_destroy(fo);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::SetColour(Rgb c, double alpha) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
}

void Canvas::Fill(Rgb c) {
    cairo_save(cr_);
    // SOURCE replaces the pixels, alpha included, instead of blending over them. The save and
    // restore keep this operator from leaking into later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SetColour(c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// cairo_rectangle adds to the current path, so a path the caller has left unpainted would be
// filled along with it. The colour stays set as the source afterwards.
void Canvas::Rect(double x, double y, double w, double h, Rgb c, double alpha) {
    cairo_rectangle(cr_, x, y, w, h);
    SetColour(c, alpha);
    cairo_fill(cr_);
}

// Only builds the path; the caller fills or strokes it. Cairo joins the four arcs with straight
// edges as they are added, clockwise from the top right.
void Canvas::RoundRectPath(double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap.
    r = std::min({r, w / 2, h / 2});
    // Stops Cairo from drawing a line from an earlier current point to the first arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::VerticalGradient(double x, double y, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::Glow(double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // A straight fade would still have 0.6 of the alpha at this distance; dropping to 0.45
    // concentrates the light near the centre and leaves a longer faint tail.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// Paints three nested shapes, each covering the middle of the one before, so only a ring of the
// lower ones stays visible. With radius 4 and bevel 2 there is a 1 pixel rim, a 2 pixel edge and
// then the face, with radii 4, 3 and 1.
void Canvas::Panel(double x, double y, double w, double h, double radius, Rgb face, Rgb faceBottom,
                   double bevel) {
    // Dark rim, then light and shadow edges, then the face.
    RoundRectPath(x, y, w, h, radius);
    SetColour(pal::kBevelLo);
    cairo_fill(cr_);
    RoundRectPath(x + 1, y + 1, w - 2, h - 2, radius - 1);
    cairo_pattern_t* edge = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    cairo_pattern_add_color_stop_rgb(edge, 0, pal::kBevelHi.r, pal::kBevelHi.g, pal::kBevelHi.b);
    Rgb lo = Scale(faceBottom, 0.45);
    cairo_pattern_add_color_stop_rgb(edge, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr_, edge);
    cairo_fill(cr_);
    cairo_pattern_destroy(edge);
    double inset = 1 + bevel;
    RoundRectPath(x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius - inset);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + inset, 0, y + h - inset);
    cairo_pattern_add_color_stop_rgb(p, 0, face.r, face.g, face.b);
    cairo_pattern_add_color_stop_rgb(p, 1, faceBottom.r, faceBottom.g, faceBottom.b);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::Button(double x, double y, double w, double h, std::string_view label, bool pressed,
                    double textSize) {
    // Zero or less asks for an automatic size: a height of 20 gives 15.6, while a height of 40
    // would give 31.2 and is capped at 26.
    if (textSize <= 0) textSize = std::min(h * 0.78, 26.0);
    TextStyle s;
    s.face = Face::Display;
    s.size = textSize;
    s.letterSpacing = textSize * 0.06;
    if (!pressed) {
        Panel(x, y, w, h, 4, pal::kPanelLight, pal::kPanel);
        // A thin amber line under the top bevel marks it as a button, not a plain panel.
        Rect(x + 5, y + 3, w - 10, 1, pal::kLabel, 0.35);
        s.fill = pal::kLabel;
        s.outline = 2.0;
        s.outlineColour = pal::kPanelDark;
        TextFit(label, x + w / 2, y + h / 2 + 0.5, w - 8, s);
    } else {
        // Sunk: dark rim all round, lit amber face shifted by one pixel.
        RoundRectPath(x, y, w, h, 4);
        SetColour(pal::kBevelLo);
        cairo_fill(cr_);
        // Offset by 2 but only 3 smaller, so the dark rim is 2 pixels wide at the top and left and
        // 1 pixel at the bottom and right. That makes the plate look sunk.
        RoundRectPath(x + 2, y + 2, w - 3, h - 3, 3);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y + 2, 0, y + h);
        cairo_pattern_add_color_stop_rgb(p, 0, pal::kPressedDeep.r, pal::kPressedDeep.g,
                                         pal::kPressedDeep.b);
        cairo_pattern_add_color_stop_rgb(p, 0.35, pal::kPressed.r, pal::kPressed.g,
                                         pal::kPressed.b);
        cairo_pattern_add_color_stop_rgb(p, 1, pal::kLabelHot.r, pal::kLabelHot.g,
                                         pal::kLabelHot.b);
        cairo_set_source(cr_, p);
        cairo_fill(cr_);
        cairo_pattern_destroy(p);
        s.fill = pal::kInk;
        s.outline = 0;
        // Both centre coordinates are 1 more than in the idle case, so the label moves with the
        // plate.
        TextFit(label, x + w / 2 + 1, y + h / 2 + 1.5, w - 8, s);
    }
}

// Appends glyph outlines to the current path without painting. Text has to call it again before
// each stroke or fill, because those consume the path.
void Canvas::TextPath(std::string_view text, double x, double y, const TextStyle& s) {
    cairo_set_font_face(cr_, FontFace(s.face));
    cairo_set_font_size(cr_, s.size);
    if (s.letterSpacing == 0) {
        cairo_move_to(cr_, x, y);
        // A string_view need not end in a zero byte, which Cairo requires, hence the copy.
        cairo_text_path(cr_, std::string(text).c_str());
        return;
    }
    double pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        // ASCII only: every label of the game is.
        char buf[2] = {text[i], 0};
        cairo_move_to(cr_, pen, y);
        cairo_text_path(cr_, buf);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, buf, &e);
        pen += e.x_advance + s.letterSpacing;
    }
}

double Canvas::TextWidth(std::string_view text, const TextStyle& s) {
    cairo_set_font_face(cr_, FontFace(s.face));
    cairo_set_font_size(cr_, s.size);
    std::string t(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, t.c_str(), &e);
    double w = e.x_advance;
    // Spacing counts only between letters: five letters at 1.5 add 6. The empty check matters
    // because size() - 1 would wrap to a huge unsigned number.
    if (s.letterSpacing != 0 && !text.empty()) w += s.letterSpacing * double(text.size() - 1);
    return w;
}

void Canvas::Text(std::string_view text, double x, double y, const TextStyle& s, Align align,
                  bool centreY) {
    double w = TextWidth(text, s);
    if (align == Align::Center) x -= w / 2;
    if (align == Align::Right) x -= w;
    if (centreY) {
        cairo_set_font_face(cr_, FontFace(s.face));
        cairo_set_font_size(cr_, s.size);
        cairo_text_extents_t e;
        // Measuring a fixed capital instead of the text itself gives labels of one style the same
        // baseline whatever letters they contain. A capital height of 14 puts the baseline 7 below
        // the centre.
        cairo_text_extents(cr_, "H", &e);
        y += e.height / 2;
    }
    // Layers go from back to front, halo, outline, fill, because strokes also cover the inside of
    // the glyphs and the fill has to hide that part.
    cairo_save(cr_);
    if (s.glow > 0) {
        // Several widening strokes at falling opacity make a soft halo.
        for (int i = 4; i >= 1; --i) {
            TextPath(text, x, y, s);
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            // For a glow of 4 the widths are 8, 6, 4 and 2, reaching 4, 3, 2 and 1 pixels outward.
            // Close to the glyph all four overlap and build up to about half opacity.
            cairo_set_line_width(cr_, s.glow * i / 2.0);
            SetColour(s.glowColour, 0.16);
            cairo_stroke(cr_);
        }
    }
    if (s.outline > 0) {
        TextPath(text, x, y, s);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        // A stroke is centred on the outline, so half of it lies under the fill; doubling the
        // width leaves the full requested thickness visible outside.
        cairo_set_line_width(cr_, s.outline * 2);
        SetColour(s.outlineColour);
        cairo_stroke(cr_);
    }
    TextPath(text, x, y, s);
    SetColour(s.fill);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Works on its own copy of the style and shrinks only the size; letter spacing, outline and glow
// keep their values. Shrinking ends once the size is 6 or less, so a very long text can still be
// wider than maxWidth.
void Canvas::TextFit(std::string_view text, double x, double y, double maxWidth, TextStyle s,
                     Align align) {
    while (s.size > 6 && TextWidth(text, s) > maxWidth) s.size -= 0.5;
    Text(text, x, y, s, align, true);
}

// Hashes the pair with wrapping unsigned arithmetic and keeps no state. The low 24 bits divided by
// 2^24 give a value from 0 up to but not including 1; seed 0 with index 0 gives exactly 0.
double Canvas::Noise(uint32_t seed, int i) {
    uint32_t x = seed * 0x9E3779B9u ^ uint32_t(i) * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return (x & 0xFFFFFF) / double(0x1000000);
}

// ---------------------------------------------------------------------------------------------
// Quantisation

static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Sixteen distinct thresholds from 0.03125 to 0.96875 repeat every 4 pixels both ways. A red value
// of 100 lies 0.125 of the way from 99 to 107, so 2 pixels in 16 take 107 and the tile averages
// exactly 100.
static double Threshold(int x, int y, bool dither) {
    return dither ? (kBayer[y & 3][x & 3] + 0.5) / 16.0 : 0.5;
}

// Composites every pixel over the matte (black for opaque pictures) and dithers it; with a
// key, pixels below the alpha threshold become exactly the key and no other pixel may equal it.
static Image Quantise(Canvas& c, bool keyed, uint16_t key, Rgb matte, double alphaThreshold,
                      bool dither) {
    // Drawing may still be pending inside Cairo; the flush completes it before the pixels are read
    // directly.
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    Image out(c.w(), c.h());
    for (int y = 0; y < c.h(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < c.w(); ++x) {
            uint32_t p = row[x];  // premultiplied: over black the channel value is the colour
            double a = ((p >> 24) & 255) / 255.0;
            // With a threshold of 0.25, an alpha byte of 63 becomes the key and 64 is kept.
            if (keyed && a < alphaThreshold) {
                out.at(x, y) = key;
                continue;
            }
            // Share of the matte that shows through, on the 0..255 scale. An alpha byte of 128
            // gives 127, so half-covered white (channel 128) over a white matte comes to 255 and
            // over black stays 128.
            double inv = (1 - a) * 255;
            uint16_t q = Pack(((p >> 16) & 255) + matte.r * inv, ((p >> 8) & 255) + matte.g * inv,
                              (p & 255) + matte.b * inv, Threshold(x, y, dither));
            // Flipping the lowest blue bit is the smallest change that sets the pixel apart from
            // the key, so a reader can treat every key value as background.
            if (keyed && q == key) q ^= 1;
            out.at(x, y) = q;
        }
    }
    return out;
}

Image QuantiseOpaque(Canvas& c, bool dither) {
    return Quantise(c, false, 0, Rgb{}, 0, dither);
}

Image QuantiseKeyed(Canvas& c, uint16_t key, Rgb matte, double alphaThreshold, bool dither) {
    return Quantise(c, true, key, matte, alphaThreshold, dither);
}

// The format must use four bytes per pixel, because rows are written as 32-bit words. Kept pixels
// have full alpha, so their premultiplied and plain values are the same.
cairo_surface_t* ImageSurface(const Image& img, bool keyed, uint16_t key, cairo_format_t format) {
    cairo_surface_t* s = cairo_image_surface_create(format, img.w, img.h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < img.h; ++j) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(j) * stride);
        for (int i = 0; i < img.w; ++i) {
            uint16_t p = img.at(i, j);
            if (keyed && p == key) {
                row[i] = 0;
                continue;
            }
            uint8_t r, g, b;
            Expand565(p, r, g, b);
            row[i] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        }
    }
    // Tells Cairo that the pixels changed behind its back, so that it does not use stale cached
    // contents.
    cairo_surface_mark_dirty(s);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Registry

Registry& GlobalRegistry() {
    static Registry r;
    return r;
}

// Runs the module function at once. Modules must not depend on each other's registrations being
// present at this point; such lookups belong inside the drawing functions, which run later.
ModuleRegistrar::ModuleRegistrar(void (*fn)(Registry&)) {
    fn(GlobalRegistry());
}

// A second registration of an id aborts instead of silently replacing the first, which would make
// the result depend on initialisation order.
void Registry::Picture(int id, PictureFn fn) {
    if (pictures_.count(id)) {
        std::fprintf(stderr, "starbreak-art: picture %d registered twice\n", id);
        std::abort();
    }
    pictures_[id] = std::move(fn);
}

void Registry::Opaque(int id, std::function<void(Canvas&)> draw) {
    Picture(id, [draw](Registry&, int w, int h) {
        Canvas c(w, h);
        c.Fill(Rgb{});
        draw(c);
        return Rendered{QuantiseOpaque(c), false, 0};
    });
}

void Registry::Keyed(int id, std::function<void(Canvas&)> draw, Rgb matte, uint16_t key) {
    // 0 stands for the default, so black cannot be requested as a key. The default packs to
    // 0xF01E: 248 lies between levels 247 and 255 and is nearer to 247, which is level 30.
    if (key == 0) key = To565(pal::kKey);
    Picture(id, [draw, matte, key](Registry&, int w, int h) {
        Canvas c(w, h);
        draw(c);
        return Rendered{QuantiseKeyed(c, key, matte), true, key};
    });
}

void Registry::Wave(int id, WaveFn fn) {
    if (waves_.count(id)) {
        std::fprintf(stderr, "starbreak-art: wave %d registered twice\n", id);
        std::abort();
    }
    waves_[id] = std::move(fn);
}

// The name alone identifies the image: a later call with the same name returns the first result
// and ignores its make function. References stay valid because map nodes do not move when others
// are added.
const Image& Registry::Shared(const std::string& name, const std::function<Image()>& make) {
    auto it = shared_.find(name);
    if (it != shared_.end()) return it->second;
    return shared_.emplace(name, make()).first->second;
}

// The entry is stored only after drawing, so a picture function may call Get for other ids, but a
// cycle between pictures would recurse without end. Throws for an unregistered id.
const Rendered& Registry::Get(int id) {
    auto it = rendered_.find(id);
    if (it != rendered_.end()) return it->second;
    auto fn = pictures_.find(id);
    if (fn == pictures_.end()) throw std::runtime_error("no picture " + std::to_string(id));
    const PictureInfo& info = PictureById(id);
    // Width and height swap for turned pictures: a stored size of 240 x 320 is drawn as 320 x 240.
    int vw = info.upright ? info.w : info.h;
    int vh = info.upright ? info.h : info.w;
    Rendered r = fn->second(*this, vw, vh);
    if (r.view.w != vw || r.view.h != vh)
        throw std::runtime_error("picture " + std::to_string(id) + " drawn at the wrong size");
    return rendered_.emplace(id, std::move(r)).first->second;
}

// Cuts pixels that are already quantised, so the dither pattern keeps the phase of the full image
// instead of restarting at the corner of the crop.
Rendered CropView(const Image& full, int x, int y, int w, int h) {
    return Rendered{full.Crop(x, y, w, h), false, 0};
}

// Example: a stored picture of 40 x 100 at display (10, 20) in a 320 view gives x = 320 - 20 - 100
// = 200, y = 10, width 100 and height 40. Display rows count from the right edge of the landscape
// view, hence the subtraction.
LandRect DisplayToLandscape(int dx, int dy, int storedW, int storedH, int viewW) {
    return LandRect{viewW - dy - storedH, dx, storedH, storedW};
}

// ---------------------------------------------------------------------------------------------
// Mock-ups

static std::map<std::string, MockupFn>& MockupMap() {
    static std::map<std::string, MockupFn> m;
    return m;
}
// Unlike pictures and waves, a repeated name replaces the earlier entry.
void RegisterMockup(const std::string& name, MockupFn fn) {
    MockupMap()[name] = std::move(fn);
}
const std::map<std::string, MockupFn>& Mockups() {
    return MockupMap();
}

// Holds a reference, so the registry must outlive the mock-up. The frame starts black.
Mockup::Mockup(Registry& reg, int w, int h) : reg_(reg), frame_(w, h, 0) {}

void Mockup::Blit(const Image& view, int lx, int ly, bool useKey, uint16_t key, bool blend) {
    for (int y = 0; y < view.h; ++y)
        for (int x = 0; x < view.w; ++x) {
            int fx = lx + x, fy = ly + y;
            // Clipping is per pixel, so a picture may lie partly or wholly outside the frame.
            if (fx < 0 || fy < 0 || fx >= frame_.w || fy >= frame_.h) continue;
            uint16_t p = view.at(x, y);
            if (useKey && p == key) continue;
            if (blend) {
                // The game's 50 % blend: per-channel average.
                uint16_t d = frame_.at(fx, fy);
                // Each sum is halved before it is shifted back, as a sum such as 31 + 31 needs one
                // bit more than its field has. Halves round down: 31 over 0 gives 15.
                p = uint16_t((((p >> 11) + (d >> 11)) / 2) << 11 |
                             ((((p >> 5) & 63) + ((d >> 5) & 63)) / 2) << 5 |
                             (((p & 31) + (d & 31)) / 2));
            }
            frame_.at(fx, fy) = p;
        }
}

void Mockup::Place(int id, int dx, int dy, bool keyed, bool blend) {
    const Rendered& r = reg_.Get(id);
    const PictureInfo& info = PictureById(id);
    if (info.upright) {
        // Upright pictures are seen as stored; the mock-up frame is then the stored display.
        Blit(r.view, dx, dy, keyed && r.keyed, r.key, blend);
        return;
    }
    LandRect lr = DisplayToLandscape(dx, dy, info.w, info.h, frame_.w);
    // Both flags must agree, so a picture rendered without a key is copied whole even when the
    // caller asks for keying.
    Blit(r.view, lr.x, lr.y, keyed && r.keyed, r.key, blend);
}

namespace {
// Splits a stored-orientation picture into glyphs stacked from the bottom up. Column 0 carries the
// control pixels: the key in the top row, the replacement colour in the bottom row and the marker
// colour just above that.
struct StripFont {
    Image strip;
    uint16_t marker = 0, key = 0, repl = 0;
    std::vector<std::pair<int, int>> glyphs;  // start from the bottom, height
    explicit StripFont(const Image& stored) : strip(stored) {
        int H = strip.h;
        marker = strip.at(0, H - 2);
        key = strip.at(0, 0);
        repl = strip.at(0, H - 1);
        int start = 0;
        // Walks upward; each marker ends one glyph and its own row belongs to the next. With H =
        // 100, markers at rows 89 and 80 give {0, 10} for rows 90..99 and {10, 9} for rows 81..89.
        // Rows above the last marker form no glyph.
        for (int r = H - 3; r >= 1; --r) {
            int e = H - 1 - r;
            if (strip.at(0, r) == marker) {
                glyphs.push_back({start, e - start});
                start = e;
            }
        }
    }
    // Characters from 0 to Z index by ASCII distance: 0 is 0, 9 is 9, A is 17 and Z is 42. Slots
    // 12 to 16, which fall to < = > ? @ in that run, also serve the five punctuation marks below.
    // Anything else, such as a space or a lower-case letter, takes the last glyph, so the strip
    // needs at least one.
    std::pair<int, int> Glyph(char ch) const {
        int idx;
        if (ch >= '0' && ch <= 'Z')
            idx = ch - '0';
        else if (ch == '\'')
            idx = 14;
        else if (ch == '(')
            idx = 15;
        else if (ch == ')')
            idx = 16;
        else if (ch == ',')
            idx = 13;
        else if (ch == '.')
            idx = 12;
        else
            idx = int(glyphs.size()) - 1;
        if (idx < 0 || idx >= int(glyphs.size())) idx = int(glyphs.size()) - 1;
        return glyphs[idx];
    }
};
}  // namespace

Image Mockup::Stored(int id) {
    const Rendered& r = reg_.Get(id);
    return PictureById(id).upright ? r.view : TurnToStored(r.view);
}

int Mockup::TextHeight(int stripId, std::string_view text) {
    StripFont f(TurnToStored(reg_.Get(stripId).view));
    int total = 0;
    for (char ch : text) total += f.Glyph(ch).second;
    return total;
}

void Mockup::Text(int stripId, std::string_view text, int dx, int dy) {
    StripFont f(TurnToStored(reg_.Get(stripId).view));
    int H = f.strip.h;
    // Starts at the bottom edge of the whole text and moves up by each glyph's height. With dy =
    // 50 and heights 10 and 9, pos goes from 69 to 59 to 50, so the last glyph ends exactly at dy.
    int pos = dy + TextHeight(stripId, text);
    for (char ch : text) {
        auto [gs, gh] = f.Glyph(ch);
        Image g(f.strip.w, gh);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < f.strip.w; ++x) {
                uint16_t p = f.strip.at(x, H - gs - gh + y);
                // The marker is control data that must not show, so in column 0 it is swapped for
                // the replacement colour; the same colour elsewhere in the glyph is kept.
                g.at(x, y) = (x == 0 && p == f.marker) ? f.repl : p;
            }
        pos -= gh;
        LandRect lr = DisplayToLandscape(dx, pos, g.w, g.h, frame_.w);
        Blit(TurnToLandscape(g), lr.x, lr.y, true, f.key);
    }
}

void Mockup::GreyOut() {
    // The game's own grey-out, so the mock-up shows what the player will see.
    CSurface view(frame_.px.data(), frame_.w, frame_.h, frame_.w * 2);
    view.GreyOut();
}

// ---------------------------------------------------------------------------------------------
// Output

bool WritePng(const std::string& path, const Image& img) {
    // 8-bit RGB, each channel the expanded RGB565 value.
    cairo_surface_t* s = ImageSurface(img, false, 0, CAIRO_FORMAT_RGB24);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// Writes the lowest byte first, as RIFF files require, whatever the byte order of the host.
static void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
static void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
static void PutTag(std::vector<uint8_t>& v, const char* t) {
    v.insert(v.end(), t, t + 4);
}

// Writes unsigned 8-bit samples with silence at 128: 1.0 maps to 255 and -1.0 to 1 before dither.
// Samples beyond that range are clipped.
bool WriteWave(const std::string& path, const std::vector<float>& samples, int rate,
               float* peakOut) {
    std::vector<uint8_t> data;
    data.reserve(samples.size());
    float peak = 0;
    // Triangular dither from a fixed generator keeps quiet tails smooth and output repeatable.
    uint32_t seed = 0x1234567u;
    auto rnd = [&]() {
        seed = seed * 1664525u + 1013904223u;
        // Uses the upper 24 bits, as the low bits of such a generator repeat quickly. The result
        // is at least 0 and below 1.
        return (seed >> 8) / double(1 << 24);
    };
    for (float s : samples) {
        // Taken before clamping, so a reported peak above 1 tells the caller that samples were
        // clipped.
        peak = std::max(peak, std::fabs(s));
        // The difference of two random values, halved, stays below half a step, so exact silence
        // still rounds to 128.
        double v = std::clamp(double(s), -1.0, 1.0) * 127.0 + 128.0 + (rnd() - rnd()) * 0.5;
        data.push_back(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
    }
    if (peakOut) *peakOut = peak;
    std::vector<uint8_t> f;
    PutTag(f, "RIFF");
    // The size excludes the first 8 bytes: 4 for the WAVE tag, 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    Put32(f, uint32_t(36 + data.size()));
    PutTag(f, "WAVE");
    PutTag(f, "fmt ");
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, uint32_t(rate));
    Put32(f, uint32_t(rate));  // bytes per second
    Put16(f, 1);               // block align
    Put16(f, 8);               // bits per sample
    PutTag(f, "data");
    Put32(f, uint32_t(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    // If opening failed, the write does nothing and the stream stays in its failed state, so this
    // one result covers both steps.
    return bool(out);
}

}  // namespace art
