/*
 * Checks the mixer byte by byte: tests start voices with PlaySample, pull blocks through the
 * backend and compare them with values worked out from the samples. The backend installs itself
 * when constructed and has to exist before Init opens the output, so it is declared ahead of the
 * mixer and destroyed after it. Handles run from 2 to 9, one per voice, and the lowest free one is
 * taken, which lets a test on an idle mixer expect 2. The last test pulls from a second thread
 * while voices start and stop.
 */
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "audio_backend.h"

namespace {

// Output rate of the fixture and default rate of a request, so a voice moves on by exactly one
// sample a frame unless a test asks otherwise.
constexpr uint32_t kRate = 22050;

// A ramp 0, 1, 2 ... so every frame of the mix names the sample it came from.
std::vector<uint8_t> Ramp(size_t length, uint8_t first = 0) {
    std::vector<uint8_t> samples(length);
    // The counter is a byte, so a ramp running past 255 would wrap to 0 and its values would
    // repeat. The longest one here, 200 samples from 20, ends at 219.
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

// The request borrows the vector's bytes, so the vector has to outlive any voice started from it.
// The defaults reproduce the samples unchanged: one sample a frame at full volume, 64.
SampleRequest Request(const std::vector<uint8_t>& samples, uint32_t rate = kRate,
                      uint32_t volume = 64, bool loop = false) {
    SampleRequest request;
    request.m_data = samples.data();
    request.m_length = static_cast<uint32_t>(samples.size());
    request.m_rate = rate;
    request.m_volume = volume;
    request.m_loop = loop ? 1 : 0;
    return request;
}

// Left channel of the next frames (stereo output, both channels checked equal).
std::vector<uint8_t> PullFrames(AudioTestBackend& backend, size_t frames) {
    // Each frame is two bytes, one per channel, so this helper suits stereo output only; the mono
    // test calls Pull directly.
    std::vector<uint8_t> block = backend.Pull(frames * 2);
    std::vector<uint8_t> left(frames);
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(block[2 * i], block[2 * i + 1]) << "frame " << i;
        left[i] = block[2 * i];
    }
    return left;
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(mixer.Init(kRate, true)); }
    AudioTestBackend backend;
    CMixer mixer;
};

TEST_F(MixerTest, TakesLowestFreeVoiceAndDropsWhenAllBusy) {
    // Nothing is pulled in this test, so no voice advances or ends by itself, and each stays busy
    // until StopVoice.
    const std::vector<uint8_t> samples(100, 200);
    for (uint32_t handle = 2; handle <= 9; ++handle)
        EXPECT_EQ(mixer.PlaySample(Request(samples)), handle);
    EXPECT_EQ(mixer.PlaySample(Request(samples)), CMixer::kNoVoice);
    for (uint32_t handle = 2; handle <= 9; ++handle) EXPECT_TRUE(mixer.IsVoicePlaying(handle));

    mixer.StopVoice(6);
    mixer.StopVoice(4);
    EXPECT_FALSE(mixer.IsVoicePlaying(4));
    // Voice 6 was stopped first, yet 4 is handed out first: the choice goes by number, not by the
    // order of release.
    EXPECT_EQ(mixer.PlaySample(Request(samples)), 4u);
    EXPECT_EQ(mixer.PlaySample(Request(samples)), 6u);

    // Handles just below and just above the range 2 to 9, and one far outside it, must leave all
    // eight voices playing.
    for (uint32_t ignored : {0u, 1u, 10u, 0xFFFFu}) mixer.StopVoice(ignored);
    for (uint32_t handle = 2; handle <= 9; ++handle) EXPECT_TRUE(mixer.IsVoicePlaying(handle));
}

