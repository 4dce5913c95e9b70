// Arbitrary picture resources and capacities: the decoder stays inside its buffers and writes
// exactly what the plain bit-by-bit model of the format writes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "codec_models.h"
#include "graphics/picture_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The first three bytes choose the capacity: mostly small, so runs stay quick; now and then
    // up to a full-screen picture and a little more.
    const uint32_t choice = data[0] | data[1] << 8 | data[2] << 16;
    const size_t capacity = choice & 0x800000 ? choice % 160000 : choice % 12000;
    const std::vector<uint8_t> resource(data + 3, data + size);  // exact size: ASan sees overreads
    std::vector<uint8_t> out(capacity);
    DecodePictureStream(resource, out.data(), out.size());
    if (out != ModelDecode(resource, capacity)) std::abort();
    // Whatever decodes must encode back to a stream that decodes the same.
    if (capacity <= 4096) {
        const std::vector<uint8_t> again = EncodePicture(out);
        if (ModelDecode(again, capacity) != out) std::abort();
        // The plain search is slow: compared on short pictures only.
        if (capacity <= 600 && again != ModelEncode(out)) std::abort();
    }
    return 0;
}
