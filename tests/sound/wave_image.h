// Builds RIFF WAVE images, sound or damaged, for the loader and service tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fields are written as they stand, with no check that a reader would accept them, so a test can
// ask for 16 bits or two channels. Sizes are computed from the contents; a false size has to be
// patched in afterwards with PutU32.
struct WaveImage {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 8;
    uint32_t formatSize = 16;  // bytes of format chunk; beyond 16 are padding
    std::vector<uint8_t> samples = std::vector<uint8_t>(64, 0x80);
    // Chunks written between the format chunk and the data chunk: tag and body.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> before;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        // Copies exactly four characters, so a chunk name must have at least four.
        auto tag = [&](const std::string& t) { out.insert(out.end(), t.begin(), t.begin() + 4); };
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        tag("RIFF");
        // Filled in at the end, once the total length is known.
        u32(0);
        tag("WAVE");
        tag("fmt ");
        u32(formatSize);
        u16(1);
        u16(channels);
        u32(rate);
        u32(rate * channels * bits / 8);
        u16(static_cast<uint16_t>(channels * bits / 8));
        u16(bits);
        // A formatSize below 16 changes only the size field; the 16 bytes of the record are
        // written regardless.
        for (uint32_t i = 16; i < formatSize; ++i) out.push_back(0);
        for (const auto& [name, body] : before) {
            tag(name);
            u32(static_cast<uint32_t>(body.size()));
            out.insert(out.end(), body.begin(), body.end());
        }
        tag("data");
        u32(static_cast<uint32_t>(samples.size()));
        out.insert(out.end(), samples.begin(), samples.end());
        // The RIFF size leaves out its own tag and size field, 8 bytes.
        const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
        return out;
    }
};

// Overwrites four bytes, lowest first, without a bounds check: at + 3 must lie inside the vector.
inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