TEST_F(MixerTest, RefusesRequestsWithoutPlayableData) {
    const std::vector<uint8_t> samples(100, 200);
    struct Case {
        const char* name;
        SampleRequest request;
    };
    SampleRequest noData = Request(samples), empty = Request(samples), owned = Request(samples),
                  tooSlow = Request(samples);
    noData.m_data = nullptr;
    empty.m_length = 0;
    owned.m_ownsData = 1;
    // The step is 86 * 256 / 22050 in whole numbers, which is 0; a rate of 87 would give 1.
    tooSlow.m_rate = 86;  // under 1/256 of the output rate: it would never advance
    for (const Case& c : {Case{"no data", noData}, Case{"zero length", empty},
                          Case{"owned data", owned}, Case{"rate too low", tooSlow}})
        EXPECT_EQ(mixer.PlaySample(c.request), CMixer::kNoVoice) << c.name;
    // Handle 2 is still free, so none of the refused requests took up a voice.
    EXPECT_EQ(mixer.PlaySample(Request(samples)), 2u);
}

TEST_F(MixerTest, FullVolumeVoiceReproducesItsSamplesThenFallsSilent) {
    const std::vector<uint8_t> samples = Ramp(200, 20);
    ASSERT_EQ(mixer.PlaySample(Request(samples)), 2u);
    // The wave ends inside the block: the remaining 100 frames must be filled with silence, and
    // the voice becomes free without a StopVoice.
    std::vector<uint8_t> mixed = PullFrames(backend, 300);
    EXPECT_EQ(std::vector<uint8_t>(mixed.begin(), mixed.begin() + 200), samples);
    EXPECT_EQ(std::vector<uint8_t>(mixed.begin() + 200, mixed.end()),
              std::vector<uint8_t>(100, 0x80));
    EXPECT_FALSE(mixer.IsVoicePlaying(2));
}

TEST_F(MixerTest, SilenceWithNoVoices) {
    // Pull fills the block with 0x11 first, so 0x80 throughout shows that the mixer writes every
    // byte even with nothing to play.
    EXPECT_EQ(backend.Pull(1024), std::vector<uint8_t>(1024, 0x80));
}

TEST_F(MixerTest, LoopContinuesAcrossTheWrapAndAcrossBlocks) {
    const std::vector<uint8_t> samples = Ramp(37, 100);
    ASSERT_EQ(mixer.PlaySample(Request(samples, kRate, 64, true)), 2u);
    // Blocks that do not divide the loop length, so wraps fall inside and between blocks.
    std::vector<uint8_t> mixed;
    // The 264 frames make seven full loops of 37 and five frames more. The first block already
    // ends at sample 13 of the second loop, so the position has to carry over to the next call.
    for (size_t block : {50, 13, 200, 1}) {
        std::vector<uint8_t> part = PullFrames(backend, block);
        mixed.insert(mixed.end(), part.begin(), part.end());
    }
    for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], samples[i % 37]) << "frame " << i;
    EXPECT_TRUE(mixer.IsVoicePlaying(2));
}

TEST_F(MixerTest, ResamplesByRateOverOutputRate) {
    const std::vector<uint8_t> samples = Ramp(64, 50);
    struct Case {
        uint32_t rate;
        uint32_t step;  // 1/256 samples a frame
    };
    // 16537 Hz truncates to a step of 191, not 192.
    for (const Case& c : {Case{11025, 128}, Case{22050, 256}, Case{44100, 512}, Case{16537, 191}}) {
        SCOPED_TRACE(c.rate);
        ASSERT_EQ(mixer.PlaySample(Request(samples, c.rate)), 2u);
        // Rounded up, because a partly used last sample still takes a frame. At step 191, 64 * 256
        // / 191 is 85.8, so 86 frames play, and the last reads sample 85 * 191 / 256 = 63.
        const size_t frames = (samples.size() * 256 + c.step - 1) / c.step;
        std::vector<uint8_t> mixed = PullFrames(backend, frames + 4);
        for (size_t i = 0; i < frames; ++i) ASSERT_EQ(mixed[i], samples[i * c.step / 256]) << i;
        for (size_t i = frames; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], 0x80) << i;
        EXPECT_FALSE(mixer.IsVoicePlaying(2));
    }
}

