// Menu screens: main menu, options, high scores, name entry, help, pause panel and the
// confirmation dialog. Every control sits where its screen puts it.
#include <cmath>
#include <string>

#include "art.h"
#include "draw_kit.h"
#include "ui_kit.h"

namespace art {
namespace {

const Rgb kMenuMatte = Hex(0x101430);

// Main-menu bar: flat at the left screen edge, a slanted right end, idle or lit.
void MenuBar(Canvas& c, const std::string& label, bool pressed) {
    // Filling path(0.5) dark and path(1.5) on top of it leaves a one-pixel rim. The left points
    // stay at x -2 whatever the inset, so no rim shows on that side and the bar seems to run on
    // past the screen edge.
    cairo_t* cr = c.cr();
    double w = c.w(), h = c.h();
    auto path = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, -2, inset);
        cairo_line_to(cr, w - 10 - inset * 0.4, inset);
        cairo_line_to(cr, w - inset, h / 2);
        cairo_line_to(cr, w - 10 - inset * 0.4, h - inset);
        cairo_line_to(cr, -2, h - inset);
        cairo_close_path(cr);
    };
    path(0.5);
    c.SetColour(pal::kBevelLo);
    cairo_fill(cr);
    path(1.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    if (pressed)
        Stops(p, {{0, pal::kPressedDeep}, {0.4, pal::kPressed}, {1, pal::kLabelHot}});
    else
        Stops(p, {{0, pal::kBevelHi},
                  {0.12, pal::kPanelLight},
                  {0.6, pal::kPanel},
                  {1, pal::kPanelDark}});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (!pressed) c.Rect(4, 3.5, w - 20, 1, pal::kLabel, 0.35);
    if (label.empty()) {
        // Blank name bar: a dark field where the player's name is drawn in.
        Inset(c, 3, 3.5, w - 15, h - 7, 4);
        return;
    }
    TextStyle s;
    s.face = Face::Display;
    s.size = 24;
    s.letterSpacing = 1.5;
    if (pressed) {
        s.fill = pal::kInk;
    } else {
        s.fill = pal::kLabel;
        s.outline = 2;
        s.outlineColour = pal::kPanelDark;
    }
    c.Text(label, w - 16 + (pressed ? 1 : 0), h / 2 + (pressed ? 1 : 0), s, Align::Right);
}

void Logo(Canvas& c, double cx, double cy, double size) {
    TextStyle s = WordmarkStyle(size);
    c.Text("STARBREAK", cx, cy, s, Align::Center);
    // Measured with the style the word was drawn in, so the crack reaches 6 pixels past it on both
    // sides at any size. At size 36 the line climbs from 1.8 pixels below cy to 4.3 above it.
    double w = c.TextWidth("STARBREAK", s);
    // A crack of light through the word.
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx - w / 2 - 6, cy + size * 0.05);
    cairo_line_to(cr, cx + w / 2 + 6, cy - size * 0.12);
    cairo_set_line_width(cr, 1.2);
    c.SetColour(pal::kFireCore, 0.9);
    cairo_stroke(cr);
}

