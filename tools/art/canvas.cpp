// The Cairo canvas every picture is drawn on.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "art.h"

namespace art {

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    // With metric hinting off, advances stay unrounded, so measured widths shrink evenly as
    // TextFit lowers the size by half a pixel at a time.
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
    // The source operator replaces pixels, alpha included, where the default would blend over
    // them. The save and restore pair keeps this operator and the colour from leaking into later
    // drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SetColour(c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::Rect(double x, double y, double w, double h, Rgb c, double alpha) {
    cairo_rectangle(cr_, x, y, w, h);
    SetColour(c, alpha);
    cairo_fill(cr_);
}

void Canvas::RoundRectPath(double x, double y, double w, double h, double r) {
    // Capping at half the shorter side keeps the corner arcs from overlapping: a 40 by 10 box
    // asked for radius 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    // A fresh sub-path stops Cairo from drawing a line from an earlier point to the first arc. The
    // arcs run clockwise from the top right, Cairo joins each to the next with a straight side,
    // and closing the path adds the top edge.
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
    // The middle stop bends the falloff: at 0.4 of the radius a glow of alpha 1 is down to 0.45,
    // where a straight fade would still give 0.6.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::Panel(double x, double y, double w, double h, double radius, Rgb face, Rgb faceBottom,
                   double bevel) {
    // Dark rim, then light and shadow edges, then the face.
    RoundRectPath(x, y, w, h, radius);
    SetColour(pal::kBevelLo);
    cairo_fill(cr_);
    // Each layer covers all but a ring of the one before: one pixel of rim, then `bevel` pixels of
    // edge. With a bevel of 2 the face starts 3 pixels in and is 6 narrower than the panel. The
    // radius shrinks by the same inset to keep the corners concentric.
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
    // Zero or less asks for a size taken from the height, capped at 26: a button 20 high gets
    // 15.6.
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
        // One pixel right and down of the unpressed label, so the text moves with the face.
        TextFit(label, x + w / 2 + 1, y + h / 2 + 1.5, w - 8, s);
    }
}

void Canvas::TextPath(std::string_view text, double x, double y, const TextStyle& s) {
    cairo_set_font_face(cr_, FontFace(s.face));
    cairo_set_font_size(cr_, s.size);
    if (s.letterSpacing == 0) {
        cairo_move_to(cr_, x, y);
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
    // Gaps lie between letters only: five letters spaced by 1.2 add 4.8. The empty test matters
    // because size() - 1 would wrap round to a huge number.
    if (s.letterSpacing != 0 && !text.empty()) w += s.letterSpacing * double(text.size() - 1);
    return w;
}

void Canvas::Text(std::string_view text, double x, double y, const TextStyle& s, Align align,
                  bool centreY) {
    double w = TextWidth(text, s);
    if (align == Align::Center) x -= w / 2;
    if (align == Align::Right) x -= w;
    if (centreY) {
        // Measuring a capital H instead of the text gives labels of one style the same baseline,
        // whether or not they have descenders.
        cairo_set_font_face(cr_, FontFace(s.face));
        cairo_set_font_size(cr_, s.size);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, "H", &e);
        y += e.height / 2;
    }
    cairo_save(cr_);
    if (s.glow > 0) {
        // Several widening strokes at falling opacity make a soft halo.
        for (int i = 4; i >= 1; --i) {
            // Stroking uses up the path, so it is traced anew for each pass. A glow of 8 gives
            // widths 16, 12, 8 and 4; where all four overlap, next to the letters, their opacity
            // builds up to about 0.5.
            TextPath(text, x, y, s);
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr_, s.glow * i / 2.0);
            SetColour(s.glowColour, 0.16);
            cairo_stroke(cr_);
        }
    }
    if (s.outline > 0) {
        TextPath(text, x, y, s);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        // A stroke straddles its path, so twice the width puts s.outline pixels outside the
        // letters. The fill drawn afterwards covers the inner half.
        cairo_set_line_width(cr_, s.outline * 2);
        SetColour(s.outlineColour);
        cairo_stroke(cr_);
    }
    TextPath(text, x, y, s);
    SetColour(s.fill);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Shrinks its own copy of the style, leaving the letter spacing as given, until the text fits or
// the size is 6 or less. Text still too wide then is drawn anyway, past maxWidth.
void Canvas::TextFit(std::string_view text, double x, double y, double maxWidth, TextStyle s,
                     Align align) {
    while (s.size > 6 && TextWidth(text, s) > maxWidth) s.size -= 0.5;
    Text(text, x, y, s, align, true);
}

// A stateless hash: the same seed and index give the same value on every run, which keeps pictures
// repeatable. The low 24 bits divided by 2^24 give 0 up to just below 1.
double Canvas::Noise(uint32_t seed, int i) {
    uint32_t x = seed * 0x9E3779B9u ^ uint32_t(i) * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return (x & 0xFFFFFF) / double(0x1000000);
}

}  // namespace art
