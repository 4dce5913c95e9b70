// Splash, title, dialog, help pages, credits, about, closing and loading pictures.
#include <cmath>
#include <sstream>
#include <string>

#include "art.h"
#include "draw_kit.h"
#include "ui_kit.h"
#include "world.h"

namespace art {
namespace {

// Word-wrapped text; returns the y below the last line.
double Paragraph(Canvas& c, const std::string& text, double x, double y, double width,
                 const TextStyle& s, double lineHeight) {
    // Words are split on whitespace, so line breaks and double spaces in the text disappear. y is
    // this function's own copy, which flush moves down by lineHeight for each line drawn; empty
    // text draws nothing and returns y as it came in.
    std::istringstream in(text);
    std::string word, line;
    auto flush = [&] {
        if (line.empty()) return;
        c.Text(line, x, y, s, Align::Left, false);
        y += lineHeight;
        line.clear();
    };
    while (in >> word) {
        std::string tryLine = line.empty() ? word : line + " " + word;
        // The line is measured with the new word already added, and a break needs something on the
        // line. A single word wider than width therefore gets a line to itself and runs past the
        // limit uncut.
        if (!line.empty() && c.TextWidth(tryLine, s) > width) {
            flush();
            line = word;
        } else {
            line = tryLine;
        }
    }
    flush();
    return y;
}

// Base style for running text. It is returned by value, so a caller can change size or colour
// without affecting the other screens.
TextStyle Body() {
    TextStyle s;
    s.face = Face::Bold;
    s.size = 10.5;
    s.fill = pal::kText;
    return s;
}

TextStyle Heading(double size = 16) {
    TextStyle s;
    s.face = Face::Display;
    s.size = size;
    s.letterSpacing = 1.5;
    s.fill = pal::kLabel;
    s.outline = 1.2;
    s.outlineColour = pal::kPanelDark;
    return s;
}

void QuillmarkLogo(Canvas& c) {
    cairo_t* cr = c.cr();
    // Picture 350 masks pixels by their distance from (90, 90), so this centre and the radii are
    // tied to it. The outer ring has radius 78 and a 4-pixel stroke, which puts its edge at 80,
    // the mask's inner limit.
    double cx = 90, cy = 90;
    // Emblem: a ring, a night-blue disc and a quill whose nib leaves a trail of stars, so it
    // reads at any angle of the splash's turn.
    c.Glow(cx, cy, 88, Hex(0x4060C0), 0.35);
    cairo_arc(cr, cx, cy, 78, 0, 2 * kPi);
    cairo_pattern_t* disc = cairo_pattern_create_radial(cx - 25, cy - 30, 5, cx, cy, 80);
    Stops(disc, {{0, Hex(0x3848A0)}, {0.6, Hex(0x18206A)}, {1, Hex(0x0A0E38)}});
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    for (double r : {78.0, 71.0}) {
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_line_width(cr, r > 75 ? 4 : 2.5);
        c.SetColour(Hex(0xF0C060));
        cairo_stroke(cr);
    }
    // Quill.
    cairo_save(cr);
    // The quill is drawn lying flat with its nib to the left, and the transform tilts it. The
    // nib's tip at (-56, 2) ends up near (54, 116), just above the first star at (54, 118), so a
    // new tilt or offset means moving the trail as well.
    cairo_translate(cr, cx + 4, cy - 14);
    cairo_rotate(cr, -0.75);
    cairo_move_to(cr, -44, 0);
    cairo_curve_to(cr, -20, -18, 20, -16, 40, -2);
    cairo_curve_to(cr, 20, 6, -20, 10, -44, 0);
    cairo_close_path(cr);
    cairo_pattern_t* f = cairo_pattern_create_linear(0, -16, 0, 8);
    Stops(f, {{0, Hex(0xFFFFFF)}, {0.6, Hex(0xD8E0F8)}, {1, Hex(0x8890C0)}});
    cairo_set_source(cr, f);
    cairo_fill(cr);
    cairo_pattern_destroy(f);
    cairo_set_line_width(cr, 1.2);
    c.SetColour(Hex(0x606890));
    cairo_move_to(cr, -46, 1);
    cairo_line_to(cr, 38, -3);
    cairo_stroke(cr);
    // Nine barbs, longest in the middle: their upper ends lie at y -9 for i = 4 and at -5 for the
    // first and last. They collect in one path for a single stroke.
    for (int i = 0; i < 9; ++i) {
        double x = -36 + i * 8;
        cairo_move_to(cr, x, -1);
        cairo_line_to(cr, x + 5, -9 + std::abs(i - 4));
    }
    cairo_set_line_width(cr, 0.8);
    c.SetColour(Hex(0xA0A8D0));
    cairo_stroke(cr);
    // Gold nib.
    cairo_move_to(cr, -44, 0);
    cairo_line_to(cr, -56, 2);
    cairo_line_to(cr, -44, 4);
    cairo_close_path(cr);
    c.SetColour(Hex(0xF0C060));
    cairo_fill(cr);
    cairo_restore(cr);
    // Trail of stars from the nib.
    for (int i = 0; i < 4; ++i) {
        double sx = cx - 36 + i * 9, sy = cy + 28 + i * 3;
        c.Glow(sx, sy, 5 - i * 0.6, Hex(0xFFE0A0), 0.9);
    }
    TextStyle s;
    s.face = Face::Display;
    s.size = 24;
    s.letterSpacing = 2;
    s.fill = Hex(0xF8E0A0);
    s.outline = 1.2;
    s.outlineColour = Hex(0x0A0E38);
    c.Text("QUILLMARK", cx, cy + 46, s, Align::Center);
}

void TurnRequest(Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = 120, cy = 74;
    // A handheld turning from upright to landscape, between two curved arrows.
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The first pass draws the upright device dimly; the second draws it a quarter turn to the
        // left, brighter and on top.
        cairo_rotate(cr, k ? -kPi / 2 : 0);
        c.RoundRectPath(-20, -30, 40, 60, 6);
        c.SetColour(k ? Hex(0xE0E8FF) : Hex(0x505878), k ? 1.0 : 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        c.Rect(-14, -22, 28, 40, k ? Hex(0x3050B0) : Hex(0x202848), k ? 0.9 : 0.6);
        cairo_restore(cr);
    }
    for (int s : {-1, 1}) {
        // cairo_arc joins itself with a line to any current point, so it needs an empty path.
        // Angles grow clockwise on screen, which makes 1.12 to 1.55 pi the upper left arc and 0.12
        // to 0.55 pi the lower right one.
        cairo_new_path(cr);
        if (s < 0)
            cairo_arc(cr, cx, cy, 52, kPi * 1.12, kPi * 1.55);
        else
            cairo_arc(cr, cx, cy, 52, kPi * 0.12, kPi * 0.55);
        cairo_set_line_width(cr, 5);
        c.SetColour(pal::kLabel);
        cairo_stroke(cr);
        // This repeats the end angle of the arc just drawn, because the arrowhead sits there;
        // change both together. a points outwards from the centre and tg a quarter turn further,
        // along the direction of travel. The tip lies 8 pixels ahead, and the base reaches 8
        // pixels to either side of the arc.
        double a = s < 0 ? kPi * 1.55 : kPi * 0.55;
        double tx = cx + std::cos(a) * 52, ty = cy + std::sin(a) * 52;
        double tg = a + kPi / 2;
        cairo_move_to(cr, tx + std::cos(tg) * 8, ty + std::sin(tg) * 8);
        cairo_line_to(cr, tx + std::cos(a) * 8, ty + std::sin(a) * 8);
        cairo_line_to(cr, tx - std::cos(a) * 8, ty - std::sin(a) * 8);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    TextStyle t = Heading(22);
    t.fill = pal::kLabelHot;
    c.Text("TURN YOUR DEVICE", 120, 150, t, Align::Center);
    TextStyle b = Body();
    b.fill = Hex(0xB0B8E0);
    c.Text("Starbreak is played in landscape", 120, 171, b, Align::Center);
}

void TitleArt(Canvas& c, Registry& reg) {
    Backdrop(c, reg, 600, 0.1);
    cairo_t* cr = c.cr();
    c.Glow(160, 120, 150, Hex(0x000010), 0.5);
    // A large saucer looming over the ruins, fighters streaking past.
    cairo_save(cr);
    // Moving before scaling keeps (196, 142) in screen pixels. With the two calls swapped the
    // position would be multiplied by three and the saucer would leave the screen.
    cairo_translate(cr, 196, 142);
    cairo_scale(cr, 3.0, 3.0);
    Saucer(c, 0, 0, 0.3, -0.1);
    cairo_restore(cr);
    c.Glow(196, 176, 60, pal::kPod, 0.25);
    cairo_save(cr);
    cairo_translate(cr, 60, 150);
    cairo_scale(cr, 1.6, 1.6);
    Fighter(c, 0, 0, 1, 0.3, 1);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 100, 180);
    Fighter(c, 0, 0, 1, -0.4, 1);
    cairo_restore(cr);
    FireBed(c, 240, 300, 205, 26, 7);
    // The title.
    c.Text("STARBREAK", 160, 52, WordmarkStyle(64), Align::Center);
    TextStyle sub = Body();
    sub.size = 11;
    sub.fill = Hex(0xC8D0F8);
    sub.letterSpacing = 3;
    c.Text("THE NIGHT THEY CAME", 160, 86, sub, Align::Center);
}

void DialogPanel(Canvas& c) {
    // The corner at (30, 55) is also where picture 532 is cropped, so the two must agree. The text
    // centre, 162, is the middle of the panel: 30 + 264 / 2.
    c.Panel(30, 55, 264, 140, 8, Hex(0x303C70), Hex(0x141C40));
    TextStyle t = Heading(20);
    t.fill = pal::kLabelHot;
    c.Text("DELETE ALL", 162, 78, t, Align::Center);
    c.Text("HIGH SCORES?", 162, 100, t, Align::Center);
    TextStyle b = Body();
    b.size = 9.5;
    b.fill = Hex(0xB0B8E0);
    c.Text("THIS CANNOT BE UNDONE", 162, 122, b, Align::Center);
}

struct HelpPage {
    const char* title;
    const char* text;
};

// Common frame of the help pages. The total of 6 is fixed text and must match the loop that
// registers pictures 401 to 406. Page content belongs below the line at y 26.
void PageFrame(Canvas& c, const char* title, int page) {
    c.Fill(Hex(0x0C1230));
    Inset(c, 0, 0, c.w(), c.h(), 6);
    c.Text(title, 10, 15, Heading(18));
    TextStyle n = Body();
    n.size = 9;
    n.fill = Hex(0x7080B0);
    c.Text(std::to_string(page) + " / 6", c.w() - 10, 15, n, Align::Right);
    c.Rect(10, 26, c.w() - 20, 1, pal::kLabel, 0.4);
}

void ValueRow(Canvas& c, Registry& reg, int id, double x, double y, double scale,
              const std::string& value, Rgb colour) {
    // The text is placed from the picture's real size times the scale: 6 pixels to its right and
    // level with its middle. A picture of another size therefore keeps its row aligned.
    const Rendered& r = reg.Get(id);
    PaintRendered(c, r, x, y, scale);
    TextStyle s = Heading(15);
    s.fill = colour;
    c.Text(value, x + r.view.w * scale + 6, y + r.view.h * scale / 2, s);
}

// A crosshair where the stylus taps.
void Reticle(Canvas& c, double x, double y) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 1.5);
    c.SetColour(pal::kBad);
    cairo_arc(cr, x, y, 7, 0, 2 * kPi);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        cairo_move_to(cr, x + std::cos(a) * 4, y + std::sin(a) * 4);
        cairo_line_to(cr, x + std::cos(a) * 10, y + std::sin(a) * 10);
    }
    cairo_stroke(cr);
}

