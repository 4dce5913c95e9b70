// Mock-ups of the game view, composed from the positions the game uses.
#include <algorithm>

#include "art.h"

namespace art {
namespace {

// Registers three mock-ups of the game view, each a row in the scene plus its own sprites, clock,
// score and magazine frame. GameView lays down the background tiles, merges those sprites with a
// fixed set of scenery, draws them in layer order and puts the display on top. Sprite positions
// are scene rows, while the display uses screen rows.
struct Sprite {
    int id, x, y, layer;
    bool blend = false;
};

// The scene at a view row: tiles, then sprites by layer, then the heads-up display.
void GameView(Mockup& m, int viewY, std::vector<Sprite> sprites, const char* clock,
              const char* score, int magazineFrame) {
    // Tile numbers fall as scene rows rise: 148 starts at row 0, 147 at 320 and 146 at 640. At
    // viewY 639 tile 146 begins on screen row 1, and Blit skips whatever lies outside the frame.
    for (int tile = 0; tile < 3; ++tile) m.Place(148 - tile, 0, tile * 320 - viewY, false);
    std::vector<Sprite> all = {
        {670, 88, 950, 140},  {671, 116, 890, 140},     {672, 182, 815, 140},
        {673, 158, 747, 140}, {674, 0, 676, 90},        {675, 0, 676, 90, true},
        {676, 0, 302, 140},   {677, 0, 302, 140, true}, {678, 116, 294, 90},
        {679, 32, 85, 140},   {680, 32, 85, 140, true},
    };
    all.insert(all.end(), sprites.begin(), sprites.end());
    // The sort must be stable: 674 and the blended 675 share a place and layer, and 675 has to be
    // drawn second.
    std::stable_sort(all.begin(), all.end(),
                     [](const Sprite& a, const Sprite& b) { return a.layer < b.layer; });
    for (const Sprite& s : all) m.Place(s.id, s.x, s.y - viewY, true, s.blend);
    m.Place(244 + magazineFrame, 212, 5);
    m.Place(269, 212, 292);
    m.Text(255, clock, 3, 225);
    m.Text(255, score, 3, 10);
}

}  // namespace

// The initialiser only stores the functions at start-up; nothing is drawn until main calls them.
static const bool kRegistered = [] {
    RegisterMockup("game_start", [](Mockup& m) {
        GameView(m, 639,
                 {{590, 40, 700, 40},
                  {598, 70, 820, 130},
                  {604, 130, 760, 50},
                  {610, 60, 900, 229},
                  {256, 100, 760, 244}},
                 "03:00", "0", 0);
    });
    RegisterMockup("game_middle", [](Mockup& m) {
        GameView(m, 320,
                 {{587, 150, 470, 40},
                  {595, 40, 400, 130},
                  {596, 120, 560, 130},
                  {607, 20, 350, 50},
                  {611, 100, 500, 229},
                  {663, 170, 380, 229},
                  {349, 60, 600, 229},
                  {634, 30, 520, 131},
                  {258, 150, 420, 244}},
                 "01:27", "345", 4);
    });
    RegisterMockup("game_reload", [](Mockup& m) {
        GameView(m, 0, {{598, 60, 200, 130}, {326, 80, 100, 229}, {342, 70, 120, 228}}, "00:04",
                 "1230", 7);
    });
    return true;
}();

}  // namespace art