TEST_F(MixerTest, ScalesEachVoiceBySixtyFourthsAndSums) {
    struct Case {
        uint8_t sample;
        uint32_t volume;
        uint8_t expected;
    };
    // (sample - 128) * volume / 64, rounded down, around silence at 128.
    for (const Case& c : {Case{228, 0, 128}, Case{228, 32, 178}, Case{228, 64, 228},
                          Case{228, 70, 228}, Case{28, 32, 78}, Case{127, 32, 127}}) {
        // At volume 32, sample 228 is +100, halved to +50, giving 178. Volume 70 is capped at 64;
        // uncapped it would give 237. Sample 127 is -1, and half of that rounds down to -1, so the
        // result is 127, where rounding toward zero would give 128.
        const std::vector<uint8_t> samples(8, c.sample);
        ASSERT_EQ(mixer.PlaySample(Request(samples, kRate, c.volume)), 2u);
        // Pulling all 8 frames also plays the wave out, which frees voice 2 for the next case.
        EXPECT_EQ(PullFrames(backend, 8)[0], c.expected)
            << "sample " << int(c.sample) << " volume " << c.volume;
    }
    // Two voices add: +40 and -10 around silence.
    const std::vector<uint8_t> up(8, 168), down(8, 118);
    mixer.PlaySample(Request(up));
    mixer.PlaySample(Request(down));
    EXPECT_EQ(PullFrames(backend, 8), std::vector<uint8_t>(8, 158));
}

TEST_F(MixerTest, EightFullScaleVoicesClipToTheByteRange) {
    const std::vector<uint8_t> loud(64, 255), quiet(64, 0);
    for (const auto* samples : {&loud, &quiet}) {
        for (int i = 0; i < 8; ++i)
            ASSERT_NE(mixer.PlaySample(Request(*samples)), CMixer::kNoVoice);
        // The sums are 8 * 127 = 1016 and 8 * -128 = -1024, far outside a byte, and must stop at
        // 255 and 0 instead of wrapping. The 64 frames also use up the waves, so the second round
        // finds all voices free.
        EXPECT_EQ(PullFrames(backend, 64), std::vector<uint8_t>(64, (*samples)[0]));
    }
    // Opposite voices cancel rather than clip.
    for (int i = 0; i < 4; ++i) {
        mixer.PlaySample(Request(loud));
        mixer.PlaySample(Request(quiet));
    }
    EXPECT_EQ(PullFrames(backend, 64), std::vector<uint8_t>(64, 124));  // 4 x (127 - 128)
}

TEST_F(MixerTest, StoppedVoiceFallsSilentAtOnce) {
    const std::vector<uint8_t> samples(1000, 200);
    // Looping, so the voice cannot fall silent by reaching its end.
    ASSERT_EQ(mixer.PlaySample(Request(samples, kRate, 64, true)), 2u);
    EXPECT_EQ(PullFrames(backend, 10), std::vector<uint8_t>(10, 200));
    mixer.StopVoice(2);
    EXPECT_EQ(PullFrames(backend, 10), std::vector<uint8_t>(10, 0x80));
}

TEST_F(MixerTest, ShutdownClosesTheOutputAndRefusesNewSamples) {
    const std::vector<uint8_t> samples(100, 200);
    mixer.PlaySample(Request(samples, kRate, 64, true));
    mixer.Shutdown();
    EXPECT_FALSE(backend.AudioOpen());
    EXPECT_FALSE(mixer.IsRunning());
    EXPECT_FALSE(mixer.IsVoicePlaying(2));
    EXPECT_EQ(mixer.PlaySample(Request(samples)), CMixer::kNoVoice);
    // A second call finds the output already closed and must leave the mixer stopped.
    mixer.Shutdown();
    EXPECT_FALSE(mixer.IsRunning());
}