void Arrow(Canvas& c, double x0, double x1, double y) {
    cairo_t* cr = c.cr();
    // The shaft stops 5 pixels before x1 and the head begins 7 before it, so they overlap by 2 and
    // the blunt end of the line is hidden. The head points right, so x1 must be greater than x0.
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1 - 5, y);
    cairo_set_line_width(cr, 3);
    c.SetColour(pal::kLabel);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y);
    cairo_line_to(cr, x1 - 7, y - 5);
    cairo_line_to(cr, x1 - 7, y + 5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Pages 1 to 5 have their own cases, and page 6 comes through default, as would any other number.
// Positions are fixed and the y that Paragraph returns is not used, so a longer text needs the
// items under it moved by hand.
void DrawHelpPage(Canvas& c, Registry& reg, int page) {
    TextStyle b = Body();
    switch (page) {
        case 1:
            PageFrame(c, "SHOOTING", 1);
            Paragraph(c,
                      "Tap anywhere on the sky to fire a rocket at that point. Hit the "
                      "enemy saucers and pods before they escape.",
                      10, 42, 150, b, 13);
            Paragraph(c, "Your clip holds seven shots. It sits in the lower right corner.", 10, 96,
                      150, b, 13);
            PaintRendered(c, reg.Get(596), 176, 36);
            Reticle(c, 211, 51);
            PaintRendered(c, reg.Get(244), 160, 104);
            break;
        case 2:
            PageFrame(c, "RELOADING", 2);
            Paragraph(c,
                      "When the clip is empty it flashes RELOAD. Tap the clip, or press "
                      "the third button (R on a keyboard), to load seven new rockets.",
                      10, 42, 242, b, 13);
            PaintRendered(c, reg.Get(251), 14, 96);
            Arrow(c, 116, 142, 109);
            PaintRendered(c, reg.Get(244), 150, 96);
            Reticle(c, 63, 109);
            break;
        case 3:
            PageFrame(c, "LOOK AROUND", 3);
            Paragraph(c,
                      "The battlefield is three screens wide. Press up and down on the pad "
                      "(the right and left arrow keys) to scroll along it.",
                      10, 42, 242, b, 13);
            {
                const Image& pano = reg.Shared("panorama", DrawPanorama);
                // At a scale of 0.25 a screen of 320 by 240 takes 80 by 60 pixels. The frame's
                // 2-pixel line is centred on its path, so the 78 by 58 rectangle at (12, 81) has
                // its outer edges at x 11 and 91 and y 80 and 140, exactly one screen.
                PaintImage(c, pano, 11, 80, false, 0, 0.25);
                cairo_t* cr = c.cr();
                // A game starts at the left end.
                cairo_rectangle(cr, 12, 81, 78, 58);
                cairo_set_line_width(cr, 2);
                c.SetColour(pal::kLabel);
                cairo_stroke(cr);
                Arrow(c, 96, 126, 110);
            }
            break;
        case 4:
            PageFrame(c, "FRIEND AND FOE", 4);
            ValueRow(c, reg, 595, 8, 32, 0.8, "10", pal::kLabelHot);
            ValueRow(c, reg, 604, 8, 62, 1.0, "25", pal::kLabelHot);
            ValueRow(c, reg, 663, 140, 30, 0.6, "50", pal::kGood);
            ValueRow(c, reg, 590, 8, 98, 0.8, "-50", pal::kBad);
            Paragraph(c, "Spare the white fighters: they are ours.", 140, 86, 116, b, 13);
            break;
        case 5:
            PageFrame(c, "ASTEROIDS", 5);
            PaintRendered(c, reg.Get(610), 6, 32);
            Paragraph(c, "A burning asteroid is worth one point, but it may also bring:", 62, 40,
                      192, b, 13);
            ValueRow(c, reg, 325, 14, 66, 0.9, "30 MORE SECONDS", pal::kGood);
            ValueRow(c, reg, 326, 14, 90, 0.9, "30 SECONDS LESS", pal::kBad);
            ValueRow(c, reg, 327, 14, 114, 0.9, "A BONUS WAVE OF PODS", pal::kLabelHot);
            break;
        default:
            PageFrame(c, "TIME AND PAUSE", 6);
            Paragraph(c,
                      "A game lasts three minutes. The clock runs in the top left corner, "
                      "your score in the top right; beeps warn of the last seconds.",
                      10, 42, 242, b, 13);
            PaintRendered(c, reg.Get(269), 12, 100);
            Paragraph(c, "Tap the pause corner for options, high scores and this help.", 48, 108,
                      206, b, 13);
            break;
    }
}

void CreditLine(Canvas& c, const std::string& text, bool heading) {
    TextStyle s;
    s.face = heading ? Face::Display : Face::Bold;
    s.size = heading ? 17 : 12;
    s.letterSpacing = heading ? 1.5 : 0.5;
    s.fill = heading ? pal::kLabel : pal::kText;
    // The text starts at x 1 and is fitted to the width less 3, which leaves a pixel at the left
    // and two at the right for this outline.
    s.outline = 1;
    s.outlineColour = Hex(0x101020);
    // Left-aligned: every line starts at the same place in the roll.
    c.TextFit(text, 1, c.h() / 2.0, c.w() - 3, s, Align::Left);
}

void InfoPanel(Canvas& c) {
    c.Panel(0, 0, c.w(), c.h(), 10, Hex(0x2C3868), Hex(0x101838), 2.5);
    c.RoundRectPath(6, 6, c.w() - 12, c.h() - 12, 7);
    c.SetColour(pal::kLabel, 0.3);
    cairo_set_line_width(c.cr(), 1);
    cairo_stroke(c.cr());
}

}  // namespace

