// Scenery standing on the ground line: each item is drawn in panorama coordinates at the place
// the game puts it, so its fires line up with the glow painted on the sky behind it.
#include <cmath>

#include "art.h"
#include "draw_kit.h"
#include "world.h"

namespace art {
namespace {

const Rgb kMatte = Hex(0x281C48);
const Rgb kSteel = Hex(0x181428);
const Rgb kSteelLit = Hex(0x683C30);

// Registers a scenery picture whose top-left lies at world (x, y) in display coordinates.
void Item(Registry& reg, int id, int dx, int dy, std::function<void(Canvas&)> draw) {
    // The size comes from the picture's table entry, and the display rectangle is turned into
    // panorama coordinates once, here. The stored function holds copies of that rectangle and of
    // draw, so it does not depend on locals of Item still being alive. Moving the origin by the
    // rectangle's corner lets the draw functions above use panorama positions directly.
    const PictureInfo& info = PictureById(id);
    LandRect r = DisplayToLandscape(dx, dy, info.w, info.h, kPanoramaW);
    reg.Keyed(
        id,
        [r, draw](Canvas& c) {
            cairo_translate(c.cr(), -r.x, -r.y);
            draw(c);
        },
        kMatte);
}

// A dark building body lit at its right edge by the fires, with a window grid.
void Building(Canvas& c, double x, double top, double w, double brokenDepth, uint32_t seed,
              double litWindows) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x, kGroundY);
    cairo_line_to(cr, x, top + brokenDepth * 0.6);
    // Five steps put roof points at a fifth of the width each; for SmallBuilding (x 106, w 38)
    // that is 113.6, 121.2, 128.8, 136.4 and 144. Each drops below top by its own noise times
    // brokenDepth, so the last point also sets the height of the right wall.
    int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        double t = i / double(steps);
        cairo_line_to(cr, x + w * t, top + brokenDepth * Canvas::Noise(seed, i));
    }
    cairo_line_to(cr, x + w, kGroundY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    Stops(p, {{0, Hex(0x141024)}, {0.7, Hex(0x201830)}, {1, kSteelLit}});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context keeps its own reference to the source pattern, so this gives up only the one
    // from creation. Without it every building drawn would leak a pattern.
    cairo_pattern_destroy(p);
    // k counts windows on through the rows, lit or dark, so each takes its own noise value. A new
    // w changes the number per row and so reshuffles the lights. The grid starts 4 pixels below
    // top + brokenDepth to stay clear of the broken roof.
    int k = 0;
    for (double wy = top + brokenDepth + 4; wy < kGroundY - 4; wy += 6)
        for (double wx = x + 3; wx < x + w - 4; wx += 5) {
            double n = Canvas::Noise(seed + 5, k++);
            // One number decides both lit and bright: with litWindows at 0.3, n below 0.12 gives
            // kFireCore, 0.12 up to 0.3 gives kFire, and the rest a dark pane.
            if (n < litWindows)
                c.Rect(wx, wy, 2, 3, n < litWindows * 0.4 ? pal::kFireCore : pal::kFire);
            else
                c.Rect(wx, wy, 2, 3, Hex(0x0C0818));
        }
}

void Girder(Canvas& c) {
    cairo_t* cr = c.cr();
    double x0 = 1, x1 = 8, top = 90;
    cairo_set_line_width(cr, 1.5);
    c.SetColour(kSteel);
    cairo_move_to(cr, x0, kGroundY);
    cairo_line_to(cr, x0, top + 6);
    cairo_move_to(cr, x1, kGroundY);
    cairo_line_to(cr, x1, top);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // Each turn adds one zigzag 8 pixels high, and the single stroke after the loop draws them
    // together. Because y must stay above 98 in value, no brace climbs past y 90, the top of the
    // right post.
    for (double y = kGroundY; y > top + 8; y -= 8) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y - 4);
        cairo_line_to(cr, x0, y - 8);
    }
    c.SetColour(Hex(0x302838));
    cairo_stroke(cr);
    c.Rect(x1, top, 1, kGroundY - top, kSteelLit, 0.9);
    // A bent stub at the broken top.
    cairo_move_to(cr, x1, top);
    cairo_line_to(cr, x1 - 6, top - 2);
    cairo_set_line_width(cr, 1.5);
    c.SetColour(kSteel);
    cairo_stroke(cr);
}

