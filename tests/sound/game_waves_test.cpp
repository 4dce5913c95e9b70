// The waves the build packs into the game: each must be one the service can play, at its rate
// and length, and the two music pieces must loop without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/resource_pack.h"
#include "sound/wave_loader.h"

namespace {

struct GameWave {
    uint32_t id;
    uint32_t rate;
    double seconds;
    bool music;
};

constexpr GameWave kGameWaves[] = {
    {535, 22050, 13.7, true},  {537, 22050, 15.7, true},  {538, 22050, 0.27, false},
    {540, 22050, 0.29, false}, {543, 11025, 0.56, false}, {544, 11025, 1.04, false},
    {546, 11025, 0.07, false}, {550, 22050, 0.56, false}, {551, 22050, 0.83, false},
    {555, 22050, 0.70, false}, {556, 22050, 0.65, false}, {557, 11025, 0.76, false},
    {563, 22050, 0.46, false}, {564, 22050, 0.46, false}, {578, 22050, 0.57, false},
    {579, 11025, 4.27, false}, {613, 11025, 1.72, false}, {639, 11025, 1.71, false},
};

TEST(GameWaves, EveryWavePlaysAtItsRateAndLength) {
    std::string error;
    const char* path = std::getenv("STARBREAK_PACK");
    ASSERT_NE(path, nullptr);
    auto pack = platform::ResourcePack::FromFile(path, error);
    ASSERT_NE(pack, nullptr) << error;
    for (const GameWave& wave : kGameWaves) {
        SCOPED_TRACE(wave.id);
        SampleRequest request;
        ASSERT_TRUE(LoadWave(request, pack->Find(platform::ResourceType::Wave, wave.id)))
            << "not an 8-bit mono wave the service can read";
        EXPECT_EQ(request.m_rate, wave.rate);
        EXPECT_NEAR(request.m_length / static_cast<double>(wave.rate), wave.seconds, 0.01);
        if (!wave.music) continue;

        // Across the seam the wave may step no further than it does just before and after it
        // (give or take the dither): a loop that closes anywhere else jumps.
        const uint8_t* s = request.m_data;
        const uint32_t n = request.m_length;
        ASSERT_GT(n, 64u);
        int nearStep = 0;
        for (uint32_t i = 1; i < 32; ++i)
            nearStep =
                std::max({nearStep, std::abs(s[i] - s[i - 1]), std::abs(s[n - i] - s[n - i - 1])});
        EXPECT_LE(std::abs(s[0] - s[n - 1]), nearStep + 2)
            << "the loop clicks: it wraps after the data chunk's size less 8 bytes";
    }
}

}  // namespace
