/*
 * Plays waves by id from a small resource pack built in memory and checks the frames that come out
 * of the service's mixer. SetUp builds and installs the pack and then creates the service, which
 * opens the output; TearDown undoes this in reverse order. Music is played with both flags of Play
 * set, which loops it at the music volume, and effects with neither. Expected levels are offsets
 * from silence at 128, so they can be added up by hand.
 */
#include "sound/sound_service.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "audio_backend.h"
#include "platform/resource_pack.h"
#include "test_support.h"
#include "wave_image.h"

namespace {

// Wave ids of the test pack. Every sample image is 8 bytes longer than what plays.
constexpr uint32_t kMusic = 535;       // 100-sample ramp from 60
// A constant +10 lets the level count the voices: n clicks give 128 + 10n, and eight reach 208
// without clipping.
constexpr uint32_t kClick = 540;       // 1000 samples at 138 (+10)
// Ends after 10 frames, so a test can free some voices while others play on.
constexpr uint32_t kShort = 546;       // 10 samples at 138
constexpr uint32_t kSixteenBit = 600;  // otherwise sound waves of 1000 samples at 138
constexpr uint32_t kStereo = 601;
constexpr uint32_t kNoFormat = 602;
constexpr uint32_t kNoData = 603;
constexpr uint32_t kLyingData = 604;
constexpr uint32_t kLyingChunk = 605;

std::vector<uint8_t> Samples(size_t count, uint8_t level) {
    // The loader plays the data chunk's size less 8, so 8 more bytes are stored for count of them
    // to be heard.
    return std::vector<uint8_t>(count + 8, level);
}

std::vector<uint8_t> MusicSamples() {
    // The ramp runs from 60 to 167, but only 60 to 159 play. The last 8 values differ from the
    // rest, so they would show if they reached the mix.
    std::vector<uint8_t> ramp(108);
    std::iota(ramp.begin(), ramp.end(), 60);
    return ramp;
}

class SoundServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The change is applied before the bytes are written, so the image stays consistent with
        // itself. Headers that contradict their contents are made afterwards by patching the
        // bytes.
        auto wave = [](std::vector<uint8_t> samples, auto change) {
            WaveImage image;
            image.samples = std::move(samples);
            change(image);
            return image.Bytes();
        };
        auto sound = [](WaveImage&) {};
        std::vector<uint8_t> noFormat = wave(Samples(1000, 138), sound);
        // Offset 12 is the first letter of the format chunk's tag, after the 12-byte RIFF header.
        noFormat[12] = 'X';
        std::vector<uint8_t> noData = wave(Samples(1000, 138), sound);
        // Offset 36 is the first letter of the data tag: 12 bytes of RIFF header, 8 of chunk
        // header and 16 of format.
        noData[36] = 'X';
        std::vector<uint8_t> lyingData = wave(Samples(1000, 138), sound);
        // Offset 40 is the data size. Added to the data's start at 44 in 32 bits, this value wraps
        // to 28, which would pass a plain check against the image's end.
        PutU32(lyingData, 40, 0xFFFFFFF0);
        std::vector<uint8_t> lyingChunk = wave(Samples(1000, 138), [](WaveImage& w) {
            w.before = {{"LIST", {1, 2}}};
        });
        // With LIST in front, offset 40 is the size of that chunk, not of the data, so stepping
        // over it leads far past the image.
        PutU32(lyingChunk, 40, 0x7FFFFFFF);

        using platform::ResourceType;
        std::vector<platform::PackItem> items = {
            {ResourceType::Wave, kMusic, wave(MusicSamples(), sound)},
            {ResourceType::Wave, kClick, wave(Samples(1000, 138), sound)},
            {ResourceType::Wave, kShort, wave(Samples(10, 138), sound)},
            {ResourceType::Wave, kSixteenBit,
             wave(Samples(1000, 138), [](WaveImage& w) { w.bits = 16; })},
            {ResourceType::Wave, kStereo,
             wave(Samples(1000, 138), [](WaveImage& w) { w.channels = 2; })},
            {ResourceType::Wave, kNoFormat, noFormat},
            {ResourceType::Wave, kNoData, noData},
            {ResourceType::Wave, kLyingData, lyingData},
            {ResourceType::Wave, kLyingChunk, lyingChunk},
        };
        std::string error;
        ASSERT_TRUE(platform::BuildPack(std::move(items), m_packBytes, error)) << error;
        // The packed bytes are kept in a member, so they stay in place until TearDown has removed
        // the pack.
        platform::InstallResourcePack(platform::ResourcePack::FromMemory(m_packBytes, error));
        ASSERT_NE(platform::InstalledResourcePack(), nullptr) << error;
        m_service = std::make_unique<CSoundService>();
    }
    void TearDown() override {
        // LoadWave points a request into the image it reads, so the service and its output go
        // first, while the pack's bytes are still there.
        m_service.reset();
        platform::InstallResourcePack(nullptr);
    }

    CSoundService& Service() { return *m_service; }
    CMixer& Mixer() { return m_service->Mixer(); }

    // Left channel of the next frames.
    std::vector<uint8_t> Frames(size_t count) {
        std::vector<uint8_t> block = backend.Pull(count * 2), left(count);
        for (size_t i = 0; i < count; ++i) left[i] = block[2 * i];
        return left;
    }
    std::vector<uint32_t> PlayingVoices() {
        std::vector<uint32_t> playing;
        for (uint32_t handle = 2; handle <= 9; ++handle)
            if (Mixer().IsVoicePlaying(handle)) playing.push_back(handle);
        return playing;
    }

    // Constructed with the fixture, so it is already the installed backend when SetUp creates the
    // service.
    AudioTestBackend backend;

  private:
    std::vector<uint8_t> m_packBytes;
    std::unique_ptr<CSoundService> m_service;
};

