/*
 * Paints fire, smoke, explosions and three kinds of craft on a Canvas, mixing direct Cairo calls
 * on its context with the canvas's own colour, glow and rectangle methods. Shapes are layered back
 * to front, so the order of the blocks is the depth order. The larger effects are built from the
 * smaller: FireBed and Explosion place Flame tongues, SmokeColumn and Explosion place Puff balls.
 * Irregularity comes from Canvas::Noise and the caller's seed, so equal arguments give equal
 * shapes, and a caller animates by changing only the progress arguments. Each craft is drawn
 * around (0, 0) inside a save and restore pair.
 */
#include "draw_kit.h"

#include <algorithm>
#include <cmath>

namespace art {

void Stops(cairo_pattern_t* p, std::initializer_list<std::pair<double, Rgb>> stops) {
    for (auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
}
// One alpha serves the whole list, so a gradient that fades out needs its stops added singly, as
// in Puff.
void StopsA(cairo_pattern_t* p, std::initializer_list<std::pair<double, Rgb>> stops, double a) {
    for (auto& [t, c] : stops) cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, a);
}

void Puff(Canvas& c, double x, double y, double r, Rgb hi, Rgb colour, double alpha, double body) {
    cairo_t* cr = c.cr();
    // The bright point lies about 0.42 of the radius from the centre. It must stay inside the
    // outer circle for the gradient to cover the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, body, colour.r, colour.g, colour.b, alpha * 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Flame(Canvas& c, double x, double y, double dir, double length, double width, uint32_t seed,
           double alpha) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, dir);
    // The sideways bend is at most 0.4 of the width either way, and the tip takes 1.4 times that:
    // a flame 10 wide bends by up to 4 and its tip by 5.6. All three layers share it, so the core
    // follows the outer flame.
    double wob = (Canvas::Noise(seed, 1) - 0.5) * width * 0.8;
    for (int layer = 0; layer < 3; ++layer) {
        // The layers scale by 1, 0.7 and 0.4 from the same root, so a flame 20 long has a core 8
        // long sitting at its base.
        double k = 1.0 - layer * 0.3;
        double L = length * k, W = width * k * 0.5;
        cairo_move_to(cr, 0, -W);
        cairo_curve_to(cr, L * 0.35, -W * 1.1, L * 0.6, -W * 0.4 + wob, L, wob * 1.4);
        cairo_curve_to(cr, L * 0.6, W * 0.4 + wob, L * 0.35, W * 1.1, 0, W);
        cairo_close_path(cr);
        Rgb col = layer == 0 ? pal::kFireDeep : layer == 1 ? pal::kFire : pal::kFireCore;
        c.SetColour(col, alpha * (layer == 0 ? 0.9 : 1.0));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void FireBed(Canvas& c, double x0, double x1, double y, double height, uint32_t seed,
             double alpha) {
    c.Glow((x0 + x1) / 2, y - height * 0.3, std::max(x1 - x0, height) * 0.9, pal::kFire,
           0.35 * alpha);
    // One flame for each 5 pixels but at least two: a bed 40 wide gets 8. Each stands in the
    // middle of its slot, so the hump below does not reach zero at the ends.
    int n = std::max(2, int((x1 - x0) / 5));
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        double x = x0 + (x1 - x0) * t + (Canvas::Noise(seed, i) - 0.5) * 3;
        double hump = std::sin(t * kPi);
        // The hump makes the middle tallest and the noise varies it by 0.6 to 1.1: at height 20 a
        // flame in the very middle is 12 to 22 high.
        double h = height * (0.45 + 0.55 * hump) * (0.6 + 0.5 * Canvas::Noise(seed + 1, i));
        // More than two slots wide, so neighbours overlap into one mass: 8 flames over 40 pixels
        // stand 5 apart and are 11 wide.
        double w = std::max(4.0, (x1 - x0) / n * 2.2);
        double lean = -kPi / 2 + (Canvas::Noise(seed + 2, i) - 0.5) * 0.5;
        Flame(c, x, y, lean, h, w, seed * 31 + i, alpha);
    }
}

void SmokeColumn(Canvas& c, double x, double y, double width, double height, double drift,
                 uint32_t seed, Rgb colour, double alpha) {
    // The extra six puffs keep a low column solid and keep n - 1, the divisor below, above zero
    // for a height of zero.
    int n = int(height / 5) + 6;
    for (int i = 0; i < n; ++i) {
        double t = i / double(n - 1);
        // Squaring t bends the column: with a drift of 20 it has moved only 5 at half height. The
        // scatter also widens, from 0.2 of the width either way at the foot to 0.7 at the top.
        double px = x + drift * t * t + (Canvas::Noise(seed, i) - 0.5) * width * (0.4 + t);
        double py = y - height * t;
        double r = width * (0.35 + 0.75 * t) * (0.7 + 0.5 * Canvas::Noise(seed + 1, i));
        // Lower puffs are lit by the fire, higher ones are cold.
        Rgb col = Mix(Mix(colour, pal::kFire, 0.35), colour, std::min(1.0, t * 2.5));
        // The fire tint is gone by t = 0.4, where t * 2.5 reaches 1. Puffs are painted from the
        // foot up, so higher ones lie over lower ones.
        Puff(c, px, py, r, Mix(col, Hex(0xFFFFFF), 0.18), col, alpha, 0.7);
    }
}

