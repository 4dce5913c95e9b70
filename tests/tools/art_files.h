// Reading the generator's output (build tree's art folder) for the art tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ArtPicture {
    int w = 0, h = 0;
    std::vector<uint16_t> px;  // RGB565, as the game will see it after packing
    bool exact = true;         // every channel value was an expanded RGB565 value
    uint16_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

struct AssetRow {
    std::string type;
    int id = 0;
    double a = 0, b = 0;  // width/rate, height/seconds
    std::string orientation;
};

std::filesystem::path ArtDir();
std::vector<AssetRow> AssetRows();
// Loads OUTDIR/pct_<id>.png; fails the current test (and returns an empty picture) if it cannot.
ArtPicture LoadArtPicture(int id);
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& p);