TEST_F(SoundServiceTest, OpensStereoOutputAt22050) {
    EXPECT_TRUE(backend.AudioOpen());
    EXPECT_EQ(backend.AudioRate(), 22050);
    EXPECT_TRUE(backend.AudioStereo());
}

TEST_F(SoundServiceTest, NinthOfNineEffectsStartedAtOnceIsDropped) {
    // No frames are pulled between the calls, so no click can end and make room for the ninth.
    for (int i = 0; i < 9; ++i) Service().Play(kClick, false, false);
    EXPECT_EQ(PlayingVoices(), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    // Eight voices of +10 each; a ninth would make 218.
    EXPECT_EQ(Frames(100), std::vector<uint8_t>(100, 208));
}

TEST_F(SoundServiceTest, StopAllSilencesMusicAndEffectsOnAnyVoices) {
    Service().Play(kMusic, true, true);                                // voice 2
    for (int i = 0; i < 6; ++i) Service().Play(kShort, false, false);  // 3 ... 8, end soon
    Service().Play(kClick, false, false);                              // 9
    // Twenty frames outlast the six 10-sample waves and free voices 3 to 8, while the click on 9
    // still has 980 samples left and the music loops.
    Frames(20);
    Service().Play(kClick, false, false);  // the lowest free voice again: 3
    ASSERT_EQ(PlayingVoices(), (std::vector<uint32_t>{2, 3, 9}));

    Service().StopAll();
    EXPECT_TRUE(PlayingVoices().empty());
    EXPECT_EQ(Frames(300), std::vector<uint8_t>(300, 0x80));
    // A quiet mixer takes the next piece on its first voice.
    Service().Play(kMusic, true, true);
    EXPECT_EQ(PlayingVoices(), std::vector<uint32_t>{2});
}

TEST_F(SoundServiceTest, WavesItCannotReadPlayNothing) {
    // 999 is not in the pack, which covers a missing wave beside the unreadable ones.
    for (uint32_t id : {kSixteenBit, kStereo, kNoFormat, kNoData, kLyingData, kLyingChunk, 999u}) {
        Service().Play(id, false, false);
        Service().Play(id, true, true);
        EXPECT_TRUE(PlayingVoices().empty()) << id;
    }
    EXPECT_EQ(Frames(200), std::vector<uint8_t>(200, 0x80));
}

TEST_F(SoundServiceTest, EachSoundTakesTheVolumeOfItsKindCappedAt64) {
    struct Case {
        uint32_t music, effects;
        uint8_t musicFrame0;  // the ramp's first sample, 60, i.e. -68
        uint8_t clickLevel;   // +10 at the effects volume
    };
    // Music at full level with silent clicks; then caps at 64; then halves.
    for (const Case& c : {Case{64, 0, 60, 128}, Case{70, 70, 60, 138}, Case{32, 32, 94, 133},
                          Case{0, 64, 128, 138}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        Service().SetMusicVolume(c.music);
        Service().SetEffectsVolume(c.effects);
        // The getters return the value as it was set, 70 included; the cap at 64 shows only in the
        // mixed level.
        EXPECT_EQ(Service().MusicVolume(), c.music);
        EXPECT_EQ(Service().EffectsVolume(), c.effects);

        Service().Play(kMusic, true, true);
        // At volume 32 the first sample, 60, is -68, halved to -34, giving 94; the click's +10
        // becomes +5, giving 133. At 70 the levels are those of 64.
        EXPECT_EQ(Frames(1)[0], c.musicFrame0);
        // Stopped before the next sound, so each level is measured alone.
        Service().StopAll();
        Service().Play(kClick, false, false);
        EXPECT_EQ(Frames(1)[0], c.clickLevel);
        Service().StopAll();
    }
    // Music at 64 and clicks at 0 together: the mix is the music alone.
    Service().SetMusicVolume(64);
    Service().SetEffectsVolume(0);
    Service().Play(kMusic, true, true);
    Service().Play(kClick, false, false);
    const std::vector<uint8_t> music = MusicSamples();
    EXPECT_EQ(Frames(100), std::vector<uint8_t>(music.begin(), music.begin() + 100));
}

TEST_F(SoundServiceTest, NewVolumeAffectsOnlySoundsStartedAfterwards) {
    Service().SetEffectsVolume(64);
    Service().Play(kClick, false, false);
    EXPECT_EQ(Frames(10), std::vector<uint8_t>(10, 138));
    Service().SetEffectsVolume(32);
    // The click already playing keeps its +10: a voice holds the volume it was started with.
    EXPECT_EQ(Frames(10), std::vector<uint8_t>(10, 138));
    Service().Play(kClick, false, false);
    EXPECT_EQ(Frames(10), std::vector<uint8_t>(10, 143));  // +10 and +5
}

TEST_F(SoundServiceTest, MusicLoopsWithoutAGapUntilStopAll) {
    Service().Play(kMusic, true, true);
    const std::vector<uint8_t> music = MusicSamples();
    // Five times round the 100 samples that play, in blocks that straddle the wrap.
    std::vector<uint8_t> mixed;
    for (int i = 0; i < 10; ++i) {
        std::vector<uint8_t> part = Frames(i % 2 ? 33 : 67);
        mixed.insert(mixed.end(), part.begin(), part.end());
    }
    // After frame 99, at 159, the next must be 60 again. A 160 would mean that the 8 bytes after
    // the playable part were read.
    for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], music[i % 100]) << "frame " << i;
    Service().StopAll();
    EXPECT_EQ(Frames(10), std::vector<uint8_t>(10, 0x80));
}

