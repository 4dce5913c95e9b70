// The game world: the night panorama (three scene tiles) and the scenery standing on its ground
// line. Everything here is drawn in panorama coordinates: 960 x 240 as the player sees the
// whole world, x = 959 - world row, y = display column; the ground line is y = 200.
#include "world.h"

#include <array>
#include <cmath>

#include "art.h"
#include "draw_kit.h"

namespace art {

namespace {

// Opaque stops; the searchlight beams need alpha and add their own.
void LinearStops(cairo_pattern_t* p, std::initializer_list<std::pair<double, Rgb>> stops) {
    for (auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
}

// A jagged ruin outline from the ground up: a sequence of (x, height) corners.
void RuinSkyline(Canvas& c, double x0, double x1, double baseY, double maxH, uint32_t seed,
                 Rgb colour, double windowChance, Rgb windowColour) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x0, baseY + 1);
    double x = x0;
    int i = 0;
    std::vector<std::array<double, 3>> blocks;
    // The last block may run past x1 before the outline returns to it, so callers should put x1
    // beyond the visible edge, as DrawPanorama does with 10 pixels to spare on both sides.
    while (x < x1) {
        double w = 8 + Canvas::Noise(seed, i * 3) * 22;
        double hgt = maxH * (0.3 + 0.7 * Canvas::Noise(seed, i * 3 + 1));
        double top = baseY - hgt;
        // Broken tops: a slanted break on some blocks.
        double brk = Canvas::Noise(seed, i * 3 + 2) < 0.4 ? hgt * 0.25 : 0;
        // With the ground at 200, a height of 20 and a break of 5, the corners lie at 185, 180,
        // 182.5 and 185; without a break the top is flat.
        cairo_line_to(cr, x, top + brk);
        cairo_line_to(cr, x + w * 0.4, top);
        cairo_line_to(cr, x + w * 0.7, top + brk * 0.5);
        cairo_line_to(cr, x + w, top + brk);
        // Kept for the window pass, which has to wait until the whole silhouette is filled or the
        // fill would cover the windows.
        blocks.push_back({x, w, top});
        x += w;
        ++i;
    }
    cairo_line_to(cr, x1, baseY + 1);
    cairo_close_path(cr);
    c.SetColour(colour);
    cairo_fill(cr);
    // Lit windows: a few warm squares, the rest dark.
    int k = 0;
    for (auto& b : blocks) {
        for (double wy = b[2] + 4; wy < baseY - 3; wy += 5)
            for (double wx = b[0] + 2; wx < b[0] + b[1] - 3; wx += 4) {
                // The counter advances for unlit windows too, so changing windowChance lights or
                // darkens windows without reshuffling the noise behind the others.
                if (Canvas::Noise(seed + 77, k++) < windowChance)
                    c.Rect(wx, wy, 1.5, 2, windowColour, 0.55 + 0.4 * Canvas::Noise(seed + 78, k));
            }
    }
}

}  // namespace

// Where the scenery's fires glow in the panorama; the background lights the sky above them.
const std::vector<FireSpot>& FireSpots() {
    static const std::vector<FireSpot> spots = {
        {248, 120, 70}, {626, 60, 60}, {815, 110, 80}, {45, 190, 30}, {480, 195, 26}};
    return spots;
}

