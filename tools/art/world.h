// Shared geometry of the game world, in panorama coordinates (the whole 240 x 960 world as the
// player sees it: 960 wide, 240 high).
#pragma once

#include <vector>

#include "art.h"

namespace art {

inline constexpr int kPanoramaW = 960;
inline constexpr int kPanoramaH = 240;
inline constexpr int kGroundY = 200;

struct FireSpot {
    double x, y, radius;
};
const std::vector<FireSpot>& FireSpots();

// The whole night panorama, quantised; the scene tiles are cut from it.
Image DrawPanorama();

}  // namespace art