void Explosion(Canvas& c, double cx, double cy, double t, double r, uint32_t seed,
               bool withDebris) {
    cairo_t* cr = c.cr();
    // A bright fireball that swells at once, then burns down into drifting smoke.
    double R = r * (0.45 + 0.55 * std::sqrt(t));
    // Falls from 1 at the start to 0.5 at t = 0.4 and stays at zero from 0.8 on, which ends the
    // fireball while smoke and tongues go on.
    double heat = std::max(0.0, 1.0 - t * 1.25);
    // Smoke: appears after the flash and darkens and thins as the blast dies.
    if (t > 0.15) {
        // Opacity climbs from zero at t = 0.15 to full near 0.48, holds, then falls after 0.75 to
        // 0.15 at t = 1.
        double sa = std::min(1.0, (t - 0.15) * 3.0) * (t > 0.75 ? 1.0 - (t - 0.75) * 3.4 : 1.0);
        Rgb smoke = Mix(Hex(0x907060), Hex(0x686070), t);
        for (int i = 0; i < 9; ++i) {
            double a = i / 9.0 * 2 * kPi + Canvas::Noise(seed, i);
            double d = R * (0.5 + 0.4 * Canvas::Noise(seed + 1, i));
            double pr =
                R * (0.3 + 0.22 * Canvas::Noise(seed + 2, i)) * (t > 0.7 ? 1.6 - t : 0.9 + t * 0.2);
            // Late puffs drop out one by one: at t = 0.9 those whose noise is below 0.3. The noise
            // does not depend on t, so a puff once gone stays gone in later frames.
            if (t > 0.8 && Canvas::Noise(seed + 9, i) < (t - 0.8) * 3) continue;
            double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d * 0.85 - t * r * 0.2;
            Puff(c, bx, by, pr, Mix(smoke, Hex(0xFFC080), heat * 0.5), smoke, sa, 0.8);
        }
    }
    // Fireball core.
    if (heat > 0) {
        // The ball grows while R outpaces the cooling, then shrinks: about 0.47 r at t = 0, 0.64 r
        // at 0.4 and 0.52 r just before it vanishes.
        double fr = R * (0.55 + 0.5 * heat);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, fr);
        Rgb core = Mix(pal::kFire, Hex(0xFFFFF0), heat);
        Rgb mid = Mix(pal::kFireDeep, pal::kFireCore, heat);
        cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.45, mid.r, mid.g, mid.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.8, pal::kFire.r, pal::kFire.g, pal::kFire.b,
                                          0.85 * heat + 0.15);
        cairo_pattern_add_color_stop_rgba(p, 1, pal::kFireDeep.r, pal::kFireDeep.g,
                                          pal::kFireDeep.b, 0);
        cairo_arc(cr, cx, cy, fr, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Tongues of flame licking out of the ball, fewer and redder as it dies.
    int tongues = int(8 * (1 - t * 0.8));
    // The count goes from 8 at t = 0 through 4 at 0.5 to 1 at the end, and the remaining tongues
    // are spread afresh round the circle.
    for (int i = 0; i < tongues; ++i) {
        double a = i * 2 * kPi / std::max(1, tongues) + Canvas::Noise(seed + 3, i) * 0.8;
        double len = R * (0.6 + 0.6 * Canvas::Noise(seed + 4, i)) * (1 - t * 0.5);
        Flame(c, cx + std::cos(a) * R * 0.25, cy + std::sin(a) * R * 0.25, a, len,
              R * 0.45 * (1 - t * 0.4), seed * 17 + i, 1.0 - t * 0.6);
    }
    if (withDebris) {
        for (int i = 0; i < 10; ++i) {
            double a = Canvas::Noise(seed + 6, i) * 2 * kPi;
            double d = R * (0.7 + 1.0 * t) * (0.7 + 0.5 * Canvas::Noise(seed + 7, i));
            // Each piece keeps its direction as t grows, while the squared term pulls it down:
            // with r = 50 it has dropped 5 at t = 0.5 and 20 at t = 1.
            double dx = cx + std::cos(a) * d, dy = cy + std::sin(a) * d + t * t * r * 0.4;
            double sz = 1.2 + Canvas::Noise(seed + 8, i) * 1.6;
            c.Rect(dx - sz / 2, dy - sz / 2, sz, sz, t < 0.6 ? pal::kFireCore : Hex(0xA04020),
                   1.0 - t * 0.6);
        }
    }
}

