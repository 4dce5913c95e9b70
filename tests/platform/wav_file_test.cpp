/*
 * Writes small 8-bit sample buffers to disk, reads the file back whole and checks the 44-byte
 * header at fixed offsets, then the samples behind it. A failing write must return false and fill
 * in the error text.
 */
#include "platform/wav_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "test_support.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Lowest byte first; the top byte is widened before the shift, since a value of 128 or more
    // would not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WriteWavFile, WritesAPlayableHeaderAndPadsOddData) {
    struct Case {
        int rate, channels;
        std::vector<uint8_t> samples;
    };
    // INT32_MAX with two channels gives a byte rate of 4294967294, which fits only unsigned
    // arithmetic.
    for (const Case& c :
         {Case{22050, 2, {1, 2, 3, 4}}, Case{11025, 1, {9, 8, 7}}, Case{INT32_MAX, 2, {5, 6}}}) {
        const auto path = TestTempRoot() / "mix.wav";
        std::string error;
        ASSERT_TRUE(platform::WriteWavFile(path, c.rate, c.channels, c.samples, error)) << error;
        const std::vector<uint8_t> b = ReadAll(path);
        // Rounds up to an even count: 3 samples take 4 bytes, so the file has 48 and the RIFF size
        // is 40, while the data size stays 3.
        const size_t padded = (c.samples.size() + 1) & ~size_t{1};
        ASSERT_EQ(b.size(), 44 + padded);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(U32(b, 4), 36 + padded);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1);
        EXPECT_EQ(U16(b, 22), c.channels);
        EXPECT_EQ(U32(b, 24), static_cast<uint32_t>(c.rate));
        EXPECT_EQ(U32(b, 28), static_cast<uint32_t>(c.rate) * static_cast<uint32_t>(c.channels));
        EXPECT_EQ(U16(b, 32), c.channels);
        EXPECT_EQ(U16(b, 34), 8);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(U32(b, 40), c.samples.size());
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 44, b.begin() + 44 + c.samples.size()),
                  c.samples);
    }
}

TEST(WriteWavFile, ReportsAnUnwritablePath) {
    std::string error;
    const std::vector<uint8_t> samples{1, 2};
    EXPECT_FALSE(
        platform::WriteWavFile(TestTempRoot() / "no-such-dir" / "x.wav", 22050, 2, samples, error));
    // The message has to name the path that failed.
    EXPECT_NE(error.find("no-such-dir"), std::string::npos);
}

}  // namespace
