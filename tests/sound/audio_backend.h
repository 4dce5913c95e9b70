// The headless backend installed for one test, with the audio output pulled as the audio thread
// would pull it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/headless_backend.h"

class AudioTestBackend : public platform::HeadlessBackend {
  public:
    AudioTestBackend() { platform::SetBackend(this); }
    ~AudioTestBackend() override { platform::SetBackend(nullptr); }

    // The next block of the mix; 0x11 where nothing was written.
    std::vector<uint8_t> Pull(size_t bytes) {
        std::vector<uint8_t> out(bytes, 0x11);
        PullAudio(out.data(), out.size());
        return out;
    }
};
