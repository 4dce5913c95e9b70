// Pieces shared by the menu screens: backdrops, painted buttons cut from their backgrounds,
// and pasting rendered pictures into a canvas.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "art.h"

namespace art {

// Landscape rectangle of a control placed at display (x, y) with stored size w x h on a full
// 240 x 320 screen.
LandRect ScreenRect(int dx, int dy, int storedW, int storedH);

// Paints a quantised image into a canvas (key pixels left out when keyed), optionally scaled.
void PaintImage(Canvas& c, const Image& img, double x, double y, bool keyed = false,
                uint16_t key = 0, double scale = 1.0);
void PaintRendered(Canvas& c, const Rendered& r, double x, double y, double scale = 1.0);

// The menus' backdrop: a darkened slice of the night panorama, starting at panorama x.
void Backdrop(Canvas& c, Registry& reg, int panoramaX, double dim = 0.55);
// The scenery items standing where the game puts them, for a backdrop showing the panorama
// from panorama x (smoke half blended, as the game draws it).
void SceneryBackdrop(Canvas& c, Registry& reg, int panoramaX);
// The game's name as a wordmark: cream display face, dark outline, fire glow.
TextStyle WordmarkStyle(double size);
// A screen title in the display face, glowing amber.
void Title(Canvas& c, const std::string& text, double cx, double cy, double size = 34);
// A dark inset area (table, page frame, text field).
void Inset(Canvas& c, double x, double y, double w, double h, double radius = 5);

using ControlDraw =
    std::function<void(Canvas&, double x, double y, double w, double h, bool pressed)>;
ControlDraw LabelButton(std::string label, double textSize = 0);

struct PaintedControl {
    int idleId;     // 0: the idle look is only painted on the background
    int pressedId;  // 0: no pressed picture
    int dx, dy;     // display position
    int storedW, storedH;
    ControlDraw draw;
};

// Registers a background whose controls are painted on it (unless backgroundId is 0), and each
// control's idle picture (cut from the background) and pressed picture (the pressed look over
// that cut). Returns how to get the full background.
using BackgroundFn = std::function<const Image&(Registry&)>;
BackgroundFn ScreenWithControls(Registry& reg, int backgroundId,
                                std::function<void(Canvas&, Registry&)> drawBackground,
                                std::vector<PaintedControl> controls);

}  // namespace art
