// The eight-voice sample mixer over the platform's audio output. Voices read their samples in
// place; the platform's audio thread pulls the mix block by block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

// What a caller hands to the mixer to start one sample.
struct SampleRequest {
    const uint8_t* m_data = nullptr;  // unsigned 8-bit mono, 128 is silence
    uint32_t m_rate = 0;              // samples per second
    uint32_t m_length = 0;            // sample bytes
    uint32_t m_volume = 64;           // 0 ... 64, 64 is full level
    uint8_t m_loop = 0;
    // Data that would die with the request; the mixer refuses it, since a voice reads in place.
    uint8_t m_ownsData = 0;
};

class CMixer {
  public:
    static constexpr uint32_t kNoVoice = 0xFFFF;
    static constexpr int kVoiceCount = 8;
    static constexpr uint32_t kFirstHandle = 2;
    static constexpr uint32_t kFullVolume = 64;

    CMixer() = default;
    ~CMixer();
    CMixer(const CMixer&) = delete;
    CMixer& operator=(const CMixer&) = delete;

    // Opens the platform's audio output and starts mixing. Rates other than 11025, 22050 and
    // 44100 are taken as 22050. False when the output could not be opened.
    bool Init(uint32_t rate, bool stereo);
    // Handle 2 ... 9 of the voice now playing the request, or kNoVoice.
    uint32_t PlaySample(const SampleRequest& request);
    void StopVoice(uint32_t handle);
    void Shutdown();

    bool IsRunning() const;
    uint32_t OutputRate() const { return m_outputRate; }
    bool IsStereo() const { return m_stereo; }
    bool IsVoicePlaying(uint32_t handle) const;

    // Fills a whole block with the next frames of the mix (both channels alike when stereo).
    // The platform's audio callback; takes the mixer's lock.
    void Mix(uint8_t* out, size_t bytes);

  private:
    struct Voice {
        const uint8_t* data = nullptr;
        uint64_t end = 0;       // length in 1/256 samples
        uint64_t position = 0;  // in 1/256 samples
        uint64_t step = 0;      // in 1/256 samples per output frame
        int32_t volume = 0;
        bool loop = false;
        bool active = false;
    };

    static void AudioCallback(void* user, uint8_t* out, size_t bytes);
    void MixLocked(uint8_t* out, size_t bytes);

    mutable std::mutex m_lock;  // guards the voice table and m_running
    Voice m_voices[kVoiceCount];
    bool m_running = false;
    bool m_outputOpen = false;  // game thread only
    uint32_t m_outputRate = 22050;
    bool m_stereo = true;
};
