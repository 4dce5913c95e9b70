/*
 * Feeds LoadWave images made by WaveImage, first sound ones and then damaged or cut ones, and
 * checks the request it fills in. A sound image yields a pointer into the caller's bytes and a
 * length 8 short of the data chunk's size. A refused one must return false, and the damage cases
 * also require the data pointer and length to stay empty.
 */
#include "sound/wave_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

#include "wave_image.h"

namespace {

// Offsets in a built image; with no extra chunks the first chunk is the data chunk.
constexpr size_t kFormatTag = 12, kFormatSize = 16, kFirstChunkTag = 36, kFirstChunkSize = 40;

TEST(LoadWave, ReadsEightBitMonoInPlace) {
    WaveImage image;
    image.rate = 11025;
    image.samples.resize(100);
    std::iota(image.samples.begin(), image.samples.end(), 0);
    const std::vector<uint8_t> bytes = image.Bytes();
    SampleRequest request;
    ASSERT_TRUE(LoadWave(request, bytes));
    // The samples start right after the 4-byte size field, at offset 44 of the caller's own
    // vector. Nothing is copied, so that vector has to outlive the request.
    EXPECT_EQ(request.m_data, bytes.data() + kFirstChunkSize + 4);
    EXPECT_EQ(request.m_length, 92u);  // the data chunk's size less 8
    EXPECT_EQ(request.m_rate, 11025u);
    EXPECT_EQ(request.m_volume, 64u);
    EXPECT_EQ(request.m_loop, 0);
    EXPECT_EQ(request.m_ownsData, 0);
}

TEST(LoadWave, WalksPastOtherChunksFromTheFormatChunksEnd) {
    WaveImage image;
    // Two extra format bytes move the next chunk from 36 to 38, so the walk has to go by the
    // declared size and not by a fixed offset.
    image.formatSize = 18;
    image.before = {{"LIST", std::vector<uint8_t>(10, 'x')}, {"fact", {}}};
    const std::vector<uint8_t> bytes = image.Bytes();
    SampleRequest request;
    ASSERT_TRUE(LoadWave(request, bytes));
    // The data chunk is last and holds the default 64 samples, so it starts 64 bytes before the
    // end, and 64 - 8 = 56 of them play.
    EXPECT_EQ(request.m_data, bytes.data() + bytes.size() - 64);
    EXPECT_EQ(request.m_length, 56u);
}

TEST(LoadWave, RefusesOtherFormatsAndDamagedHeaders) {
    // A case changes the image before it is written or damages the finished bytes; the unused step
    // is none.
    struct Case {
        const char* name;
        std::function<void(WaveImage&)> image;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const auto none = [](auto&) {};
    // The default data chunk holds 64 bytes, so 65 is one too many. A size of 8 leaves no samples
    // once 8 are taken off, and 5 or 0 would go below zero, which wraps in unsigned arithmetic.
    const Case cases[] = {
        {"16-bit", [](WaveImage& w) { w.bits = 16; }, none},
        {"stereo", [](WaveImage& w) { w.channels = 2; }, none},
        {"no fmt tag", none, [](auto& b) { b[kFormatTag] = 'F'; }},
        {"no data tag", none, [](auto& b) { b[kFirstChunkTag] = 'D'; }},
        {"format size past the end", none, [](auto& b) { PutU32(b, kFormatSize, 200); }},
        {"format size wraps", none, [](auto& b) { PutU32(b, kFormatSize, 0xFFFFFFF0); }},
        {"format size under its record", none, [](auto& b) { PutU32(b, kFormatSize, 8); }},
        {"data size past the end", none, [](auto& b) { PutU32(b, kFirstChunkSize, 65); }},
        {"data size wraps", none, [](auto& b) { PutU32(b, kFirstChunkSize, 0xFFFFFFFF); }},
        {"data size zero", none, [](auto& b) { PutU32(b, kFirstChunkSize, 0); }},
        {"data size under 8", none, [](auto& b) { PutU32(b, kFirstChunkSize, 5); }},
        {"data size exactly 8", none, [](auto& b) { PutU32(b, kFirstChunkSize, 8); }},
        {"chunk before data lies",
         [](WaveImage& w) {
             // This chunk's size now sits at offset 40. Its body starts at 44, and adding
             // 0xFFFFFFF8 in 32 bits gives 36, the chunk's own start, so a walk that let the sum
             // wrap would go round forever.
             w.before = {{"LIST", {1, 2, 3, 4}}};
         },
         [](auto& b) { PutU32(b, kFirstChunkSize, 0xFFFFFFF8); }},
        {"too short for the format", none, [](auto& b) { b.resize(30); }},
        {"empty", none, [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        WaveImage image;
        c.image(image);
        std::vector<uint8_t> bytes = image.Bytes();
        c.damage(bytes);
        // An exact-size copy so any read past the end trips the address sanitizer.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        exact.shrink_to_fit();
        SampleRequest request;
        EXPECT_FALSE(LoadWave(request, exact)) << c.name;
        // The request must stay unplayable after a refusal: the mixer turns away null data and
        // zero length.
        EXPECT_EQ(request.m_data, nullptr) << c.name;
        EXPECT_EQ(request.m_length, 0u) << c.name;
    }
}

TEST(LoadWave, EveryTruncationIsRefused) {
    WaveImage image;
    image.before = {{"LIST", std::vector<uint8_t>(6, 'x')}};
    const std::vector<uint8_t> bytes = image.Bytes();
    // Even losing only the final byte, which would never be played, is refused, because the data
    // chunk then claims more than the image holds.
    for (size_t size = 0; size < bytes.size(); ++size) {
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + size);
        SampleRequest request;
        EXPECT_FALSE(LoadWave(request, prefix)) << size;
    }
}

}  // namespace