void Fighter(Canvas& c, double cx, double cy, int dir, double bank, double flame) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The craft is described facing right and mirrored for the left. Only x flips, so the light
    // still comes from above.
    if (dir < 0) cairo_scale(cr, -1, 1);
    // Banking either way narrows the wings to as little as 0.62, bringing the tips from 12.5 to
    // 7.75 pixels off the axis.
    double span = 1.0 - 0.38 * std::fabs(bank);
    // Engine flame (blue: the friends' colour) behind the tail.
    double fl = 9 + 6 * flame;
    c.Glow(-30, 0, 9 + 3 * flame, Hex(0x4080FF), 0.55);
    cairo_move_to(cr, -27, -3);
    cairo_curve_to(cr, -30, -3, -28 - fl * 0.6, -1.5, -27 - fl, 0);
    cairo_curve_to(cr, -28 - fl * 0.6, 1.5, -30, 3, -27, 3);
    cairo_close_path(cr);
    c.SetColour(Hex(0x60A0FF));
    cairo_fill(cr);
    cairo_move_to(cr, -27, -1.6);
    cairo_line_to(cr, -27 - fl * 0.6, 0);
    cairo_line_to(cr, -27, 1.6);
    cairo_close_path(cr);
    c.SetColour(Hex(0xE8F4FF));
    cairo_fill(cr);

    // Wings: swept delta, far wing darker when banked.
    auto wing = [&](double side, double shade) {
        cairo_move_to(cr, 6, 0);
        cairo_line_to(cr, -10, side * 12.5 * span);
        cairo_line_to(cr, -17, side * 12.5 * span);
        cairo_line_to(cr, -14, 0);
        cairo_close_path(cr);
        Rgb face = Mix(pal::kFriendWhite, Hex(0x9098B0), shade);
        c.SetColour(face);
        cairo_fill_preserve(cr);
        c.SetColour(Hex(0x404868));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // Blue stripe near the wing tip.
        cairo_move_to(cr, -5, side * 8 * span);
        cairo_line_to(cr, -9.5, side * 11.5 * span);
        cairo_line_to(cr, -13.5, side * 11.5 * span);
        cairo_line_to(cr, -10, side * 8 * span);
        cairo_close_path(cr);
        c.SetColour(pal::kFriendBlue);
        cairo_fill(cr);
    };
    wing(-1, bank > 0 ? 0.35 * bank : 0);
    wing(1, bank < 0 ? -0.35 * bank : 0);
    // Tail fins.
    cairo_move_to(cr, -18, 0);
    cairo_line_to(cr, -25, -6 * span);
    cairo_line_to(cr, -27, -6 * span);
    cairo_line_to(cr, -25, 0);
    cairo_line_to(cr, -27, 6 * span);
    cairo_line_to(cr, -25, 6 * span);
    cairo_close_path(cr);
    c.SetColour(pal::kFriendBlue);
    cairo_fill(cr);
    // Fuselage: long pointed body, lit from above.
    cairo_move_to(cr, 33, 0);
    cairo_curve_to(cr, 24, -3.8, 4, -4.2, -27, -3.2);
    cairo_line_to(cr, -27, 3.2);
    cairo_curve_to(cr, 4, 4.2, 24, 3.8, 33, 0);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, -4, 0, 4);
    // The middle stop slides from 0.65 at bank -1 to 0.25 at bank 1, so the bright band on the
    // body moves with the roll.
    Stops(body, {{0, Hex(0xFFFFFF)}, {0.45 - bank * 0.2, Hex(0xE8ECF8)}, {1, Hex(0x8890B0)}});
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    c.SetColour(Hex(0x384060));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Blue spine stripe and canopy.
    c.Rect(-24, -0.7, 40, 1.4, pal::kFriendBlue);
    cairo_move_to(cr, 22, -0.5);
    cairo_curve_to(cr, 18, -3.4, 10, -3.4, 8, -1.2);
    cairo_line_to(cr, 8, 0.8);
    cairo_line_to(cr, 22, 0.3);
    cairo_close_path(cr);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, -3.4, 0, 1);
    Stops(glass, {{0, Hex(0xC0F0FF)}, {1, Hex(0x1838A0)}});
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    cairo_restore(cr);
}

