#include "sound/wave_loader.h"

#include <cstring>

namespace {

constexpr size_t kFormatTagOffset = 12;
constexpr size_t kFormatSizeOffset = 16;
constexpr size_t kFormatRecordOffset = 20;
constexpr size_t kFormatRecordSize = 16;
constexpr size_t kChunkHeaderSize = 8;
// The data chunk's size counts 8 bytes more than the samples the game plays.
constexpr uint32_t kDataSizeSlack = 8;

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

bool HasTag(std::span<const uint8_t> bytes, size_t at, const char (&tag)[5]) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

bool LoadWave(SampleRequest& request, std::span<const uint8_t> wave) {
    // Offsets are 64-bit so no size from the header can wrap them past a check.
    const uint64_t size = wave.size();
    if (size < kFormatRecordOffset + kFormatRecordSize) return false;
    if (!HasTag(wave, kFormatTagOffset, "fmt ")) return false;
    const uint32_t formatSize = ReadU32(wave, kFormatSizeOffset);
    // A format chunk smaller than its record lies about where the next chunk is.
    if (formatSize < kFormatRecordSize) return false;
    const uint16_t channels = ReadU16(wave, kFormatRecordOffset + 2);
    const uint32_t rate = ReadU32(wave, kFormatRecordOffset + 4);
    const uint16_t bitsPerSample = ReadU16(wave, kFormatRecordOffset + 14);
    if (bitsPerSample != 8 || channels != 1) return false;

    for (uint64_t at = kFormatRecordOffset + uint64_t{formatSize}; at + kChunkHeaderSize <= size;) {
        const uint64_t chunkSize = ReadU32(wave, at + 4);
        const uint64_t body = at + kChunkHeaderSize;
        if (body + chunkSize > size) return false;
        if (HasTag(wave, at, "data")) {
            if (chunkSize <= kDataSizeSlack) return false;
            request.m_data = wave.data() + body;
            request.m_length = static_cast<uint32_t>(chunkSize - kDataSizeSlack);
            request.m_rate = rate;
            return true;
        }
        at = body + chunkSize;
    }
    return false;
}
