// Data the graphics benchmarks share: a full-screen picture from the built pack when there is
// one (bench/run passes it), else a generated picture-like image of the same kind.
#pragma once

#include <cstdint>
#include <vector>

// 240 x 320 RGB565 pixels, little-endian bytes.
std::vector<uint8_t> FullScreenPicture();
