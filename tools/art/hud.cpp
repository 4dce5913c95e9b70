// The game's heads-up pictures: pause button.
#include "art.h"

namespace art {

ART_MODULE(HudPictures) {
    // Pause: two amber bars on a round dark plate, readable over sky and fire alike.
    reg.Keyed(
        269,
        [](Canvas& c) {
            cairo_t* cr = c.cr();
            cairo_arc(cr, 14, 14, 12.5, 0, 2 * kPi);
            c.SetColour(pal::kBevelLo, 0.9);
            cairo_fill(cr);
            cairo_arc(cr, 14, 14, 11, 0, 2 * kPi);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 25);
            cairo_pattern_add_color_stop_rgb(p, 0, pal::kPanelLight.r, pal::kPanelLight.g,
                                             pal::kPanelLight.b);
            cairo_pattern_add_color_stop_rgb(p, 1, pal::kPanelDark.r, pal::kPanelDark.g,
                                             pal::kPanelDark.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            c.Rect(9, 8, 3.5, 12, pal::kLabel);
            c.Rect(15.5, 8, 3.5, 12, pal::kLabel);
        },
        pal::kSkyMid);
}

}  // namespace art
