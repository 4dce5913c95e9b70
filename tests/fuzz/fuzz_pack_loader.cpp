// Arbitrary bytes as a resource pack: the loader refuses what is damaged, and whatever it takes
// is safe to read and to decode.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/picture_codec.h"
#include "platform/resource_pack.h"

namespace {

void Load(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto pack = platform::ResourcePack::FromMemory(bytes, error);
    if (!pack) return;
    uint8_t sum = 0;
    std::vector<uint8_t> picture(64 * 64 * 2);
    for (const platform::PackEntry& e : pack->Entries()) {
        const auto found = pack->Find(e.type, e.id);
        for (uint8_t b : found) sum = static_cast<uint8_t>(sum + b);
        if (e.type == platform::ResourceType::Picture)
            DecodePictureStream(found, picture.data(), picture.size());
    }
    volatile uint8_t keep = sum;
    (void)keep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    Load(bytes);
    // The same bytes with a true size and checksum, so the table's checks get the mutations.
    if (bytes.size() >= 24) {
        const uint32_t total = static_cast<uint32_t>(bytes.size());
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, bytes.data() + 24, static_cast<uInt>(bytes.size() - 24)));
        std::memcpy(&bytes[12], &total, 4);
        std::memcpy(&bytes[16], &crc, 4);
        Load(bytes);
    }
    return 0;
}