// Paints from back to front, so the order of the blocks decides what hides what: sky, planet and
// moon, fire glow, searchlights, mountains, ruins, ground. Positions and shapes come from Noise
// with fixed seeds; reusing a seed would make two features follow the same pattern.
Image DrawPanorama() {
    Canvas c(kPanoramaW, kPanoramaH);
    cairo_t* cr = c.cr();
    // Sky.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kGroundY);
    LinearStops(
        sky,
        {{0, pal::kSkyTop}, {0.55, pal::kSkyMid}, {0.9, Hex(0x302060)}, {1, pal::kSkyHorizon}});
    cairo_rectangle(cr, 0, 0, kPanoramaW, kGroundY + 1);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // A faint band of the galaxy crossing the sky.
    for (int i = 0; i < 90; ++i) {
        double t = i / 90.0;
        double x = t * kPanoramaW;
        double y = 30 + 60 * std::sin(t * 2.6 + 0.4) + Canvas::Noise(3, i) * 20;
        // Centres are under 11 pixels apart and radii start at 22, so the faint glows overlap into
        // one band.
        c.Glow(x, y, 22 + Canvas::Noise(4, i) * 20, Hex(0x5040A0), 0.10);
    }

    // Stars: denser high up, a few bright ones with a cross glint.
    for (int i = 0; i < 900; ++i) {
        double x = Canvas::Noise(11, i) * kPanoramaW;
        double yy = Canvas::Noise(12, i);
        // Squaring crowds the stars towards the top: noise of 0.5 gives a quarter of the range, y
        // = 45 of 180. Stars also dim on the way down, to 0.65 of their brightness at y = 100.
        double y = yy * yy * (kGroundY - 20);
        double b = 0.35 + 0.65 * Canvas::Noise(13, i);
        Rgb col = pal::kStar;
        double tint = Canvas::Noise(14, i);
        if (tint < 0.12)
            col = Hex(0xFFD8A0);
        else if (tint < 0.3)
            col = Hex(0xA8C8FF);
        double fade = 1.0 - y / kGroundY * 0.7;
        // Whole coordinates keep a star on one pixel; a fractional position would smear it over
        // its neighbours.
        c.Rect(std::floor(x), std::floor(y), 1, 1, col, b * fade);
        if (Canvas::Noise(15, i) < 0.03) {
            c.Glow(std::floor(x) + 0.5, std::floor(y) + 0.5, 4, col, 0.5 * fade);
            c.Rect(std::floor(x) - 2, std::floor(y), 5, 1, col, 0.35 * fade);
            c.Rect(std::floor(x), std::floor(y) - 2, 1, 5, col, 0.35 * fade);
        }
    }

    // The ringed planet over the middle-right, lit from the upper left.
    {
        double px = 700, py = 62, r = 34;
        c.Glow(px, py, r * 2.2, Hex(0x6050C0), 0.18);
        // Called twice, with the planet's body painted in between, so the body covers the far half
        // of the ring and the near half crosses in front of it.
        auto ring = [&](bool back) {
            struct Band {
                double radius, width;
                Rgb colour;
                double backAlpha, frontAlpha;
            };
            for (Band b : {Band{1.85, 5, Hex(0xC8A8E0), 0.35, 0.75},
                           Band{1.55, 2, Hex(0xF0D8F8), 0.25, 0.6}}) {
                cairo_save(cr);
                cairo_translate(cr, px, py);
                cairo_rotate(cr, -0.32);
                cairo_scale(cr, 1.0, 0.26);
                cairo_new_path(cr);
                // Since y grows downwards, angles from 0 to pi pass through the lower, near half,
                // and going negative passes through the upper, far half.
                if (back)
                    cairo_arc_negative(cr, 0, 0, r * b.radius, 0, -kPi);
                else
                    cairo_arc(cr, 0, 0, r * b.radius, 0, kPi);
                // The path keeps its flattened shape after the restore, but the pen does not:
                // stroking under the 0.26 scale would thin the line unevenly.
                cairo_restore(cr);
                cairo_set_line_width(cr, b.width);
                c.SetColour(b.colour, back ? b.backAlpha : b.frontAlpha);
                cairo_stroke(cr);
            }
        };
        ring(true);
        // The inner circle is shifted up and left by 0.45 of the radius, which puts the bright
        // spot there and the dark rim opposite.
        cairo_pattern_t* body =
            cairo_pattern_create_radial(px - r * 0.45, py - r * 0.45, r * 0.1, px, py, r * 1.05);
        LinearStops(
            body,
            {{0, Hex(0xF0C8A8)}, {0.45, Hex(0xB06878)}, {0.8, Hex(0x483060)}, {1, Hex(0x181038)}});
        cairo_arc(cr, px, py, r, 0, 2 * kPi);
        cairo_set_source(cr, body);
        // Keeps the disc as the current path, because the clip for the cloud bands is made from
        // it.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(body);
        // Cloud bands.
        cairo_save(cr);
        cairo_clip(cr);
        for (int i = 0; i < 7; ++i) {
            double by = py - r + (i + 0.5) * 2 * r / 7;
            cairo_save(cr);
            cairo_translate(cr, px, by);
            cairo_rotate(cr, -0.32);
            cairo_rectangle(cr, -r * 1.2, -1.2, r * 2.4, 2.4);
            cairo_restore(cr);
            c.SetColour(i % 2 ? Hex(0xFFE0C0) : Hex(0x301830), 0.14);
            cairo_fill(cr);
        }
        // Drops the disc clip; with it still on, the front of the ring would be cut off at the
        // planet's edge.
        cairo_restore(cr);
        ring(false);
    }
    // A small cold moon over the left, where a game starts.
    {
        double mx = 150, my = 38, r = 9;
        c.Glow(mx, my, 26, Hex(0x90B0FF), 0.2);
        cairo_pattern_t* m = cairo_pattern_create_radial(mx - 3, my - 3, 1, mx, my, r);
        LinearStops(m, {{0, Hex(0xF0F4FF)}, {0.7, Hex(0x98A8D0)}, {1, Hex(0x505878)}});
        cairo_arc(cr, mx, my, r, 0, 2 * kPi);
        cairo_set_source(cr, m);
        cairo_fill(cr);
        cairo_pattern_destroy(m);
        c.Glow(mx + 3, my + 2, 2.5, Hex(0x606890), 0.6);
        c.Glow(mx - 2, my + 4, 1.8, Hex(0x606890), 0.5);
    }

    // Glow of the fires on the low sky.
    for (const FireSpot& f : FireSpots()) {
        // Each fire is lit twice: a dim red glow at its own height and a brighter orange one just
        // above the ground line.
        c.Glow(f.x, f.y, f.radius * 1.6, Hex(0xC04818), 0.28);
        c.Glow(f.x, kGroundY - 10, f.radius * 1.2, Hex(0xFF8020), 0.22);
    }

    // Searchlights of the last defenders sweep the sky.
    for (auto [x, angle] :
         {std::pair{130.0, -0.35}, std::pair{455.0, 0.3}, std::pair{905.0, -0.2}}) {
        cairo_save(cr);
        cairo_translate(cr, x, kGroundY - 6);
        // The beam is built pointing straight up and then turned about its foot: a positive angle
        // leans right, a negative one left. Its gradient turns with it and fades to nothing at the
        // far end, 220 pixels out.
        cairo_rotate(cr, angle);
        cairo_move_to(cr, -2, 0);
        cairo_line_to(cr, -16, -kGroundY * 1.1);
        cairo_line_to(cr, 16, -kGroundY * 1.1);
        cairo_line_to(cr, 2, 0);
        cairo_close_path(cr);
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, -kGroundY * 1.1);
        cairo_pattern_add_color_stop_rgba(beam, 0, 0.75, 0.85, 1.0, 0.22);
        cairo_pattern_add_color_stop_rgba(beam, 1, 0.75, 0.85, 1.0, 0.0);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
        cairo_restore(cr);
    }

    // Far mountains, then the far ruined city, then the near rubble.
    {
        cairo_move_to(cr, 0, kGroundY);
        for (int x = 0; x <= kPanoramaW; x += 4) {
            double t = x / double(kPanoramaW);
            // The ridge stays between 4 and 40 pixels above the ground line: 18, plus or minus 14
            // from the sines, plus up to 8 of noise.
            double y = kGroundY - 18 - 14 * std::sin(t * 19.0) * std::sin(t * 5.0 + 1) -
                       8 * Canvas::Noise(21, x / 4);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, kPanoramaW, kGroundY);
        cairo_close_path(cr);
        c.SetColour(Hex(0x281C48));
        cairo_fill(cr);
    }
    RuinSkyline(c, -10, kPanoramaW + 10, kGroundY, 34, 31, Hex(0x1C1436), 0.05, Hex(0xFFA040));

    // Ground: dark earth with rubble, the rim lit by the fires.
    {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, kGroundY, 0, kPanoramaH);
        LinearStops(g, {{0, Hex(0x281828)}, {0.15, Hex(0x181020)}, {1, Hex(0x080410)}});
        cairo_rectangle(cr, 0, kGroundY, kPanoramaW, kPanoramaH - kGroundY);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (const FireSpot& f : FireSpots()) {
            cairo_save(cr);
            // The glow is centred on the ground line, so without this clip its upper half would
            // spill over the ruins. The inner save undoes the flattening, the outer one the clip.
            cairo_rectangle(cr, 0, kGroundY, kPanoramaW, kPanoramaH - kGroundY);
            cairo_clip(cr);
            cairo_save(cr);
            cairo_translate(cr, f.x, kGroundY);
            cairo_scale(cr, 1.0, 0.3);
            c.Glow(0, 0, f.radius * 1.4, Hex(0xFF7020), 0.4);
            cairo_restore(cr);
            cairo_restore(cr);
        }
        // Rubble stones and cracks.
        for (int i = 0; i < 420; ++i) {
            double x = Canvas::Noise(41, i) * kPanoramaW;
            double y = kGroundY + 2 + Canvas::Noise(42, i) * (kPanoramaH - kGroundY - 2);
            // Stones grow towards the viewer: at most 1.2 before rounding up at 2 pixels below the
            // ground line, but up to 5 at the bottom, 40 below.
            double s = 1 + Canvas::Noise(43, i) * 3 * (y - kGroundY) / 30;
            double lit = Canvas::Noise(44, i);
            c.Rect(std::floor(x), std::floor(y), std::ceil(s), std::ceil(s * 0.6),
                   lit < 0.2 ? Hex(0x604040) : Hex(0x302038), 0.7);
        }
        c.Rect(0, kGroundY, kPanoramaW, 1, Hex(0x70402C), 0.8);
        // Craters with rims caught by the fire light.
        for (int i = 0; i < 6; ++i) {
            // One crater per 160 pixel stretch with up to 70 of jitter, so they spread out without
            // looking regular; the last lies at 930 at most.
            double x = 60 + i * 160 + Canvas::Noise(51, i) * 70;
            double y = kGroundY + 14 + Canvas::Noise(52, i) * 16;
            double w = 8 + Canvas::Noise(53, i) * 14;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1.0, 0.28);
            cairo_arc(cr, 0, 0, w, 0, 2 * kPi);
            cairo_restore(cr);
            c.SetColour(Hex(0x05030A), 0.55);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, x, y + 0.6);
            cairo_scale(cr, 1.0, 0.28);
            // Just the lower half, stopping 0.1 radians short of both ends, so the light catches
            // the near rim. The scale is undone before stroking to keep the line one pixel wide.
            cairo_arc(cr, 0, 0, w, 0.1, kPi - 0.1);
            cairo_restore(cr);
            cairo_set_line_width(cr, 1);
            c.SetColour(Hex(0x805038), 0.5);
            cairo_stroke(cr);
        }
        // Heaps of rubble along the ground line.
        for (int i = 0; i < 26; ++i) {
            double x = Canvas::Noise(61, i) * kPanoramaW;
            double w = 8 + Canvas::Noise(62, i) * 20, hgt = 3 + Canvas::Noise(63, i) * 6;
            cairo_move_to(cr, x - w / 2, kGroundY + 2);
            // The sine makes a dome, half height at the first corner and full at the third. Seed
            // 64 + k gives each corner its own noise, so the heaps come out uneven.
            for (int k = 1; k < 6; ++k)
                cairo_line_to(
                    cr, x - w / 2 + w * k / 6.0,
                    kGroundY + 1 -
                        hgt * std::sin(kPi * k / 6.0) * (0.6 + 0.5 * Canvas::Noise(64 + k, i)));
            cairo_line_to(cr, x + w / 2, kGroundY + 2);
            cairo_close_path(cr);
            c.SetColour(Hex(0x140C18));
            cairo_fill(cr);
        }
        // Small fires burning out on the plain.
        for (int i = 0; i < 6; ++i) {
            double x = 70 + i * 160 + Canvas::Noise(71, i) * 60;
            double y = kGroundY + 10 + Canvas::Noise(72, i) * 14;
            FireBed(c, x - 4, x + 4, y, 7 + Canvas::Noise(73, i) * 5, uint32_t(80 + i), 0.9);
        }
    }
    // The sky and ground rectangles together cover the whole canvas, so there is no transparency
    // to keep.
    return QuantiseOpaque(c);
}

// Registers pictures 146 to 148 as neighbouring cuts starting at x = 0, 320 and 640. All ask
// Shared for the same name that Backdrop uses, so that name and its drawing function must stay
// paired in both places. The tile number is captured by value because the loop variable is gone
// when the callback runs later.
ART_MODULE(Panorama) {
    for (int tile = 0; tile < 3; ++tile) {
        int id = 146 + tile;
        reg.Picture(id, [tile](Registry& r, int w, int h) {
            const Image& pano = r.Shared("panorama", DrawPanorama);
            return CropView(pano, tile * 320, 0, w, h);
        });
    }
}

}  // namespace art