TEST_F(SoundServiceTest, DestructionShutsTheOutput) {
    // Called early to destroy the service while the backend can still be asked. The framework
    // calls TearDown again afterwards, so it has to work with no service left.
    TearDown();
    EXPECT_FALSE(backend.AudioOpen());
}

TEST(SoundServiceWithoutOutput, RunsSilently) {
    AudioTestBackend backend;
    // Set before the service is created, since its constructor opens the output.
    backend.failAudio = true;
    std::vector<uint8_t> pack;
    std::string error;
    ASSERT_TRUE(platform::BuildPack({{platform::ResourceType::Wave, kClick, WaveImage{}.Bytes()}},
                                    pack, error));
    platform::InstallResourcePack(platform::ResourcePack::FromMemory(pack, error));
    {
        // The inner scope destroys the service before the pack is removed, in the same order as
        // the fixture's TearDown.
        CSoundService service;
        EXPECT_FALSE(service.Mixer().IsRunning());
        service.Play(kClick, false, false);
        service.Play(kClick, true, true);
        service.StopAll();
        for (uint32_t handle = 2; handle <= 9; ++handle)
            EXPECT_FALSE(service.Mixer().IsVoicePlaying(handle));
    }
    platform::InstallResourcePack(nullptr);
}

TEST_F(SoundServiceTest, HeadlessRecordingMixesAsTheVirtualClockAdvances) {
    Service().Play(kClick, false, false);  // 1000 frames at +10, then silence
    backend.StartAudioRecording();
    backend.Sleep(10);  // 220.5 frames are due
    // 22050 * 0.010 is 220.5; only whole frames are mixed, each of two bytes.
    EXPECT_EQ(backend.RecordedAudio().size(), 220u * 2);
    ASSERT_TRUE(backend.StartTimer(1, 40));
    platform::Message msg;
    ASSERT_TRUE(backend.GetMessage(msg));  // waits for the timer: the clock is now at 50 ms
    const std::vector<uint8_t>& recorded = backend.RecordedAudio();
    // The 10 ms slept and the 40 ms timer make 50 ms, so 1102.5 frames are due and 1102 recorded.
    ASSERT_EQ(recorded.size(), 1102u * 2);
    // The click's 1000 frames fill the first 2000 bytes, and the rest of the recording is silence.
    for (size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(recorded[i], i < 2000 ? 138 : 0x80) << "byte " << i;

    const auto path = TestTempRoot() / "recording.wav";
    std::string error;
    ASSERT_TRUE(backend.SaveAudioRecording(path, error)) << error;
    // 44 bytes is the usual header of a PCM wave: 12 for RIFF, 24 for the format chunk and 8 for
    // the data chunk's header.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 1102 * 2);
}

}  // namespace
