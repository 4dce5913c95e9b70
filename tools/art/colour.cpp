// Colours, RGB565 and quantising a drawn canvas to the game's pixels.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "art.h"
#include "platform/png_file.h"

namespace art {

Rgb Mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, double k) {
    return Rgb{a.r * k, a.g * k, a.b * k};
}

static uint8_t Expand5(int v) {
    return uint8_t(v << 3 | v >> 2);
}
static uint8_t Expand6(int v) {
    return uint8_t(v << 2 | v >> 4);
}

void Expand565(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    uint8_t rgb[3];
    platform::ExpandRgb565(p, rgb);
    r = rgb[0];
    g = rgb[1];
    b = rgb[2];
}

Rgb From565(uint16_t p) {
    uint8_t r, g, b;
    Expand565(p, r, g, b);
    return Rgb{r / 255.0, g / 255.0, b / 255.0};
}

// Chooses the level for an 8-bit value between the two neighbouring expanded levels, by a
// threshold in [0, 1); a value exactly on a level never dithers.
static int Level(double v8, int maxLevel, double threshold, bool five) {
    v8 = std::clamp(v8, 0.0, 255.0);
    int lo = int(v8 * maxLevel / 255.0);
    lo = std::clamp(lo, 0, maxLevel);
    auto ex = [&](int l) { return double(five ? Expand5(l) : Expand6(l)); };
    while (lo > 0 && ex(lo) > v8) --lo;
    while (lo < maxLevel && ex(lo + 1) <= v8) ++lo;
    if (lo == maxLevel) return lo;
    double frac = (v8 - ex(lo)) / (ex(lo + 1) - ex(lo));
    return frac > threshold ? lo + 1 : lo;
}

static uint16_t Pack(double r8, double g8, double b8, double t) {
    return uint16_t(Level(r8, 31, t, true) << 11 | Level(g8, 63, t, false) << 5 |
                    Level(b8, 31, t, true));
}

uint16_t To565(Rgb c) {
    return Pack(c.r * 255, c.g * 255, c.b * 255, 0.5);
}

static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

static double Threshold(int x, int y, bool dither) {
    return dither ? (kBayer[y & 3][x & 3] + 0.5) / 16.0 : 0.5;
}

// Composites every pixel over the matte (black for opaque pictures) and dithers it; with a
// key, pixels below the alpha threshold become exactly the key and no other pixel may equal it.
static Image Quantise(Canvas& c, bool keyed, uint16_t key, Rgb matte, double alphaThreshold,
                      bool dither) {
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    Image out(c.w(), c.h());
    for (int y = 0; y < c.h(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < c.w(); ++x) {
            uint32_t p = row[x];  // premultiplied: over black the channel value is the colour
            double a = ((p >> 24) & 255) / 255.0;
            if (keyed && a < alphaThreshold) {
                out.at(x, y) = key;
                continue;
            }
            double inv = (1 - a) * 255;
            uint16_t q = Pack(((p >> 16) & 255) + matte.r * inv, ((p >> 8) & 255) + matte.g * inv,
                              (p & 255) + matte.b * inv, Threshold(x, y, dither));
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
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace art