void SmallBuilding(Canvas& c) {
    Building(c, 106, 184, 38, 3, 11, 0.3);
    c.Rect(118, 192, 5, 8, Hex(0x080410));
    c.Rect(118, 192, 5, 1, pal::kFire, 0.6);
}

void Tower(Canvas& c) {
    cairo_t* cr = c.cr();
    // A squat control block with a lattice mast and a broken dish.
    Building(c, 160, 176, 44, 4, 21, 0.25);
    cairo_set_line_width(cr, 1.2);
    c.SetColour(kSteel);
    cairo_move_to(cr, 150, kGroundY);
    cairo_line_to(cr, 156, 162);
    cairo_line_to(cr, 162, kGroundY);
    cairo_stroke(cr);
    for (double y = kGroundY - 6; y > 166; y -= 7) {
        // The legs lean 6 pixels inwards over the mast's height, and 38 is that height as a plain
        // number. It has to equal kGroundY - 162, or the braces no longer start on the left leg.
        // At 19 pixels up the inset is 3, so a brace there would start at x 153.
        cairo_move_to(cr, 150 + (kGroundY - y) * 6 / 38.0, y);
        cairo_line_to(cr, 162 - (kGroundY - y) * 6 / 38.0, y - 3.5);
    }
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Cairo stores path points already transformed, so the tilt and squash can be undone before
    // the fill and still shape the dish.
    cairo_save(cr);
    cairo_translate(cr, 157, 163);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.45);
    cairo_arc(cr, 0, 0, 7, kPi, 2 * kPi);
    cairo_restore(cr);
    c.SetColour(Hex(0x303050));
    cairo_fill(cr);
    c.Glow(157, 161, 3, pal::kBad, 0.9);
    c.Rect(185, 172, 10, 4, kSteel);
}

void BlockOfBuildings(Canvas& c) {
    Building(c, 23, 124, 20, 10, 31, 0.18);
    Building(c, 41, 140, 28, 8, 32, 0.22);
}

// The order makes the depth: glow, body, hole, then flames in front. The inner fire spans x 234 to
// 260, within the hole's 232 to 262, and the roof fire's base at 78 is close to 80, the depth the
// broken roof is scaled to (58 + 22).
void BurningBuilding(Canvas& c) {
    cairo_t* cr = c.cr();
    c.Glow(248, 110, 50, pal::kFire, 0.25);
    Building(c, 222, 58, 54, 22, 41, 0.35);
    // A gaping hole with fire inside.
    cairo_move_to(cr, 232, 120);
    cairo_line_to(cr, 252, 112);
    cairo_line_to(cr, 262, 132);
    cairo_line_to(cr, 240, 140);
    cairo_close_path(cr);
    c.SetColour(Hex(0x501008));
    cairo_fill(cr);
    FireBed(c, 234, 260, 138, 24, 51);
    FireBed(c, 224, 274, 78, 56, 52);
    FireBed(c, 226, 250, kGroundY, 20, 53);
}

// Registered at the same display position as BurningBuilding and drawn in the same coordinates, so
// its columns stand over the roof fire and the hole. Moving a fire there means moving its column
// here.
void BurningBuildingSmoke(Canvas& c) {
    SmokeColumn(c, 246, 70, 18, 68, 14, 61, pal::kSmoke, 0.95);
    SmokeColumn(c, 258, 120, 8, 30, 6, 62, pal::kSmoke, 0.8);
}

