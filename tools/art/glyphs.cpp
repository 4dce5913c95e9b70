// The two glyph strips of the game's bitmap font. In the player's view a strip is one line of
// text 22 pixels high: glyph 0 starts at the left, each next glyph follows, and the top row
// carries the boundary markers the font loader looks for.
#include <algorithm>
#include <cmath>
#include <string>

#include "art.h"

namespace art {
namespace {

constexpr uint16_t kMarker = 0xFFFF;
constexpr int kStripLength = 662;
constexpr int kBaseline = 17;

// Characters in strip order; '\0' marks the blank glyph.
std::string StripChars(bool percent) {
    std::string s = "0123456789:;.";
    s += percent ? '%' : ',';
    s += "'()ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    s += '\0';
    return s;
}

struct StripStyle {
    Rgb top, bottom;  // fill gradient
    Rgb outline;
    uint16_t key;
    double size;
    int digitWidth;  // tabular digits keep the clock, scores and tables from jittering
    int maxAdvance;  // 0: letters take their natural width; else wider ones are condensed to it
};

constexpr int kCellRoom = 4;  // the outline on both sides and a gap

// How much a glyph's ink is squeezed sideways to fit its cell; digits are widened instead, so
// numbers do not look spaced out.
double Stretch(char ch, double ink, int cell, const StripStyle& st) {
    if (ch >= '0' && ch <= '9') return std::min(1.22, (cell - kCellRoom) / ink);
    if (st.maxAdvance > 0 && ink + kCellRoom > st.maxAdvance)
        return (st.maxAdvance - kCellRoom) / ink;
    return 1.0;
}

int InkWidth(Canvas& c, char ch, const TextStyle& s) {
    cairo_set_font_face(c.cr(), FontFace(s.face));
    cairo_set_font_size(c.cr(), s.size);
    char buf[2] = {ch, 0};
    cairo_text_extents_t e;
    cairo_text_extents(c.cr(), buf, &e);
    return int(std::ceil(e.width));
}

Rendered DrawStrip(int w, int h, bool percent, const StripStyle& st) {
    Canvas c(w, h);
    const std::string chars = StripChars(percent);
    TextStyle s;
    s.face = Face::Bold;
    s.size = st.size;
    // Widths: digits fixed, the rest by ink plus room for the outline, capped when the style
    // asks; shrink until the strip fits (the last marker must lie on a row the loader examines).
    std::vector<int> widths;
    for (;;) {
        widths.clear();
        int total = 0;
        for (char ch : chars) {
            int wd;
            if (ch >= '0' && ch <= '9')
                wd = st.digitWidth;
            else if (ch == '\0')
                wd = 7;
            else
                wd = InkWidth(c, ch, s) + kCellRoom;
            if (st.maxAdvance > 0 && ch != '\0') wd = std::min(wd, st.maxAdvance);
            widths.push_back(wd);
            total += wd;
        }
        if (total <= kStripLength - 2) break;
        s.size -= 0.25;
    }
    cairo_t* cr = c.cr();
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, kBaseline - 13, 0, kBaseline);
    cairo_pattern_add_color_stop_rgb(fill, 0, st.top.r, st.top.g, st.top.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, st.bottom.r, st.bottom.g, st.bottom.b);
    std::vector<int> starts;
    int x = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        starts.push_back(x);
        char ch = chars[i];
        if (ch != '\0') {
            std::string t(1, ch);
            cairo_set_font_face(cr, FontFace(s.face));
            cairo_set_font_size(cr, s.size);
            cairo_text_extents_t e;
            cairo_text_extents(cr, t.c_str(), &e);
            const double stretch = Stretch(ch, e.width, widths[i], st);
            // Centre the ink (not the advance) in the cell.
            double gx = x + (widths[i] - e.width * stretch) / 2.0 - e.x_bearing * stretch;
            cairo_set_font_face(cr, FontFace(s.face));
            cairo_set_font_size(cr, s.size);
            // Each glyph stays inside its own cell: ink across a boundary would show in the
            // neighbour.
            cairo_save(cr);
            cairo_rectangle(cr, x, 0, widths[i], h);
            cairo_clip(cr);
            cairo_save(cr);
            cairo_translate(cr, gx, kBaseline);
            cairo_scale(cr, stretch, 1.0);
            cairo_move_to(cr, 0, 0);
            cairo_text_path(cr, t.c_str());
            cairo_restore(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 3.0);
            c.SetColour(st.outline);
            cairo_stroke_preserve(cr);
            cairo_set_source(cr, fill);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        x += widths[i];
    }
    starts.push_back(x);
    cairo_pattern_destroy(fill);

    Image img = QuantiseKeyed(c, st.key, st.outline, 0.3);
    // The top row belongs to the markers: key everywhere (the key is also the replacement
    // colour, so loaded text keeps a clean top edge), the marker colour at pixel 1 and at every
    // boundary.
    for (int i = 0; i < w; ++i) img.at(i, 0) = st.key;
    img.at(1, 0) = kMarker;
    for (size_t k = 1; k < starts.size(); ++k) img.at(starts[k], 0) = kMarker;
    return Rendered{img, true, st.key};
}

}  // namespace

ART_MODULE(GlyphStrips) {
    // Game strip: hot amber-white over a dark outline, legible over sky and fire.
    reg.Picture(255, [](Registry&, int w, int h) {
        return DrawStrip(
            w, h, false,
            StripStyle{Hex(0xFFFFFF), Hex(0xFFC040), pal::kInk, To565(pal::kKey), 19, 17, 0});
    });
    // Menu strip: cool cream over dark indigo, for panels and tables; its comma is a percent.
    // Smaller than the game's, and no glyph longer than 15 rows, the widest letters condensed:
    // any name of eight, digits included, fits the menu's name bar whole, clear of its frame.
    reg.Picture(503, [](Registry&, int w, int h) {
        return DrawStrip(w, h, true,
                         StripStyle{Hex(0xFFFFFF), Hex(0xC8D8FF), pal::kPanelDark, To565(pal::kKey),
                                    17, 15, 15});
    });
}

}  // namespace art
