// Reading and writing PNG files with 8-bit channels, for the pack tool, screenshots and exports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top-down, no padding
};

// Any PNG (palette, grey, 16-bit and alpha are converted; alpha is dropped). On failure answers
// false and sets error to one line.
bool ReadPng(const std::filesystem::path& path, RgbImage& image, std::string& error);
bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string& error);

// RGB565 to 8-bit channels by bit replication, so truncating the result gives the input back.
inline void ExpandRgb565(uint16_t v, uint8_t* rgb) {
    const unsigned r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
    rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
    rgb[1] = static_cast<uint8_t>(g << 2 | g >> 4);
    rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
}

inline uint16_t TruncateToRgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

}  // namespace platform