void BurningPipe(Canvas& c) {
    cairo_t* cr = c.cr();
    // A tall refinery stack, torn open near the top, venting fire.
    double x0 = 614, x1 = 636;
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    Stops(p, {{0, Hex(0x100C1C)}, {0.6, Hex(0x282038)}, {1, kSteelLit}});
    cairo_move_to(cr, x0 - 4, kGroundY);
    cairo_line_to(cr, x0, 70);
    cairo_line_to(cr, x0 + 8, 64);
    cairo_line_to(cr, x1 - 3, 72);
    cairo_line_to(cr, x1, 66);
    cairo_line_to(cr, x1 + 4, kGroundY);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double y = 90; y < kGroundY; y += 22) c.Rect(x0 - 2, y, x1 - x0 + 4, 2, Hex(0x383048));
    // Ladder and warning light.
    for (double y = 80; y < kGroundY; y += 4) c.Rect(x1 - 2, y, 3, 1, Hex(0x504050));
    FireBed(c, x0 - 2, x1 + 2, 68, 58, 71);
    Flame(c, x1, 120, -0.4, 16, 7, 72);
}

void BurningPipeSmoke(Canvas& c) {
    SmokeColumn(c, 628, 26, 16, 30, 12, 81, pal::kSmoke, 0.95);
}

void Pipe(Canvas& c) {
    cairo_t* cr = c.cr();
    // A storage tank with a pipe bend feeding the stack.
    cairo_rectangle(cr, 640, 150, 24, 50);
    cairo_pattern_t* p = cairo_pattern_create_linear(640, 0, 664, 0);
    Stops(p, {{0, Hex(0x141020)}, {0.55, Hex(0x302840)}, {1, kSteelLit}});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, 652, 150);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
    cairo_restore(cr);
    c.SetColour(Hex(0x3C3450));
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    c.SetColour(Hex(0x201830));
    cairo_move_to(cr, 640, 176);
    // The control points leave the tank level (y 176) and arrive straight up (x 624), so the bend
    // meets the vertical run without a kink.
    cairo_curve_to(cr, 630, 176, 624, 170, 624, 150);
    cairo_line_to(cr, 624, 120);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.2);
    c.SetColour(kSteelLit);
    cairo_move_to(cr, 627, 120);
    cairo_line_to(cr, 627, 150);
    cairo_stroke(cr);
    for (double y = 160; y < kGroundY; y += 10) c.Rect(640, y, 24, 1, Hex(0x403850));
}

