// The sound service over the real backend's audio: the dummy driver, a driver that does not
// exist, and --mute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "sound/sound_service.h"

namespace {

TEST(SdlAudio, ServiceRunsWithOrWithoutAnAudioDevice) {
    struct Case {
        const char* driver;
        bool mute;
        bool mixing;
    };
    for (const Case& c : {Case{"dummy", false, true}, Case{"dummy", true, false},
                          Case{"no-such-audio-driver", false, false}}) {
        SCOPED_TRACE(testing::Message() << c.driver << (c.mute ? " --mute" : ""));
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        platform::SdlBackend::Options options;
        options.mute = c.mute;
        platform::SdlBackend backend(options);
        std::string error;
        ASSERT_TRUE(backend.Init(error)) << error;
        platform::SetBackend(&backend);
        {
            CSoundService service;
            EXPECT_EQ(service.Mixer().IsRunning(), c.mixing);
            const std::vector<uint8_t> samples(64, 200);
            SampleRequest request;
            request.m_data = samples.data();
            request.m_length = static_cast<uint32_t>(samples.size());
            request.m_rate = 22050;
            const uint32_t handle = service.Mixer().PlaySample(request);
            EXPECT_EQ(handle, c.mixing ? 2u : CMixer::kNoVoice);
            if (c.mixing) {
                // The device's thread pulls the mix: the short sound runs out.
                for (int i = 0; i < 200 && service.Mixer().IsVoicePlaying(handle); ++i)
                    backend.Sleep(10);
                EXPECT_FALSE(service.Mixer().IsVoicePlaying(handle));
            }
            service.Play(540, false, false);  // no pack installed: nothing to play
            service.StopAll();
        }
        platform::SetBackend(nullptr);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
