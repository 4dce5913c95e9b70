// The desktop icon in the freedesktop hicolor sizes: a saucer under a burst of light on the
// night sky, simple enough to read at 16 pixels.
#include <filesystem>
#include <string>

#include "art.h"
#include "draw_kit.h"

namespace art {

namespace {

void DrawIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    double s = c.w() / 64.0;
    cairo_scale(cr, s, s);
    c.RoundRectPath(2, 2, 60, 60, 12);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 2, 0, 62);
    Stops(sky, {{0, pal::kSkyTop}, {0.6, pal::kSkyMid}, {1, pal::kSkyHorizon}});
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_set_line_width(cr, 2);
    c.SetColour(pal::kLabel);
    cairo_stroke(cr);
    // The star breaking: a four-pointed burst.
    c.Glow(40, 20, 18, pal::kFire, 0.6);
    cairo_move_to(cr, 40, 6);
    cairo_line_to(cr, 43, 17);
    cairo_line_to(cr, 54, 20);
    cairo_line_to(cr, 43, 23);
    cairo_line_to(cr, 40, 34);
    cairo_line_to(cr, 37, 23);
    cairo_line_to(cr, 26, 20);
    cairo_line_to(cr, 37, 17);
    cairo_close_path(cr);
    c.SetColour(pal::kFireCore);
    cairo_fill(cr);
    // The saucer.
    cairo_save(cr);
    cairo_translate(cr, 30, 42);
    cairo_scale(cr, 0.85, 0.85);
    Saucer(c, 0, 0, 0.3, -0.12);
    cairo_restore(cr);
}

}  // namespace

bool WriteIcons(const std::string& dir) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string sub = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(sub);
        Canvas c(size, size);
        DrawIcon(c);
        cairo_surface_flush(c.surface());
        std::string path = sub + "/org.starbreak.Starbreak.png";
        if (cairo_surface_write_to_png(c.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
            return false;
    }
    return true;
}

}  // namespace art
