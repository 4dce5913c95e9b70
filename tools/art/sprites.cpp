// The game's moving objects and effects: friendly fighters, saucers, pods, asteroids, the alien,
// explosions, smoke, score labels and the magazine.
#include <cmath>
#include <string>

#include "art.h"
#include "draw_kit.h"

namespace art {
namespace {

// Sprites stand on the night sky, so their soft edges are composited over it.
const Rgb kMatte = Hex(0x201850);

// Registers count consecutive ids starting at first. Each entry keeps its own copy of draw
// together with its frame number, so a draw callback should capture by value and must not depend
// on the frames being drawn in order.
void FrameSet(Registry& reg, int first, int count, std::function<void(Canvas&, int, int)> draw,
              Rgb matte = kMatte) {
    for (int f = 0; f < count; ++f)
        reg.Keyed(
            first + f, [draw, f, count](Canvas& c) { draw(c, f, count); }, matte);
}

// Only the flames and one crack change with the frame. The rock's outline uses a fixed noise seed,
// so its shape holds still while the fire flickers.
void Asteroid(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    // The rock flies down and to the right; its fire streams back up and to the left.
    double rx = 37, ry = 19, r = 8.5;
    // The y axis points down, so two negative components aim up and to the left, at about -2.1
    // radians.
    double back = std::atan2(-17.0, -10.0);
    c.Glow(rx - 6, ry - 5, 18, pal::kFire, 0.45);
    // Five tongues fan out 0.16 radians apart before jitter. The middle one, i = 2, is the longest
    // and widest, with the width falling from 10 to 8.5 and then 7 at the edges. Multiplying the
    // frame by 7 in the seed keeps the five seeds of one frame apart from those of the next.
    for (int i = 0; i < 5; ++i) {
        double spread = (i - 2) * 0.16 + (Canvas::Noise(900 + frame, i) - 0.5) * 0.12;
        double len = 26 + 9 * Canvas::Noise(910 + frame, i) - std::abs(i - 2) * 4;
        Flame(c, rx - 2, ry - 2, back + spread, len, 10 - std::abs(i - 2) * 1.5,
              uint32_t(920 + frame * 7 + i));
    }
    // Lumpy rock.
    const int n = 11;
    // The loop runs one step past the last corner, and i % n gives that step the first corner's
    // radius, so the outline closes without a notch.
    for (int i = 0; i <= n; ++i) {
        double a = i * 2 * kPi / n;
        double rr = r * (0.8 + 0.3 * Canvas::Noise(950, i % n));
        double x = rx + std::cos(a) * rr, y = ry + std::sin(a) * rr * 0.9;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(rx - 3, ry - 3, 1, rx, ry, r * 1.1);
    Stops(p, {{0, Hex(0xC09070)}, {0.5, Hex(0x6C4838)}, {1, Hex(0x281818)}});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Releasing the pattern right after use is fine because the cairo context holds its own
    // reference while it is the source. Each pattern created in these functions needs its own
    // destroy call.
    cairo_pattern_destroy(p);
    // Glowing cracks.
    cairo_set_line_width(cr, 1.1);
    c.SetColour(Hex(0xFFB040));
    cairo_move_to(cr, rx - 5, ry - 1);
    // The middle of the crack sinks by 0.3 pixels per frame, reaching 0.6 in frame 2.
    cairo_line_to(cr, rx - 1, ry + 1 + frame * 0.3);
    cairo_line_to(cr, rx + 3, ry - 2);
    cairo_move_to(cr, rx - 1, ry + 1);
    cairo_line_to(cr, rx + 1, ry + 5);
    cairo_stroke(cr);
}

// A positive rise moves the head down, since y grows downwards, while the base of the neck stays
// fixed at y = 70. Both crack and eyeGlow are meant as 0 to 1, and a crack of 0 draws no fracture.
void AlienHead(Canvas& c, double rise, double crack, double eyeGlow) {
    cairo_t* cr = c.cr();
    double cx = 40, cy = 34 + rise;
    // Neck into the bottom edge: it rises from beyond the screen edge.
    cairo_move_to(cr, cx - 14, 70);
    cairo_curve_to(cr, cx - 14, cy + 22, cx + 14, cy + 22, cx + 14, 70);
    cairo_close_path(cr);
    c.SetColour(Hex(0x287018));
    cairo_fill(cr);
    // Cranium and jaw.
    cairo_move_to(cr, cx, cy + 30);
    cairo_curve_to(cr, cx - 14, cy + 30, cx - 30, cy + 8, cx - 31, cy - 8);
    cairo_curve_to(cr, cx - 32, cy - 28, cx - 16, cy - 33, cx, cy - 33);
    cairo_curve_to(cr, cx + 16, cy - 33, cx + 32, cy - 28, cx + 31, cy - 8);
    cairo_curve_to(cr, cx + 30, cy + 8, cx + 14, cy + 30, cx, cy + 30);
    cairo_close_path(cr);
    cairo_pattern_t* skin = cairo_pattern_create_radial(cx - 10, cy - 18, 3, cx, cy, 38);
    Stops(skin,
          {{0, Hex(0xD0FF90)}, {0.35, pal::kAlien}, {0.75, Hex(0x2C7820)}, {1, Hex(0x103808)}});
    cairo_set_source(cr, skin);
    // Keeps the path after filling, so the stroke below can outline the same shape without
    // rebuilding it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(skin);
    c.SetColour(Hex(0x082004));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Veins on the brow.
    cairo_set_line_width(cr, 1.0);
    c.SetColour(Hex(0x307818), 0.9);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, cx + s * 4, cy - 30);
        cairo_curve_to(cr, cx + s * 9, cy - 24, cx + s * 6, cy - 20, cx + s * 13, cy - 16);
        cairo_stroke(cr);
    }
    // Huge almond eyes with a glow.
    for (int s : {-1, 1}) {
        // The circle is added to the path while the axes are rotated and squashed, which makes it
        // a slanted ellipse of 10.5 by about 5.8. Restoring before the fill keeps the path but
        // puts the gradient back in plain canvas coordinates. The sign s mirrors the tilt for the
        // other eye.
        cairo_save(cr);
        cairo_translate(cr, cx + s * 13, cy - 2);
        cairo_rotate(cr, s * 0.5);
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, 0, 0, 10.5, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_pattern_t* eye = cairo_pattern_create_linear(0, cy - 8, 0, cy + 4);
        Stops(eye, {{0, Hex(0x383848)}, {0.5, Hex(0x080810)}, {1, Hex(0x100818)}});
        cairo_set_source(cr, eye);
        cairo_fill(cr);
        cairo_pattern_destroy(eye);
        // The glow's strength runs from 0.2 at eyeGlow 0 to 1.0 at eyeGlow 1, so the eyes keep a
        // faint light even at rest.
        c.Glow(cx + s * 13 + s * 2, cy - 1, 5 + eyeGlow * 3, Hex(0xE0FF40), 0.8 * eyeGlow + 0.2);
        c.Rect(cx + s * 13 - 3 - s, cy - 5, 2, 1.5, Hex(0xFFFFFF), 0.9);
    }
    // Slit mouth and nostrils.
    cairo_move_to(cr, cx - 6, cy + 20);
    cairo_curve_to(cr, cx - 2, cy + 22, cx + 2, cy + 22, cx + 6, cy + 20);
    cairo_set_line_width(cr, 1.3);
    c.SetColour(Hex(0x0C2808));
    cairo_stroke(cr);
    c.Rect(cx - 3, cy + 11, 1.5, 1.5, Hex(0x0C2808));
    c.Rect(cx + 1.5, cy + 11, 1.5, 1.5, Hex(0x0C2808));
    if (crack > 0) {
        cairo_set_line_width(cr, 1.4);
        c.SetColour(Hex(0xF0FFB0));
        cairo_move_to(cr, cx - 2, cy - 33);
        // The zigzag's points scale with crack, so the fracture grows down from the crown: its
        // lower end is 20 pixels below the top at 0.5 and 40 at 1.
        cairo_line_to(cr, cx + 3, cy - 33 + 14 * crack);
        cairo_line_to(cr, cx - 4, cy - 33 + 26 * crack);
        cairo_line_to(cr, cx + 2, cy - 33 + 40 * crack);
        cairo_stroke(cr);
    }
}

void GreenSplat(Canvas& c, double cx, double cy, double t, double r, uint32_t seed) {
    cairo_t* cr = c.cr();
    // Full strength up to t = 0.4, then a linear fall to 0.2 at t = 1, so the last frame is still
    // faintly visible.
    double fade = t < 0.4 ? 1.0 : 1.0 - (t - 0.4) / 0.6 * 0.8;
    for (int i = 0; i < 14; ++i) {
        double a = Canvas::Noise(seed, i) * 2 * kPi;
        // The blobs move outward as t grows, while the next line shrinks them. The angle and the
        // two size factors draw on different seeds, so they vary independently.
        double d = r * (0.2 + t) * (0.5 + 0.6 * Canvas::Noise(seed + 1, i));
        double pr = r * (0.18 + 0.2 * Canvas::Noise(seed + 2, i)) * (1.1 - t * 0.5);
        // The t * t term pulls the blobs down as if by gravity. With r = 34 the drop is about 10
        // pixels at t = 1.
        double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d + t * t * r * 0.3;
        cairo_pattern_t* p =
            cairo_pattern_create_radial(bx - pr * 0.3, by - pr * 0.3, 0, bx, by, pr);
        StopsA(p, {{0, Hex(0xE0FFA0)}, {0.5, Hex(0x60D040)}, {1, Hex(0x206010)}}, fade);
        cairo_arc(cr, bx, by, pr, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// A puff of smoke that widens into a ring and thins out.
void SmokeRing(Canvas& c, double cx, double cy, double t, double maxR, Rgb colour, uint32_t seed) {
    // Radius and thickness move in opposite directions: from t = 0 to 1 the ring grows from 0.3 to
    // 1.0 of maxR while its puffs thin from 0.5 to 0.12.
    double R = maxR * (0.3 + 0.7 * t);
    double thick = maxR * (0.5 - 0.38 * t);
    int n = 12;
    for (int i = 0; i < n; ++i) {
        // Twelve evenly spaced puffs, with the whole ring turning by 0.6 radians over its life.
        // The cut-off for dropping puffs only rises with t, up to 0.64, so with an unchanged seed
        // a puff that has gone does not come back.
        double a = i * 2 * kPi / n + t * 0.6;
        // Late frames break the ring into fragments.
        if (t > 0.6 && Canvas::Noise(seed, i) < (t - 0.6) * 1.6) continue;
        // The ring starts squeezed to 0.4 of its width and opens fully by t = 1, while the height
        // keeps a constant 0.85 factor.
        double bx = cx + std::cos(a) * R * (1 - 0.6 * (1 - t)), by = cy + std::sin(a) * R * 0.85;
        double pr = thick * (0.8 + 0.4 * Canvas::Noise(seed + 1, i));
        Puff(c, bx, by, pr, Mix(colour, Hex(0xFFFFFF), 0.35), colour, 0.95);
    }
    // The flash fades at the rate that brings its strength to 0 exactly at t = 0.3, so it does not
    // vanish with a jump.
    if (t < 0.3) c.Glow(cx, cy, maxR * 0.5, pal::kFireCore, 0.9 - t * 3);
}

void LabelText(Canvas& c, const std::string& text, Rgb fill, Rgb glow) {
    TextStyle s;
    s.face = Face::Display;
    s.size = 20;
    s.fill = fill;
    s.outline = 1.6;
    s.outlineColour = pal::kInk;
    s.glow = 2.5;
    s.glowColour = glow;
    s.letterSpacing = 1;
    c.TextFit(text, c.w() / 2.0, c.h() / 2.0 + 0.5, c.w() - 4, s);
}

// Circling arrows: the clock gains (clockwise, green) or loses (anticlockwise, red) time.
void CirclingArrows(Canvas& c, Rgb colour, bool clockwise) {
    cairo_t* cr = c.cr();
    double cx = 12, cy = 12, r = 7.5;
    for (int k = 0; k < 2; ++k) {
        // Each arc covers a half turn less 0.8 radians, and the second starts half a turn after
        // the first, which leaves two equal gaps for the arrowheads.
        double a0 = k * kPi + 0.35, a1 = a0 + kPi - 0.8;
        // The wide dark stroke goes first and the 3.0 coloured one over it, leaving a rim of 1.25
        // on each side.
        cairo_set_line_width(cr, 5.5);
        c.SetColour(pal::kInk);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 3.0);
        c.SetColour(colour);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_stroke(cr);
        // cairo_arc runs towards increasing angles, which is clockwise on screen because y points
        // down. The clockwise head therefore sits at the end of the arc and the anticlockwise one
        // at its beginning.
        double tip = clockwise ? a1 : a0;
        double dirn = clockwise ? 1 : -1;
        double tx = cx + std::cos(tip) * r, ty = cy + std::sin(tip) * r;
        double tangent = tip + dirn * kPi / 2;
        // Maps local arrowhead coordinates to the canvas: along follows the direction of travel
        // and side follows the radius. The head reaches 4.5 ahead of the arc's tip and 1 behind
        // it, and is 9 wide.
        auto pt = [&](double along, double side) {
            return std::pair{tx + std::cos(tangent) * along + std::cos(tip) * side,
                             ty + std::sin(tangent) * along + std::sin(tip) * side};
        };
        auto [ax, ay] = pt(4.5, 0);
        auto [bx, by] = pt(-1, 4.5);
        auto [qx, qy] = pt(-1, -4.5);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_line_to(cr, qx, qy);
        cairo_close_path(cr);
        c.SetColour(colour);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        c.SetColour(pal::kInk);
        cairo_stroke(cr);
    }
    TextStyle s;
    s.face = Face::Display;
    s.size = 9;
    s.fill = Hex(0xFFFFFF);
    s.outline = 1;
    c.Text("30", cx, cy, s, Align::Center);
}

void Magazine(Canvas& c, int rockets, int reload) {
    cairo_t* cr = c.cr();
    c.Panel(1, 1, 96, 24, 5, Hex(0x2C3458), Hex(0x141830), 1.5);
    // Any non-zero reload replaces the rockets with the word and returns early, so the rockets
    // argument is ignored then. The value 1 picks yellow and any other non-zero value red.
    if (reload) {
        TextStyle s;
        s.face = Face::Display;
        s.size = 20;
        s.letterSpacing = 2;
        s.fill = reload == 1 ? Hex(0xFFE040) : Hex(0xFF3020);
        s.outline = 1.5;
        s.glow = 3;
        s.glowColour = reload == 1 ? Hex(0xFFC000) : Hex(0xFF0000);
        c.Text("RELOAD", 49, 13.5, s, Align::Center);
        return;
    }
    // Seven rockets standing in the clip; spent ones leave dark sockets from the left.
    for (int i = 0; i < 7; ++i) {
        double x = 9 + i * 13.3;
        // Slots fill from the right. With 5 rockets the threshold is 2, so slots 0 and 1 are
        // empty; 0 empties the whole clip and 7 fills it.
        bool present = i >= 7 - rockets;
        cairo_rectangle(cr, x - 3.5, 4, 7, 18);
        c.SetColour(Hex(0x06081A));
        cairo_fill(cr);
        if (!present) {
            c.Rect(x - 2, 20, 4, 1, Hex(0x303A60));
            continue;
        }
        // Body.
        cairo_move_to(cr, x - 2.6, 20);
        cairo_line_to(cr, x - 2.6, 9);
        cairo_curve_to(cr, x - 2.6, 6, x, 3.5, x, 3.5);
        cairo_curve_to(cr, x, 3.5, x + 2.6, 6, x + 2.6, 9);
        cairo_line_to(cr, x + 2.6, 20);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 2.6, 0, x + 2.6, 0);
        Stops(p, {{0, Hex(0xFFFFFF)}, {0.5, Hex(0xC8CCD8)}, {1, Hex(0x606478)}});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Red warhead and fins.
        cairo_move_to(cr, x - 2.6, 9);
        cairo_curve_to(cr, x - 2.6, 6, x, 3.5, x, 3.5);
        cairo_curve_to(cr, x, 3.5, x + 2.6, 6, x + 2.6, 9);
        cairo_close_path(cr);
        c.SetColour(Hex(0xE83020));
        cairo_fill(cr);
        cairo_move_to(cr, x - 2.6, 16);
        cairo_line_to(cr, x - 4.2, 21.5);
        cairo_line_to(cr, x + 4.2, 21.5);
        cairo_line_to(cr, x + 2.6, 16);
        cairo_close_path(cr);
        c.SetColour(Hex(0xE8A020));
        cairo_fill(cr);
    }
}

}  // namespace

// Several id ranges touch: 585 to 589 is followed directly by 590, and 645 to 649 by 650. Adding a
// frame to one of these sets would run into the next one's ids.
ART_MODULE(GameSprites) {
    // Friendly fighters: 585.. fly down (leftwards for the player), 590.. up (rightwards).
    // Frame 2 is the resting frame; 0 and 4 bank to either side.
    for (int dir : {-1, 1}) {
        FrameSet(reg, dir < 0 ? 585 : 590, 5, [dir](Canvas& c, int f, int) {
            // The bank value is -1, -0.5, 0, 0.5 and 1 over the five frames. The last argument
            // alternates between 0.4 on even frames and 1.0 on odd ones.
            Fighter(c, 35, 14, dir, (f - 2) / 2.0, f % 2 ? 1.0 : 0.4);
        });
    }
    // Saucers: 595.. fly up (rightwards), 598.. down; they lean into their course.
    for (int up : {1, 0}) {
        // Dividing by 3 rather than 2 gives 0, 1/3 and 2/3, so the value stops one step short of
        // 1.
        FrameSet(reg, up ? 595 : 598, 3,
                 [up](Canvas& c, int f, int) { Saucer(c, 35, 15, f / 3.0, up ? 0.12 : -0.12); });
    }
    // Pods: 604.. down (leftwards), 607.. up; frame 0 rests, 1 and 2 blink.
    for (int up : {0, 1}) {
        FrameSet(reg, up ? 607 : 604, 3, [up](Canvas& c, int f, int) {
            Pod(c, 20, 15, 10.5, up ? 1 : -1, f == 0 ? 0.0 : f == 1 ? 0.6 : 1.0);
        });
    }
    FrameSet(reg, 610, 3, [](Canvas& c, int f, int) { Asteroid(c, f); });

    reg.Keyed(
        663, [](Canvas& c) { AlienHead(c, 0, 0, 0.6); }, kMatte);
    // The alien hit: a flash, the skull cracks and swells, then it bursts into green slime.
    FrameSet(reg, 664, 6, [](Canvas& c, int f, int) {
        if (f < 2) {
            cairo_save(c.cr());
            double k = 1.0 + f * 0.06;
            // Shifting by 40 * (1 - k) before scaling keeps the point (40, 40) in place, so the
            // head swells around it. For k = 1.06 the shift is -2.4, and 40 * 1.06 - 2.4 is 40
            // again.
            cairo_translate(c.cr(), 40 * (1 - k), 40 * (1 - k));
            cairo_scale(c.cr(), k, k);
            AlienHead(c, 0, 0.5 + f * 0.5, 1.0);
            cairo_restore(c.cr());
            if (f == 0)
                c.Glow(40, 30, 28, Hex(0xFFFFF0), 0.75);
            else
                c.Glow(40, 20, 18, Hex(0xE0FF80), 0.8);
            return;
        }
        // Restarts the clock for the burst: frames 2 to 5 map to 0, 1/3, 2/3 and 1. The splat's
        // own time then starts at 0.15, so it is already spreading when it first appears.
        double t = (f - 2) / 3.0;
        GreenSplat(c, 40, 36, 0.15 + t * 0.85, 34, 700 + f);
        if (f == 2) c.Glow(40, 34, 22, Hex(0xE0FFA0), 0.9);
    });

    // Explosions, placed where the game puts them relative to the destroyed ship.
    FrameSet(reg, 632, 7, [](Canvas& c, int f, int n) {
        // Dividing by n - 1 makes the last frame land exactly on t = 1, which requires a set of at
        // least two frames.
        double t = f / double(n - 1);
        // The saucer shows in the first two frames only, drifting and tilting, and is drawn first
        // so the blast covers it.
        if (f < 2) Saucer(c, 10 + f * 3, 15, 0, 0.3 + f * 0.4);
        Explosion(c, 16 + t * 10, 15, t, 15, 632);
        // The flame takes over from frame 2 and shrinks as it drifts right, from a length of 12 at
        // t = 1/3 to 4 at the end.
        if (f >= 2) Flame(c, 20 + t * 14, 18, -kPi / 2 - 0.5, 12 * (1 - t) + 4, 8, 640 + f);
    });
    FrameSet(reg, 640, 5,
             [](Canvas& c, int f, int n) { Explosion(c, 14, 18, f / double(n - 1), 13, 644); });
    FrameSet(reg, 645, 5, [](Canvas& c, int f, int n) {
        double t = f / double(n - 1);
        // A second kind: a blue-white electric burst with orange sparks.
        if (t < 0.5) c.Glow(14, 18, 16 * (0.5 + t), Hex(0x80E0FF), 0.9 - t);
        Explosion(c, 14, 18, t, 11, 649, true);
        SmokeRing(c, 14, 18, t, 14, Hex(0x807088), 650);
    });
    for (int way : {0, 1}) {
        FrameSet(reg, way ? 655 : 650, 5, [way](Canvas& c, int f, int n) {
            double t = f / double(n - 1);
            if (f < 2) Fighter(c, 36, 18, way ? 1 : -1, 0.8, 0.2);
            Explosion(c, 36, 18, t, 17, way ? 655 : 650);
            // Wing pieces tumbling away.
            if (f >= 1) {
                cairo_t* cr = c.cr();
                for (int k = 0; k < 3; ++k) {
                    double d = 8 + t * 22;
                    // Steps of 2.1 radians are close to a third of a turn, so the three pieces
                    // leave in evenly spread directions. The offset differs between the two sets,
                    // so they do not scatter alike.
                    double a = k * 2.1 + (way ? 0.5 : 2.0);
                    // Saving and restoring for each piece keeps its shift and spin from piling up
                    // on the next one.
                    cairo_save(cr);
                    cairo_translate(cr, 36 + std::cos(a) * d, 18 + std::sin(a) * d * 0.6);
                    cairo_rotate(cr, t * 4 + k);
                    cairo_rectangle(cr, -4, -1.5, 8, 3);
                    c.SetColour(k == 1 ? pal::kFriendBlue : Hex(0xD0D4E0), 1 - t * 0.5);
                    cairo_fill(cr);
                    cairo_restore(cr);
                }
            }
        });
    }

    // Shot impact: centred where the stylus touched.
    FrameSet(reg, 256, 5, [](Canvas& c, int f, int n) {
        SmokeRing(c, 24, 14, f / double(n - 1), 15, Hex(0x9898A8), 256);
    });
    // Green smoke of a shattered asteroid.
    FrameSet(reg, 341, 6, [](Canvas& c, int f, int n) {
        double t = f / double(n - 1);
        SmokeRing(c, 11, 11, t, 10, Hex(0x58C048), 341);
        if (f < 2) c.Glow(11, 11, 8, Hex(0xE0FF80), 0.8);
    });

    // Score labels.
    reg.Keyed(
        347, [](Canvas& c) { LabelText(c, "-50", Hex(0xFF5040), Hex(0xFF0000)); }, kMatte);
    reg.Keyed(
        348, [](Canvas& c) { LabelText(c, "+1", Hex(0xFFE070), Hex(0xFFA000)); }, kMatte);
    reg.Keyed(
        349, [](Canvas& c) { LabelText(c, "+50", Hex(0x80FF60), Hex(0x30C000)); }, kMatte);
    reg.Keyed(
        325, [](Canvas& c) { CirclingArrows(c, pal::kGood, true); }, kMatte);
    reg.Keyed(
        326, [](Canvas& c) { CirclingArrows(c, pal::kBad, false); }, kMatte);
    reg.Keyed(
        327,
        [](Canvas& c) {
            // Three small pods arranged in a triangle, one above two.
            Pod(c, 12, 6, 4.5, 1, 1.0);
            Pod(c, 6, 17, 4.5, 1, 1.0);
            Pod(c, 18, 17, 4.5, 1, 1.0);
        },
        kMatte);

    // Magazine: frame k shows 7 - k rockets; then RELOAD in yellow and red.
    for (int k = 0; k < 7; ++k)
        reg.Keyed(
            244 + k, [k](Canvas& c) { Magazine(c, 7 - k, 0); }, kMatte);
    // The rocket count of 0 has no effect here, because the reload state is handled first. The
    // seven frames before this one end with a single rocket, so an empty clip appears only as the
    // reload sign.
    reg.Keyed(
        251, [](Canvas& c) { Magazine(c, 0, 1); }, kMatte);
    reg.Keyed(
        252, [](Canvas& c) { Magazine(c, 0, 2); }, kMatte);
}

}  // namespace art
