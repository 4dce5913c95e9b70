/*
 * Supplies one 240 x 320 RGB565 picture as 153600 bytes, low byte first. FullScreenPicture decodes
 * picture 148 from the pack named in the environment; if the variable, the pack or the picture is
 * missing, it prints a notice and draws a substitute. The substitute uses a fixed seed, so it has
 * the same bytes on each run.
 */
#include "bench_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "graphics/picture_codec.h"
#include "platform/resource_pack.h"

namespace {

// Sky gradient with stars, a planet and a skyline: flat runs, smooth ramps and some noise.
std::vector<uint8_t> Generated() {
    std::mt19937 rng(42);
    std::vector<uint8_t> raw(240 * 320 * 2);
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            // Across the row r goes from 2 to 11, g from 4 to 27 and b from 10 to 24, which fit
            // their 5, 6 and 5 bits; a larger value would spill into the next channel when packed
            // below.
            int r = 2 + x / 24, g = 4 + x / 10, b = 10 + x / 16;
            const double dx = x - 60, dy = y - 230;
            if (dx * dx + dy * dy < 45 * 45)
                r = 24 - static_cast<int>(std::abs(dy)) / 8, g = 30, b = 12;
            // The left edge of the skyline steps through 200, 188 and 176, changing every 40 rows.
            if (x > 200 - (y / 40 % 3) * 12) r = 1, g = 2, b = 3;
            // Tested last, so the white dots, about one pixel in 97, also fall on the planet and
            // the skyline.
            if (rng() % 97 == 0) r = 31, g = 63, b = 31;
            const uint16_t v = static_cast<uint16_t>(r << 11 | g << 5 | b);
            raw[(y * 240 + x) * 2] = static_cast<uint8_t>(v);
            raw[(y * 240 + x) * 2 + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
    return raw;
}

}  // namespace

std::vector<uint8_t> FullScreenPicture() {
    if (const char* path = std::getenv("STARBREAK_BENCH_PACK")) {
        std::string error;
        if (auto pack = platform::ResourcePack::FromFile(path, error)) {
            auto resource = pack->Find(platform::ResourceType::Picture, 148);
            if (!resource.empty()) {
                std::vector<uint8_t> raw(240 * 320 * 2);
                DecodePictureStream(resource, raw.data(), raw.size());
                return raw;
            }
        }
    }
    // The stand-in compresses far better than real art, so say the figures are not comparable.
    std::fprintf(stderr,
                 "bench: no scene tile (set STARBREAK_BENCH_PACK to a pack, as bench/run does); "
                 "using a synthetic picture\n");
    return Generated();
}