// The splash, the dialog and the credits are corrected pixel by pixel after quantising.
// Transparency depends on an exact 16-bit value, which smooth-edged drawing cannot guarantee at a
// border.
ART_MODULE(InfoScreens) {
    // Splash: upright pictures, for a device still held upright.
    reg.Picture(350, [](Registry&, int w, int h) {
        Canvas c(w, h);
        c.Fill(Rgb{});
        QuillmarkLogo(c);
        Image img = QuantiseOpaque(c);
        // Black is the fade's key: keep it outside the emblem only.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The 0.5 measures from pixel centres. Within 80 a pure black pixel becomes
                // 0x0801, one step of red and one of blue in 5-6-5 colour, which still looks black
                // but is not the key 0. From 89 outwards everything becomes key, so pixel (0, 0),
                // about 127 away, is cleared. Between the two limits the edge of the glow stays as
                // drawn.
                double d = std::hypot(x + 0.5 - 90, y + 0.5 - 90);
                if (d < 80 && img.at(x, y) == 0) img.at(x, y) = 0x0801;
                if (d >= 89) img.at(x, y) = 0;
            }
        return Rendered{img, true, 0};
    });
    reg.Opaque(351, TurnRequest);
    for (int pressed : {0, 1})
        reg.Opaque(693 + pressed,
                   [pressed](Canvas& c) { c.Button(0, 0, c.w(), c.h(), "SKIP", pressed, 17); });

    // Title and its tap prompt, cut from the title with the prompt painted in.
    ScreenWithControls(
        reg, 583, TitleArt,
        {{0, 584, 201, 217, 32, 90, [](Canvas& c, double x, double y, double w, double h, bool on) {
              // Only the pressed look, 584, carries the prompt. The idle call returns without
              // drawing, so picture 583 keeps a plain title.
              if (!on) return;
              TextStyle s = Heading(20);
              s.fill = pal::kLabelHot;
              s.glow = 3;
              s.glowColour = pal::kFire;
              c.TextFit("TAP TO START", x + w / 2, y + h / 2, w - 2, s);
          }}});

    // Confirmation dialog: the panel's outer ring is its key colour (read from its pixel 1, 1).
    BackgroundFn dialog =
        ScreenWithControls(reg, 0, [](Canvas& c, Registry&) { DialogPanel(c); },
                           {{0, 533, 142, 162, 30, 118, LabelButton("OK", 20)},
                            {0, 534, 142, 41, 30, 118, LabelButton("CANCEL", 20)}});
    reg.Picture(532, [dialog](Registry& r, int w, int h) {
        Image img = dialog(r).Crop(30, 55, w, h);
        // A pixel inside the panel that happened to have this value would be taken for the key
        // too. Flipping bit 0x20, the lowest bit of green, turns it into 0x0801, a difference of
        // one step. The ring is 2 pixels wide, so pixel (1, 1) lies within it.
        const uint16_t ring = 0x0821;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                if (edge)
                    img.at(x, y) = ring;
                else if (img.at(x, y) == ring)
                    img.at(x, y) ^= 0x20;
            }
        return Rendered{img, true, ring};
    });

    for (int p = 1; p <= 6; ++p)
        reg.Picture(400 + p, [p](Registry& r, int w, int h) {
            Canvas c(w, h);
            DrawHelpPage(c, r, p);
            return Rendered{QuantiseOpaque(c), false, 0};
        });

    // Credits: role headings and the people (the project's contributors), then a closing
    // remark in two lines.
    struct Line {
        int id;
        const char* text;
        bool heading;
    };
    for (Line l :
         {Line{407, "PROGRAMMING", true}, Line{408, "THE STARBREAK CONTRIBUTORS", false},
          Line{409, "AND EVERYONE WHO TESTED", false}, Line{410, "ARTWORK", true},
          Line{411, "DRAWN IN CODE BY THE TEAM", false}, Line{412, "MUSIC AND SOUND", true},
          Line{413, "SYNTHESISED BY THE CONTRIBUTORS", false}, Line{415, "PUBLISHED BY", true},
          Line{416, "QUILLMARK", false}, Line{419, "THANK YOU FOR PLAYING,", false},
          Line{420, "SEE YOU IN THE STARS!", false}}) {
        // The stored function must not refer to the loop variable, which is gone by the time it
        // can run, so it captures copies of the text and the flag.
        std::string text = l.text;
        bool heading = l.heading;
        // Keyed with black: in the middle of the roll the game copies the whole line opaque over
        // the black screen. Near-black fringe pixels go to the key; on black they look the same.
        reg.Picture(l.id, [text, heading](Registry&, int w, int h) {
            Canvas c(w, h);
            CreditLine(c, text, heading);
            Image img = QuantiseKeyed(c, 0, Rgb{});
            // The shifts take red, green and blue out of a 5-6-5 pixel. Levels up to 2, 5 and 2
            // count as black, roughly 16 to 20 out of 255. 0x10A2 sits right on the limit and
            // becomes key, while 0x18A2, with red at 3, stays.
            for (uint16_t& px : img.px)
                if ((px >> 11) <= 2 && ((px >> 5) & 63) <= 5 && (px & 31) <= 2) px = 0;
            return Rendered{img, true, 0};
        });
    }

    reg.Opaque(509, [](Canvas& c) {
        InfoPanel(c);
        c.Text("STARBREAK", c.w() / 2, 40, WordmarkStyle(44), Align::Center);
        TextStyle v = Heading(16);
        // The std::string has to come first, since two plain literals cannot be joined with +.
        // STARBREAK_VERSION must be a string, not a number.
        c.Text(std::string("VERSION ") + STARBREAK_VERSION, c.w() / 2, 72, v, Align::Center);
        TextStyle b = Body();
        b.size = 11;
        double y = 100;
        for (const char* line : {"Made by the Starbreak contributors", "Published by Quillmark",
                                 "Released under the MIT License", "Fonts: Play and Bebas Neue,",
                                 "SIL Open Font License 1.1"}) {
            c.Text(line, c.w() / 2, y, b, Align::Center);
            y += 16;
        }
        TextStyle t = Body();
        t.size = 9;
        t.fill = Hex(0x8090C0);
        c.Text("TAP TO RETURN", c.w() / 2, c.h() - 14, t, Align::Center);
    });

    reg.Opaque(511, [](Canvas& c) {
        InfoPanel(c);
        cairo_save(c.cr());
        // The saucer is drawn at the origin after the move, so the scale enlarges it around the
        // middle of the panel at y 140. It comes before the title so that the text stays on top.
        cairo_translate(c.cr(), c.w() / 2.0, 140);
        cairo_scale(c.cr(), 1.8, 1.8);
        Saucer(c, 0, 0, 0.5, 0.0);
        cairo_restore(c.cr());
        Title(c, "GAME OVER", c.w() / 2.0, 62, 50);
        TextStyle b = Body();
        b.fill = Hex(0xB0B8E0);
        c.Text("The colony will remember your fight", c.w() / 2, 100, b, Align::Center);
    });

    reg.Keyed(
        581,
        [](Canvas& c) {
            // One pixel is left free all round, so the panel's rounded rim is not cut off by the
            // edge of the canvas.
            c.Panel(1, 1, c.w() - 2, c.h() - 2, 8, Hex(0x2C3868), Hex(0x101838));
            TextStyle t = Heading(20);
            t.fill = pal::kLabelHot;
            c.Text("LOADING...", c.w() / 2, 17, t, Align::Center);
            TextStyle b = Body();
            b.fill = Hex(0xB0B8E0);
            c.Text("please wait", c.w() / 2, 33, b, Align::Center);
        },
        Hex(0x181850));
}

}  // namespace art
