/*
 * Holds the generator's output to the asset table: file names, picture sizes, wave headers and the
 * samples themselves. The table rows drive most loops, and each row's id leads to its file in the
 * art folder. The tests share no state and only read, but the generator must have run before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "art_files.h"

namespace {

// Built byte by byte, so the host's byte order does not matter. The caller makes sure that o + 3
// is inside the buffer.
uint32_t Le32(const std::vector<uint8_t>& b, size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 |
           uint32_t(b[o + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t o) {
    return uint16_t(b[o] | b[o + 1] << 8);
}

TEST(ArtOutput, EveryTableEntryIsProducedAtItsSizeAndNothingElse) {
    std::set<std::string> expected;
    for (const AssetRow& r : AssetRows()) {
        if (r.type == "PCT") {
            expected.insert("pct_" + std::to_string(r.id) + ".png");
            ArtPicture p = LoadArtPicture(r.id);
            EXPECT_EQ(p.w, int(r.a)) << "picture " << r.id;
            EXPECT_EQ(p.h, int(r.b)) << "picture " << r.id;
            EXPECT_TRUE(p.exact) << "picture " << r.id << " has channels that are not RGB565";
        } else {
            // Only the name is noted here. A missing wave reads as zero bytes and fails the length
            // check in the wave test below.
            expected.insert("wave_" + std::to_string(r.id) + ".wav");
        }
    }
    // The set drops repeated names, so a duplicate row adds nothing to this count.
    ASSERT_EQ(expected.size(), 271u + 18u);
    for (const auto& e : std::filesystem::directory_iterator(ArtDir())) {
        std::string name = e.path().filename().string();
        if (name.ends_with(".png") || name.ends_with(".wav")) {
            EXPECT_TRUE(expected.count(name)) << "unexpected output " << name;
        }
    }
}

// The generator stands in a checkerboard or silence for anything not drawn yet and lists it.
TEST(ArtOutput, NothingIsAPlaceholder) {
    std::vector<uint8_t> list = ReadFileBytes(ArtDir() / "placeholders.txt");
    EXPECT_EQ(std::string(list.begin(), list.end()), "");
}

// The game's wave loader reads "fmt " at byte 12, needs 8-bit mono, and walks chunks to "data".
TEST(ArtOutput, WavesAreEightBitMonoAtTheTableRateAndLength) {
    for (const AssetRow& r : AssetRows()) {
        if (r.type != "WAVE") continue;
        SCOPED_TRACE("wave " + std::to_string(r.id));
        std::vector<uint8_t> b =
            ReadFileBytes(ArtDir() / ("wave_" + std::to_string(r.id) + ".wav"));
        // Stops at a short file, since the fixed offsets below read up to byte 35.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVE", 4), 0);
        ASSERT_EQ(std::memcmp(b.data() + 12, "fmt ", 4), 0);
        uint32_t fmtSize = Le32(b, 16);
        EXPECT_EQ(Le16(b, 22), 1) << "channels";
        EXPECT_EQ(Le32(b, 24), uint32_t(r.a)) << "rate";
        EXPECT_EQ(Le16(b, 34), 8) << "bits";
        // The format body starts at byte 20, so a 16-byte one puts the next chunk at 36.
        size_t pos = 20 + fmtSize;
        size_t dataSize = 0;
        bool found = false;
        while (pos + 8 <= b.size()) {
            uint32_t size = Le32(b, pos + 4);
            if (std::memcmp(b.data() + pos, "data", 4) == 0) {
                dataSize = size;
                found = true;
                EXPECT_EQ(pos + 8 + size + size % 2, b.size());  // RIFF pads odd chunks
                break;
            }
            pos += 8 + size;
        }
        ASSERT_TRUE(found);
        // One byte is one sample in 8-bit mono: at a rate of 22050, 11025 bytes last 0.5 seconds,
        // and the tolerance is about 220 bytes.
        double seconds = double(dataSize) / r.a;
        EXPECT_NEAR(seconds, r.b, 0.010);
    }
}

// Samples of a wave file written by the generator (its data chunk follows the 16-byte format).
std::vector<uint8_t> WaveSamples(int id) {
    std::vector<uint8_t> b = ReadFileBytes(ArtDir() / ("wave_" + std::to_string(id) + ".wav"));
    if (b.size() < 44) return {};
    // With 1001 samples the padded file has 1046 bytes: 1002 follow the header, and the smaller
    // stored size wins.
    const size_t size = std::min<size_t>(Le32(b, 40), b.size() - 44);  // not the pad byte
    return std::vector<uint8_t>(b.begin() + 44, b.begin() + 44 + static_cast<long>(size));
}

TEST(ArtOutput, WavesAreCleanAndStartAndEndInSilence) {
    for (const AssetRow& r : AssetRows()) {
        if (r.type != "WAVE") continue;
        SCOPED_TRACE("wave " + std::to_string(r.id));
        std::vector<uint8_t> s = WaveSamples(r.id);
        ASSERT_GT(s.size(), 100u);
        double sum = 0;
        int loudest = 0;
        for (uint8_t v : s) {
            sum += v;
            // Silence is 128 in unsigned 8-bit samples. The clipping limit below therefore keeps
            // each sample within 2 to 254.
            loudest = std::max(loudest, std::abs(v - 128));
        }
        EXPECT_NEAR(sum / s.size(), 128.0, 2.0) << "a DC offset thumps when the sound starts";
        EXPECT_LT(loudest, 127) << "clipped";
        EXPECT_GT(loudest, 40) << "too quiet to hear over the music";
        // For a wave, this column can mark music. Music must peak between 41 and 99 steps from
        // silence and skips the edge checks; other waves must begin and end within 124 to 132.
        if (r.orientation == "music") {
            // Music sits below the effects so that it never drowns them.
            EXPECT_LT(loudest, 100);
        } else {
            EXPECT_LE(std::abs(s.front() - 128), 4) << "starts with a click";
            EXPECT_LE(std::abs(s.back() - 128), 4) << "ends with a click";
        }
    }
}

}  // namespace