TEST(MixerInit, OpensTheOutputAtASupportedRate) {
    struct Case {
        uint32_t asked;
        int opened;
    };
    // The three supported rates are opened as asked; anything else, whether lower, higher or zero,
    // falls back to 22050. OutputRate has to report the rate opened, not the one asked for.
    for (const Case& c : {Case{11025, 11025}, Case{22050, 22050}, Case{44100, 44100},
                          Case{8000, 22050}, Case{0, 22050}, Case{48000, 22050}}) {
        AudioTestBackend backend;
        CMixer mixer;
        EXPECT_TRUE(mixer.Init(c.asked, true));
        EXPECT_EQ(backend.AudioRate(), c.opened) << c.asked;
        EXPECT_EQ(mixer.OutputRate(), static_cast<uint32_t>(c.opened));
        EXPECT_TRUE(backend.AudioStereo());
    }
}

TEST(MixerInit, ResamplesAgainstTheOutputRate) {
    AudioTestBackend backend;
    CMixer mixer;
    ASSERT_TRUE(mixer.Init(11025, false));
    const std::vector<uint8_t> samples = Ramp(20, 10);
    // The step is 22050 * 256 / 11025 = 512, two samples a frame, so the 20 samples last 10
    // frames.
    ASSERT_EQ(mixer.PlaySample(Request(samples, 22050)), 2u);
    // Mono output: one byte a frame, every other sample of a wave twice the output rate.
    std::vector<uint8_t> mixed = backend.Pull(12);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(mixed[i], samples[2 * i]);
    EXPECT_EQ(mixed[10], 0x80);
}

TEST(MixerInit, WithoutAnOutputEveryRequestIsDropped) {
    AudioTestBackend backend;
    // Has to be set before Init, which is where opening the output fails.
    backend.failAudio = true;
    CMixer mixer;
    EXPECT_FALSE(mixer.Init(22050, true));
    EXPECT_FALSE(mixer.IsRunning());
    const std::vector<uint8_t> samples(100, 200);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(mixer.PlaySample(Request(samples)), CMixer::kNoVoice);
    mixer.Shutdown();
    EXPECT_FALSE(backend.AudioOpen());
}

}  // namespace

namespace {

// Starts and stops race the audio thread's mixing; every block must still be whole voices of
// +10 each, never a torn voice reading another sample's bytes.
TEST(MixerThreads, StartsAndStopsWhileTheAudioThreadMixes) {
    AudioTestBackend backend;
    CMixer mixer;
    ASSERT_TRUE(mixer.Init(22050, true));
    const std::vector<uint8_t> shortWave(37, 138), longWave(5000, 138);
    std::atomic<bool> done{false};
    std::atomic<int> badFrames{0};
    std::thread audio([&] {
        std::vector<uint8_t> block(512);
        while (!done) {
            backend.PullAudio(block.data(), block.size());
            // Every sample is +10, so n voices give 128 + 10n, at most 208 with all eight and
            // never clipped. Any other value means a voice was mixed from the wrong bytes.
            for (uint8_t v : block)
                if (v < 128 || (v - 128) % 10 != 0) ++badFrames;
        }
    });
    // Every third round plays the long wave and every fifth loops. Looping voices end only through
    // StopVoice, so the second stop walks over all of 2 to 9 (7 and 8 share no factor), which
    // keeps voices coming free. When all are busy, handle is kNoVoice, and StopVoice has to accept
    // that too.
    for (int round = 0; round < 20000; ++round) {
        const uint32_t handle =
            mixer.PlaySample(Request(round % 3 ? shortWave : longWave, kRate, 64, round % 5 == 0));
        if (round % 4 == 0) mixer.StopVoice(handle);
        if (round % 7 == 0) mixer.StopVoice(2 + round % 8);
    }
    done = true;
    // The thread uses the mixer, the waves and the flags by reference, so it has to finish before
    // they go out of scope and before the count is read.
    audio.join();
    EXPECT_EQ(badFrames, 0);
}

}  // namespace
