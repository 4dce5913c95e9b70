#include "graphics/picture_codec.h"

// Literal-only stand-in; the real encoder replaces it.
std::vector<uint8_t> EncodePicture(std::span<const uint8_t> raw) {
    std::vector<uint8_t> out(4, 0);
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : raw) {
        acc = (acc << 9) | 0x100u | b;
        bits += 9;
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(acc >> (bits - 8)));
            bits -= 8;
        }
    }
    if (bits > 0) out.push_back(static_cast<uint8_t>(acc << (8 - bits)));
    uint32_t len = static_cast<uint32_t>(out.size() - 4);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(len >> (8 * i));
    return out;
}
