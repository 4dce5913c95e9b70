/*
 * Pastes finished pictures onto cairo canvases and builds menu screens from a background plus its
 * controls. ScreenWithControls ties the pieces together: the background is painted with its
 * controls in their idle look, idle pictures are cut from that result, and pressed pictures are
 * drawn over the same cut. ScreenRect gives the rectangle for both painting and cutting, so the
 * two line up. The callbacks hold their data by value or shared pointer, so they can run after the
 * function that made them has returned.
 */
#include "ui_kit.h"

#include <algorithm>
#include <memory>

#include "draw_kit.h"
#include "world.h"

namespace art {

LandRect ScreenRect(int dx, int dy, int storedW, int storedH) {
    return DisplayToLandscape(dx, dy, storedW, storedH, 320);
}

void PaintImage(Canvas& c, const Image& img, double x, double y, bool keyed, uint16_t key,
                double scale) {
    cairo_surface_t* s = ImageSurface(img, keyed, key);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // At scale 1 nearest sampling copies pixels unblurred when x and y are whole numbers; other
    // scales need smoothing.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             scale == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    // The surface can go now: while it was the source cairo held its own reference, and the
    // restore above put the earlier source back.
    cairo_surface_destroy(s);
}

void PaintRendered(Canvas& c, const Rendered& r, double x, double y, double scale) {
    PaintImage(c, r.view, x, y, r.keyed, r.key, scale);
}

void Backdrop(Canvas& c, Registry& reg, int panoramaX, double dim) {
    const Image& pano = reg.Shared("panorama", DrawPanorama);
    PaintImage(c, pano.Crop(panoramaX, 0, 320, 240), 0, 0);
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 240);
    // The tint deepens downwards: a dim of 0.55 gives an alpha of 0.33 at the top and 0.55 at the
    // bottom.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.02, 0.02, 0.08, dim * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.02, 0.08, dim);
    cairo_rectangle(cr, 0, 0, 320, 240);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void SceneryBackdrop(Canvas& c, Registry& reg, int panoramaX) {
    struct Item {
        int id, x, y;
        bool smoke;
    };
    // List order is paint order. Each smoke entry follows the item at the same position, as 675
    // does 674, so the smoke blends over it.
    for (Item it :
         {Item{670, 88, 950, false}, Item{671, 116, 890, false}, Item{672, 182, 815, false},
          Item{673, 158, 747, false}, Item{674, 0, 676, false}, Item{675, 0, 676, true},
          Item{678, 116, 294, false}, Item{676, 0, 302, false}, Item{677, 0, 302, true},
          Item{679, 32, 85, false}, Item{680, 32, 85, true}}) {
        const PictureInfo& info = PictureById(it.id);
        LandRect r = DisplayToLandscape(it.x, it.y, info.w, info.h, kPanoramaW);
        const Rendered& pic = reg.Get(it.id);
        cairo_surface_t* s = ImageSurface(pic.view, pic.keyed, pic.key);
        // Moves panorama x to canvas x: with panoramaX 320, an item at 400 lands at 80. Parts that
        // fall outside the canvas are cut off by cairo.
        cairo_set_source_surface(c.cr(), s, r.x - panoramaX, r.y);
        cairo_paint_with_alpha(c.cr(), it.smoke ? 0.5 : 1.0);
        cairo_surface_destroy(s);
    }
}

TextStyle WordmarkStyle(double size) {
    TextStyle s;
    s.face = Face::Display;
    s.size = size;
    s.letterSpacing = size * 0.065;
    s.fill = Hex(0xFFF4D0);
    // Outline and glow grow with the size but stop shrinking at size 40, where 40 / 20 = 2 and 40
    // / 8 = 5.
    s.outline = std::max(2.0, size / 20);
    s.outlineColour = Hex(0x301000);
    s.glow = std::max(5.0, size / 8);
    s.glowColour = pal::kFire;
    return s;
}

void Title(Canvas& c, const std::string& text, double cx, double cy, double size) {
    TextStyle s;
    s.face = Face::Display;
    s.size = size;
    s.letterSpacing = size * 0.08;
    s.fill = pal::kLabelHot;
    s.outline = 2;
    s.outlineColour = Hex(0x401800);
    s.glow = 4;
    s.glowColour = pal::kFire;
    c.Text(text, cx, cy, s, Align::Center);
}

void Inset(Canvas& c, double x, double y, double w, double h, double radius) {
    cairo_t* cr = c.cr();
    c.RoundRectPath(x, y, w, h, radius);
    c.SetColour(pal::kBevelHi, 0.5);
    cairo_fill(cr);
    // One pixel short on the right and bottom, so the light fill below shows there; the gradient
    // fill then leaves this dark one showing along the left and top.
    c.RoundRectPath(x, y, w - 1, h - 1, radius);
    c.SetColour(pal::kBevelLo);
    cairo_fill(cr);
    c.RoundRectPath(x + 1, y + 1, w - 2, h - 2, radius - 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    Stops(p, {{0, Hex(0x080C20)}, {1, Hex(0x101838)}});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

ControlDraw LabelButton(std::string label, double textSize) {
    return [label, textSize](Canvas& c, double x, double y, double w, double h, bool pressed) {
        c.Button(x, y, w, h, label, pressed, textSize);
    };
}

BackgroundFn ScreenWithControls(Registry& reg, int backgroundId,
                                std::function<void(Canvas&, Registry&)> drawBackground,
                                std::vector<PaintedControl> controls) {
    auto shared = std::make_shared<std::vector<PaintedControl>>(std::move(controls));
    static int anonymous = 0;
    // A background without an id still needs its own name for Shared, so the counter runs
    // downwards: screen_-1, then screen_-2, clear of positive ids.
    std::string name = "screen_" + std::to_string(backgroundId ? backgroundId : --anonymous);
    auto background = [drawBackground, shared, name](Registry& r) -> const Image& {
        return r.Shared(name, [&] {
            Canvas c(320, 240);
            c.Fill(Rgb{});
            drawBackground(c, r);
            for (const PaintedControl& pc : *shared) {
                LandRect lr = ScreenRect(pc.dx, pc.dy, pc.storedW, pc.storedH);
                pc.draw(c, lr.x, lr.y, lr.w, lr.h, false);
            }
            return QuantiseOpaque(c);
        });
    };
    if (backgroundId)
        reg.Picture(backgroundId, [background](Registry& r, int, int) {
            return Rendered{background(r), false, 0};
        });
    for (size_t i = 0; i < shared->size(); ++i) {
        const PaintedControl pc = (*shared)[i];
        LandRect lr = ScreenRect(pc.dx, pc.dy, pc.storedW, pc.storedH);
        if (pc.idleId)
            reg.Picture(pc.idleId, [background, lr](Registry& r, int, int) {
                // Cut from the quantised background, not drawn again, so the idle picture matches
                // the pixels around it.
                return CropView(background(r), lr.x, lr.y, lr.w, lr.h);
            });
        if (pc.pressedId)
            reg.Picture(pc.pressedId, [background, lr, pc](Registry& r, int w, int h) {
                Canvas c(w, h);
                // The cut goes down first so that corners the pressed look leaves bare show the
                // background. The cut has the control's size and the canvas the registry's, so the
                // stored size must agree with the asset table.
                PaintImage(c, background(r).Crop(lr.x, lr.y, lr.w, lr.h), 0, 0);
                pc.draw(c, 0, 0, w, h, true);
                return Rendered{QuantiseOpaque(c), false, 0};
            });
    }
    return background;
}

}  // namespace art