void Saucer(Canvas& c, double cx, double cy, double phase, double tilt) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    // Orange underglow: the foes' warm danger light.
    cairo_save(cr);
    // Squashing the canvas turns the round glow into a flat ellipse, and its centre moves too: y =
    // 14 lands at 4.9.
    cairo_scale(cr, 1.0, 0.35);
    c.Glow(0, 14, 26, pal::kPod, 0.55);
    cairo_restore(cr);
    // Lower hull.
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.3);
    // The path outlives the restore, because Cairo does not save paths with the rest of the state.
    // Undoing the scale before the stroke gives the outline an even width instead of a squashed
    // one.
    cairo_arc(cr, 0, 6, 31, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* hull = cairo_pattern_create_linear(0, -6, 0, 10);
    Stops(hull,
          {{0, Hex(0xFFFFFF)}, {0.35, pal::kSilver}, {0.7, Hex(0x687088)}, {1, Hex(0x303448)}});
    cairo_set_source(cr, hull);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(hull);
    c.SetColour(Hex(0x20243A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Rim line.
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.3);
    cairo_arc(cr, 0, 4, 29.5, 0, kPi);
    cairo_restore(cr);
    c.SetColour(Hex(0x404860));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Dome.
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.85);
    cairo_arc(cr, 0, -1, 12, kPi, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
    cairo_pattern_t* dome = cairo_pattern_create_radial(-4, -9, 1, 0, -2, 13);
    Stops(dome, {{0, Hex(0xE0FFFF)}, {0.4, Hex(0x40C8E0)}, {1, Hex(0x104058)}});
    cairo_set_source(cr, dome);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
    // Ring of cyan lights, one running bright.
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        double a = kPi * (0.08 + 0.84 * i / (n - 1));
        double lx = -std::cos(a) * 25, ly = 2.5 + std::sin(a) * 5;
        // Gives how far the running light is past lamp i, and the lamp is lit while that is below
        // 1. At phase 0.5 lamp 3 gets 7.5 mod 7 = 0.5 and lights, lamp 2 gets 1.5 and stays dim.
        // Adding n keeps the value positive, and phase 1 lights lamp 0 again, so the loop closes.
        double run = std::fabs(std::fmod(phase * n - i + n, double(n)));
        double lit = run < 1.0 ? 1.0 : 0.35;
        if (lit > 0.5) c.Glow(lx, ly, 5, pal::kCyan, 0.8);
        cairo_arc(cr, lx, ly, 1.6, 0, 2 * kPi);
        c.SetColour(Mix(Hex(0x106070), pal::kCyan, lit));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Pod(Canvas& c, double cx, double cy, double r, int dir, double blink) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (dir < 0) cairo_scale(cr, -1, 1);
    // Thruster at the back.
    c.Glow(-r - 2, 0, r * 0.8 + blink * 2, Hex(0xFF5010), 0.7);
    // The flame's base lies inside the body, which is painted later and hides it. With r = 10 the
    // tip reaches from 14 to 17 pixels behind the centre as blink rises.
    cairo_move_to(cr, -r * 0.7, -r * 0.35);
    cairo_line_to(cr, -r - 4 - blink * 3, 0);
    cairo_line_to(cr, -r * 0.7, r * 0.35);
    c.SetColour(Hex(0xFFD060));
    cairo_fill(cr);
    // Fins.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, -r * 0.2, s * r * 0.8);
        cairo_line_to(cr, -r * 0.9, s * (r + 3));
        cairo_line_to(cr, -r * 0.75, s * r * 0.4);
        cairo_close_path(cr);
        c.SetColour(Hex(0x902808));
        cairo_fill(cr);
    }
    // Orange body.
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_pattern_t* body = cairo_pattern_create_radial(-r * 0.35, -r * 0.45, r * 0.1, 0, 0, r);
    Stops(body, {{0, Hex(0xFFE0A0)}, {0.35, pal::kPod}, {0.8, Hex(0xB03808)}, {1, Hex(0x581800)}});
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    c.SetColour(Hex(0x301000));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Dark visor facing the course.
    cairo_arc(cr, 0, 0, r * 0.72, -0.75, 0.75);
    // Running the inner arc backwards closes a curved band at the front. A plain cairo_arc from
    // 0.75 to -0.75 would add a full turn and sweep the long way round the back.
    cairo_arc_negative(cr, 0, 0, r * 0.38, 0.75, -0.75);
    cairo_close_path(cr);
    cairo_pattern_t* visor = cairo_pattern_create_linear(0, -r, 0, r);
    Stops(visor, {{0, Hex(0x505870)}, {0.5, Hex(0x101018)}, {1, Hex(0x000008)}});
    cairo_set_source(cr, visor);
    cairo_fill(cr);
    cairo_pattern_destroy(visor);
    // Red warning lights.
    for (int s : {-1, 1}) {
        double lx = -r * 0.15, ly = s * r * 0.62;
        // The lamps switch at one half, while the thruster above follows blink smoothly.
        if (blink > 0.5) c.Glow(lx, ly, 4, pal::kBad, 0.9);
        cairo_arc(cr, lx, ly, 1.3, 0, 2 * kPi);
        c.SetColour(blink > 0.5 ? Hex(0xFFD0C0) : Hex(0x801010));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace art
