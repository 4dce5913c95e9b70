/*
 * Copies the compiled-in picture and wave lists into vectors on first use, then hands them out
 * whole or looks up one entry by id. Lookups scan those same vectors, which nothing here changes
 * after they are built, so a returned reference stays valid until static objects are destroyed at
 * exit.
 */
#include <stdexcept>

#include "art.h"
#include "assets/assets.h"

namespace art {

namespace {
struct Tables {
    std::vector<PictureInfo> pictures;
    std::vector<WaveInfo> waves;
    Tables() {
        for (const assets::Picture& p : assets::kPictures)
            pictures.push_back(
                PictureInfo{static_cast<int>(p.id), p.width, p.height, p.upright, p.role});
        for (const assets::Wave& w : assets::kWaves)
            waves.push_back(
                WaveInfo{static_cast<int>(w.id), static_cast<int>(w.rate), w.seconds, w.role});
    }
};
const Tables& GetTables() {
    static Tables t;
    return t;
}
}  // namespace

const std::vector<PictureInfo>& PictureTable() {
    return GetTables().pictures;
}
const std::vector<WaveInfo>& WaveTable() {
    return GetTables().waves;
}

const PictureInfo& PictureById(int id) {
    for (const auto& p : PictureTable())
        if (p.id == id) return p;
    // An unknown id throws instead of returning a blank entry, so callers need no null check.
    throw std::runtime_error("picture " + std::to_string(id) + " is not in the asset table");
}

const WaveInfo& WaveById(int id) {
    for (const auto& w : WaveTable())
        if (w.id == id) return w;
    throw std::runtime_error("wave " + std::to_string(id) + " is not in the asset table");
}

}  // namespace art