void BigBurningPipe(Canvas& c) {
    cairo_t* cr = c.cr();
    // A broken trunk pipeline rearing out of the ground; gas burns at the torn end.
    auto spine = [&] {
        // Stroking consumes the path, so the curve is rebuilt for each of the three passes. The
        // 22-pixel dark pass under the 18-pixel one leaves a 2-pixel rim on both sides.
        cairo_new_path(cr);
        cairo_move_to(cr, 862, kGroundY + 6);
        cairo_curve_to(cr, 860, 150, 840, 122, 806, 112);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    spine();
    cairo_set_line_width(cr, 22);
    c.SetColour(Hex(0x0C0818));
    cairo_stroke(cr);
    spine();
    cairo_set_line_width(cr, 18);
    c.SetColour(Hex(0x241C30));
    cairo_stroke(cr);
    // Fire light along the upper side of the pipe.
    cairo_save(cr);
    cairo_translate(cr, -3, -5);
    spine();
    cairo_restore(cr);
    cairo_set_line_width(cr, 4);
    c.SetColour(Hex(0x8C4C30), 0.8);
    cairo_stroke(cr);
    // Bands along the pipe.
    for (double t : {0.15, 0.38, 0.6, 0.8}) {
        // This is the cubic Bezier formula with the same four points as spine, so the two must
        // change together. At t = 0.6 it gives an x of about 839.8.
        double u = 1 - t;
        double x = u * u * u * 862 + 3 * u * u * t * 860 + 3 * u * t * t * 840 + t * t * t * 806;
        double y = u * u * u * (kGroundY + 6) + 3 * u * u * t * 150 + 3 * u * t * t * 122 +
                   t * t * t * 112;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The tilt is a straight-line estimate, from -0.5 at the first band to -1.15 at the last,
        // and does not follow the curve by itself. Reshaping the pipe means tuning these numbers
        // again.
        cairo_rotate(cr, -0.35 - t * 1.0);
        cairo_rectangle(cr, -12, -2, 24, 4);
        cairo_restore(cr);
        c.SetColour(Hex(0x3C3048));
        cairo_fill(cr);
    }
    // Support trestle.
    cairo_set_line_width(cr, 1.5);
    c.SetColour(kSteel);
    cairo_move_to(cr, 814, kGroundY);
    cairo_line_to(cr, 826, 128);
    cairo_line_to(cr, 838, kGroundY);
    cairo_move_to(cr, 818, 176);
    cairo_line_to(cr, 834, 176);
    cairo_move_to(cr, 822, 150);
    cairo_line_to(cr, 830, 150);
    cairo_stroke(cr);
    // The torn mouth, glowing inside.
    cairo_save(cr);
    cairo_translate(cr, 804, 112);
    cairo_rotate(cr, 0.3);
    cairo_scale(cr, 0.45, 1);
    cairo_arc(cr, 0, 0, 10, 0, 2 * kPi);
    cairo_restore(cr);
    c.SetColour(Hex(0xFF8020));
    cairo_fill(cr);
    // A roaring fan of flame.
    c.Glow(796, 96, 44, pal::kFire, 0.5);
    // The angle starts at -0.78 pi (about -2.45) and grows by 0.13 a flame to about -1.67, plus a
    // small jitter. The sine makes the middle flame longest: before noise 64 for i = 3 against
    // about 45 at either end, while the width falls from 18 to 12.
    for (int i = 0; i < 7; ++i) {
        double dir = -kPi * 0.78 + i * 0.13 + (Canvas::Noise(90, i) - 0.5) * 0.1;
        double len = 40 + 24 * std::sin(kPi * (i + 0.5) / 7) + Canvas::Noise(91, i) * 10;
        Flame(c, 804, 110, dir, len, 18 - std::abs(i - 3) * 2, 90 + i);
    }
    // A low feeder pipe with a smaller fire.
    cairo_rectangle(cr, 762, 186, 84, 9);
    c.SetColour(Hex(0x201830));
    cairo_fill(cr);
    c.Rect(762, 186, 84, 1.5, kSteelLit);
    for (double x = 770; x < 846; x += 14) c.Rect(x, 186, 2, 9, Hex(0x100C18));
    FireBed(c, 768, 792, 186, 16, 95);
}

void BigBurningPipeSmoke(Canvas& c) {
    SmokeColumn(c, 788, 84, 16, 24, 12, 101, pal::kSmoke, 0.95);
    SmokeColumn(c, 778, 172, 9, 26, 8, 102, pal::kSmoke, 0.85);
}

}  // namespace

// The second display coordinate runs against panorama x: Girder at 950 draws at x 1 to 8,
// BigBurningPipe at 85 draws at x 762 and beyond.
ART_MODULE(Scenery) {
    Item(reg, 670, 88, 950, Girder);
    Item(reg, 671, 116, 890, BlockOfBuildings);
    Item(reg, 672, 182, 815, SmallBuilding);
    Item(reg, 673, 158, 747, Tower);
    Item(reg, 674, 0, 676, BurningBuilding);
    Item(reg, 675, 0, 676, BurningBuildingSmoke);
    Item(reg, 676, 0, 302, BurningPipe);
    Item(reg, 677, 0, 302, BurningPipeSmoke);
    Item(reg, 678, 116, 294, Pipe);
    Item(reg, 679, 32, 85, BigBurningPipe);
    Item(reg, 680, 32, 85, BigBurningPipeSmoke);
}

}  // namespace art