// Arrow pair button for the help pages (up = previous, in the player's view up).
ControlDraw ArrowButton(bool up) {
    return [up](Canvas& c, double x, double y, double w, double h, bool pressed) {
        cairo_t* cr = c.cr();
        c.RoundRectPath(x, y, w, h, 3);
        c.SetColour(pal::kBevelLo);
        cairo_fill(cr);
        c.RoundRectPath(x + 1, y + 1, w - 2, h - 2, 3);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
        if (pressed)
            Stops(p, {{0, pal::kPressedDeep}, {1, pal::kLabelHot}});
        else
            Stops(p, {{0, pal::kPanelLight}, {1, pal::kPanel}});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Rgb col = pressed ? pal::kInk : pal::kLabel;
        // Two chevrons 9 pixels apart, centred on the button. For up, dir is -1, so the arms end 3
        // pixels below cy and the point lies 3 above; for down it is the reverse. The sign in
        // front of k means the leading chevron is drawn first in both cases.
        for (int k = 0; k < 2; ++k) {
            double cy = y + h / 2 + (up ? 1 : -1) * (k * 9 - 4.5);
            double dir = up ? -1 : 1;
            cairo_move_to(cr, x + 3, cy - dir * 3);
            cairo_line_to(cr, x + w / 2, cy + dir * 3);
            cairo_line_to(cr, x + w - 3, cy - dir * 3);
            cairo_set_line_width(cr, 2.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            c.SetColour(col);
            cairo_stroke(cr);
        }
    };
}

ControlDraw CheckBox(bool ticked) {
    // ticked is fixed when the function is made, and the pressed flag is ignored: a ticked box is
    // a picture of its own, not a pressed look.
    return [ticked](Canvas& c, double x, double y, double w, double h, bool) {
        Inset(c, x + 1, y + 1, w - 2, h - 2, 3);
        if (!ticked) return;
        cairo_t* cr = c.cr();
        c.Glow(x + w / 2, y + h / 2, 9, pal::kGood, 0.5);
        cairo_move_to(cr, x + 5, y + h / 2);
        cairo_line_to(cr, x + w / 2 - 1, y + h - 5);
        cairo_line_to(cr, x + w - 4, y + 4);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        c.SetColour(pal::kGood);
        cairo_stroke(cr);
    };
}

// A key of the on-screen keyboard.
ControlDraw Key(std::string label) {
    return [label](Canvas& c, double x, double y, double w, double h, bool pressed) {
        cairo_t* cr = c.cr();
        if (!pressed) {
            c.Panel(x + 0.5, y + 0.5, w - 1, h - 1, 4, pal::kPanelLight, pal::kPanel, 1.5);
        } else {
            c.RoundRectPath(x + 0.5, y + 0.5, w - 1, h - 1, 4);
            c.SetColour(pal::kBevelLo);
            cairo_fill(cr);
            // The face starts 2 pixels in at the top left but ends 1 pixel in at the bottom right.
            // That leaves a dark rim 1.5 pixels wide on the first two sides and 0.5 on the others,
            // so the key looks pushed in.
            c.RoundRectPath(x + 2, y + 2, w - 3, h - 3, 3);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
            Stops(p, {{0, pal::kPressedDeep}, {0.4, pal::kPressed}, {1, pal::kLabelHot}});
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        TextStyle s;
        s.face = Face::Bold;
        s.size = label.size() > 1 ? 11 : 15;
        s.fill = pressed ? pal::kInk : pal::kText;
        if (!pressed) {
            s.outline = 1.2;
            s.outlineColour = pal::kPanelDark;
        }
        double off = pressed ? 1 : 0;
        // SPACE is a marker here, not text: this exact label draws the bracket and returns before
        // TextFit. Changing it in the keyboard table alone would put the word on the key.
        if (label == "SPACE") {
            // A space bar symbol reads better than a word on a 24-pixel key.
            cairo_move_to(cr, x + 6 + off, y + h / 2 + off);
            cairo_line_to(cr, x + 6 + off, y + h / 2 + 4 + off);
            cairo_line_to(cr, x + w - 6 + off, y + h / 2 + 4 + off);
            cairo_line_to(cr, x + w - 6 + off, y + h / 2 + off);
            cairo_set_line_width(cr, 2);
            c.SetColour(pressed ? pal::kInk : pal::kLabel);
            cairo_stroke(cr);
            return;
        }
        c.TextFit(label, x + w / 2 + off, y + h / 2 + off, w - 6, s);
    };
}

ControlDraw SmallButton(std::string label) {
    return [label](Canvas& c, double x, double y, double w, double h, bool pressed) {
        // The text size follows the button's height: 30 pixels give 24, and the 22-pixel buttons
        // of the name entry screen give 17.6.
        c.Button(x, y, w, h, label, pressed, h * 0.8);
    };
}

void MenuBackground(Canvas& c, Registry& reg) {
    // Both calls take the same 560, so that scenery and sky show the same stretch of the panorama.
    // Changing one alone would pull the fires away from their glow.
    Backdrop(c, reg, 560, 0.0);
    SceneryBackdrop(c, reg, 560);
    c.Rect(0, 0, 320, 240, Hex(0x050514), 0.3);
    cairo_t* cr = c.cr();
    // Darken the left where the bars stand; keep the sky bright on the right.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 320, 0);
    // The stops differ only in alpha: 0.75 at the left edge, 0.15 at x 176 (0.55 of 320) and
    // nothing at the right. This comes on top of the flat 0.3 dimming above.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.01, 0.01, 0.05, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 0.01, 0.01, 0.05, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.01, 0.01, 0.05, 0.0);
    cairo_rectangle(cr, 0, 0, 320, 240);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Logo(c, 232, 30, 36);
    TextStyle s;
    s.face = Face::Bold;
    s.size = 10;
    s.fill = Hex(0xC0C8F0);
    s.letterSpacing = 1.5;
    c.Text("DEFEND THE LAST COLONY", 236, 56, s, Align::Center);
    // A thin rail the bars slide along.
    for (double y : {8.0, 41.0, 74.0, 107.0, 140.0, 203.0})
        c.Rect(0, y + 29, 150, 1, pal::kLabel, 0.15);
}

void OptionsBackground(Canvas& c, Registry& reg) {
    Backdrop(c, reg, 40, 0.6);
    c.Panel(6, 50, 308, 148, 8, Hex(0x283460), Hex(0x141C3C));
    Title(c, "OPTIONS", 160, 26);
    TextStyle s;
    s.face = Face::Display;
    s.size = 20;
    s.letterSpacing = 1.5;
    s.fill = pal::kLabel;
    s.outline = 1.5;
    s.outlineColour = pal::kPanelDark;
    // Labels beside their controls.
    c.Text("MUSIC", 18, 81, s);
    c.Text("SOUND", 18, 126, s);
    // These two are right-aligned so that they end just before their boxes. The first box is at
    // display (160, 145), 18 by 24, which is landscape x 320 - 145 - 24 = 151 and y 160 to 178,
    // hence the text end at 148 and the middle row 169. The second box starts at x 270, next to
    // 265.
    c.Text("EFFECTS", 148, 169, s, Align::Right);
    c.Text("ANIMS", 265, 169, s, Align::Right);
    // Quiet and loud ends of the sliders.
    TextStyle t = s;
    t.face = Face::Bold;
    t.size = 8;
    t.outline = 0;
    t.fill = Hex(0x8090C0);
    for (double y : {63.0, 108.0}) {
        c.Text("MIN", 126, y - 4, t);
        c.Text("MAX", 292, y - 4, t, Align::Right);
    }
}

void ScoresBackground(Canvas& c, Registry& reg) {
    Backdrop(c, reg, 300, 0.6);
    Title(c, "HIGH SCORES", 160, 26);
    Inset(c, 8, 52, 304, 148, 6);
}

void NameEntryBackground(Canvas& c, Registry& reg) {
    Backdrop(c, reg, 120, 0.6);
    // The text field along the top (the name is centred on display row 190).
    Inset(c, 24, 3, 214, 30, 6);
    TextStyle s;
    s.face = Face::Display;
    s.size = 11;
    s.letterSpacing = 1;
    s.fill = Hex(0x6070A0);
    c.Text("NAME", 31, 18, s);
}

void HelpBackground(Canvas& c, Registry& reg) {
    Backdrop(c, reg, 700, 0.6);
    Title(c, "HOW TO PLAY", 150, 27, 30);
    c.Panel(18, 46, 272, 152, 6, Hex(0x283460), Hex(0x141C3C));
}

// Drawn with its own corner at the origin; the caller moves it to landscape (0, 70). The title
// goes down twice, first the dark copy one pixel right and down, so that the light one covers it
// and leaves a shadow.
void PausePanel(Canvas& c, Registry&) {
    c.Panel(0, 0, 120, 170, 8, Hex(0x2C3868), Hex(0x101838));
    // Between the bevel (rows 1 and 2) and the OPTIONS button's rim (row 12) the face has nine
    // rows: capitals seven high on a whole-pixel baseline fill rows 4 to 10 and end on a pixel
    // edge, with a dark drop row under them.
    TextStyle s;
    s.face = Face::Display;
    s.size = 10;
    s.letterSpacing = 1.5;
    s.fill = pal::kBevelLo;
    c.Text("PAUSED", 61, 12, s, Align::Center, false);
    s.fill = pal::kText;
    c.Text("PAUSED", 60, 11, s, Align::Center, false);
}

}  // namespace

// Pictures are registered as functions. One that builds on another asks the registry for it by id,
// so that id must be registered too: 692 needs 355, the ticked boxes need the empty ones, and
// SCORE needs 398. The menu background captures reg by reference, so reg has to outlive that
// function.
ART_MODULE(MenuScreens) {
    // Main menu: the background, the sliding bars and the decorative ship.
    reg.Opaque(355, [&reg](Canvas& c) { MenuBackground(c, reg); });
    reg.Picture(692, [](Registry& r, int, int) { return r.Get(355); });
    struct Bar {
        int idle;
        const char* label;
    };
    // A lit bar's id is its idle id plus one, so NEW GAME uses 366 and 367. The empty label in the
    // last entry makes MenuBar draw the blank name bar.
    for (Bar b : {Bar{366, "NEW GAME"}, Bar{358, "OPTIONS"}, Bar{368, "SCORE"}, Bar{362, "HELP"},
                  Bar{360, "EXIT"}, Bar{364, ""}}) {
        std::string label = b.label;
        reg.Keyed(
            b.idle, [label](Canvas& c) { MenuBar(c, label, false); }, kMenuMatte);
        reg.Keyed(
            b.idle + 1, [label](Canvas& c) { MenuBar(c, label, true); }, kMenuMatte);
    }
    reg.Keyed(
        689,
        [](Canvas& c) {
            // The scale applies to the position as well as to the ship, so the point (36, 14.5)
            // lands at about (61, 13) in the picture.
            cairo_scale(c.cr(), 1.7, 0.9);
            Fighter(c, 36, 14.5, 1, 0, 1);
        },
        kMenuMatte);

    // Options.
    ScreenWithControls(reg, 370, OptionsBackground,
                       {{371, 372, 204, 10, 30, 50, SmallButton("OK")},
                        {373, 374, 204, 64, 30, 118, SmallButton("CANCEL")},
                        {376, 0, 160, 145, 18, 24, CheckBox(false)},
                        {682, 0, 160, 26, 18, 24, CheckBox(false)}});
    // The ticked looks are the empty box of the background with a tick.
    for (auto [ticked, empty] : {std::pair{375, 376}, std::pair{681, 682}}) {
        // C++17 does not let a lambda capture a structured binding, so the id is copied into a
        // plain variable first. Starting from the finished empty box keeps the screen's own
        // background around the tick.
        int emptyId = empty;
        reg.Picture(ticked, [emptyId](Registry& r, int w, int h) {
            Canvas c(w, h);
            PaintImage(c, r.Get(emptyId).view, 0, 0);
            CheckBox(true)(c, 0, 0, w, h, false);
            return Rendered{QuantiseOpaque(c), false, 0};
        });
    }
    auto track = [](bool music) {
        return [music](Canvas& c) {
            cairo_t* cr = c.cr();
            double w = c.w(), h = c.h();
            // A groove that widens towards the loud end, with ticks.
            cairo_move_to(cr, 4, h / 2 - 2);
            cairo_line_to(cr, w - 4, h / 2 - 6);
            cairo_line_to(cr, w - 4, h / 2 + 6);
            cairo_line_to(cr, 4, h / 2 + 2);
            cairo_close_path(cr);
            c.SetColour(pal::kBevelLo);
            // The path is kept after the fill because the same outline is stroked next, with the
            // gradient as its source.
            cairo_fill_preserve(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
            Rgb a = music ? Hex(0x3050A0) : Hex(0x305030), b = music ? Hex(0x60C0FF) : pal::kGood;
            Stops(p, {{0, a}, {1, b}});
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // Eleven ticks run from x 15 to w - 15. i % 5 is zero for 0, 5 and 10, which get the
            // taller mark. Dividing by 10.0 keeps the spacing even when w - 30 is not a multiple
            // of ten.
            for (int i = 0; i <= 10; ++i) {
                double x = 15 + i * (w - 30) / 10.0;
                c.Rect(x, h - 7, 1, i % 5 ? 3 : 5, Hex(0x8090C0));
            }
        };
    };
    reg.Keyed(380, track(true), kMenuMatte);
    reg.Keyed(379, track(false), kMenuMatte);
    reg.Keyed(
        377,
        [](Canvas& c) {
            cairo_t* cr = c.cr();
            c.Panel(2, 1, c.w() - 4, c.h() - 2, 4, Hex(0xE8ECF8), Hex(0x7880A0), 1.5);
            for (int i = 0; i < 3; ++i) c.Rect(7 + i * 3, 10, 1.5, c.h() - 20, Hex(0x404868));
            c.Rect(4, c.h() / 2 - 1, c.w() - 8, 2, pal::kPressed);
            (void)cr;
        },
        kMenuMatte);

    // High scores: OK, RESET and STATS painted; SCORE is cut at the STATS place.
    ScreenWithControls(reg, 398, ScoresBackground,
                       {{392, 393, 204, 10, 30, 68, SmallButton("OK")},
                        {394, 395, 204, 82, 30, 98, SmallButton("RESET")},
                        {396, 397, 204, 184, 30, 98, SmallButton("STATS")}});
    for (int pressed : {0, 1}) {
        reg.Picture(504 + pressed, [pressed](Registry& r, int w, int h) {
            Canvas c(w, h);
            // These numbers repeat the STATS entry above, so the crop carries the right piece of
            // background; move both together. The crop still holds the painted STATS button, which
            // SCORE then covers. Id 504 is the idle look and 505 the pressed one.
            LandRect lr = ScreenRect(204, 184, 30, 98);
            PaintImage(c, r.Get(398).view.Crop(lr.x, lr.y, lr.w, lr.h), 0, 0);
            c.Button(0, 0, w, h, "SCORE", pressed, h * 0.8);
            return Rendered{QuantiseOpaque(c), false, 0};
        });
    }
    reg.Keyed(
        506,
        [](Canvas& c) {
            // A star marks the newest entry.
            cairo_t* cr = c.cr();
            c.Glow(10, 10, 10, pal::kFire, 0.6);
            // Ten points 36 degrees apart alternate between radius 8.5 and 3.6. Starting at -90
            // degrees with the long radius makes one tip point straight up.
            for (int i = 0; i < 10; ++i) {
                double a = -kPi / 2 + i * kPi / 5;
                double r = i % 2 ? 3.6 : 8.5;
                if (i == 0)
                    cairo_move_to(cr, 10 + std::cos(a) * r, 10.5 + std::sin(a) * r);
                else
                    cairo_line_to(cr, 10 + std::cos(a) * r, 10.5 + std::sin(a) * r);
            }
            cairo_close_path(cr);
            c.SetColour(pal::kLabelHot);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.2);
            c.SetColour(Hex(0x602000));
            cairo_stroke(cr);
        },
        Hex(0x101838));

    // Name entry keyboard.
    {
        std::vector<PaintedControl> keys;
        keys.push_back({422, 423, 184, 5, 22, 52, SmallButton("OK")});
        keys.push_back({424, 425, 213, 6, 22, 104, SmallButton("CANCEL")});
        keys.push_back({500, 501, 155, 5, 22, 52, SmallButton("DEL")});
        // Digits stand in five rows of two. Even ones form the left column, because a larger
        // display row lies further left on the landscape screen. Digit 7 gets ids 440 and 441 at
        // display (93, 6), which is landscape x 320 - 6 - 22 = 292 and y 93.
        for (int k = 0; k < 10; ++k)
            keys.push_back({426 + 2 * k, 427 + 2 * k, (k / 2) * 29 + 6, k % 2 == 0 ? 36 : 6, 22, 22,
                            Key(std::string(1, char('0' + k)))});
        // Nine positions serve all three letter rows, each row 60 pixels below the one before. X
        // is the height on the landscape screen, so its changing values make the rows wave. K (i =
        // 10) is row 1, slot 1: ids 466 and 467 at (104, 259). The last row holds eight letters,
        // and SPACE takes its ninth slot, 54 + 120 = 174 and 72.
        const int X[9] = {54, 44, 54, 77, 87, 77, 54, 44, 54};
        const int Y[9] = {290, 259, 230, 210, 180, 150, 131, 101, 72};
        for (int i = 0; i < 26; ++i) {
            int row = i < 9 ? 0 : i < 18 ? 1 : 2;
            int k = i - row * 9;
            keys.push_back({446 + 2 * i, 447 + 2 * i, X[k] + row * 60, Y[k], 24, 24,
                            Key(std::string(1, char('A' + i)))});
        }
        keys.push_back({498, 499, 174, 72, 24, 24, Key("SPACE")});
        ScreenWithControls(reg, 502, NameEntryBackground, keys);
    }

    // Help screen.
    ScreenWithControls(reg, 383, HelpBackground,
                       {{390, 391, 204, 10, 30, 50, SmallButton("OK")},
                        {386, 387, 204, 62, 30, 124, SmallButton("CREDITS")},
                        {388, 389, 155, 17, 36, 16, ArrowButton(false)},
                        {384, 385, 17, 17, 36, 16, ArrowButton(true)},
                        {399, 400, 204, 188, 30, 100, SmallButton("ABOUT")}});

    // Pause panel: the pressed pictures are drawn at display row 206, so the painted buttons
    // start 6 pixels into the panel.
    {
        std::vector<PaintedControl> buttons;
        struct P {
            int idle;
            int dx;
            const char* label;
        };
        // The display column becomes the landscape y, so OPTIONS at 82 starts 12 rows into a panel
        // that starts at 70. Steps of 30 equal the button height: the five buttons touch, and the
        // last ends at 232. Their x is 320 - 206 - 108 = 6.
        for (P p : {P{523, 82, "OPTIONS"}, P{527, 112, "SCORE"}, P{521, 142, "HELP"},
                    P{519, 172, "EXIT"}, P{525, 202, "RESUME"}})
            buttons.push_back({p.idle, p.idle + 1, p.dx, 206, 30, 108, SmallButton(p.label)});
        // The panel is drawn at display (70, 200): controls are placed relative to a full
        // screen whose panel corner is at landscape (0, 70).
        BackgroundFn panel = ScreenWithControls(
            reg, 0,
            [](Canvas& c, Registry& r) {
                cairo_save(c.cr());
                cairo_translate(c.cr(), 0, 70);
                PausePanel(c, r);
                cairo_restore(c.cr());
            },
            buttons);
        // The panel function renders a whole screen, so the picture is cut out at the same (0, 70)
        // the translation above uses. If one changes, the other must too.
        reg.Picture(518,
                    [panel](Registry& r, int w, int h) { return CropView(panel(r), 0, 70, w, h); });
    }
}

}  // namespace art
