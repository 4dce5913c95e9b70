/*
 * Mixes up to eight 8-bit mono voices into the blocks the platform's audio thread asks for.
 * PlaySample claims a free voice, and AudioCallback leads through Mix to MixLocked, which advances
 * the voices. A voice ends by running out, by StopVoice or by Shutdown. The voice table and
 * m_running are touched only under m_lock, while Init sets the output format between closing one
 * output and opening the next.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace {
constexpr uint8_t kSilence = 0x80;
// Frames mixed per pass over the voices; the accumulator lives on the audio thread's stack.
constexpr size_t kChunkFrames = 256;
}  // namespace

CMixer::~CMixer() {
    Shutdown();
}

bool CMixer::Init(uint32_t rate, bool stereo) {
    // The old output must be closed first: the callback reads m_stereo, and Init writes it without
    // the lock.
    Shutdown();
    if (rate != 11025 && rate != 22050 && rate != 44100) rate = 22050;
    m_outputRate = rate;
    m_stereo = stereo;
    // A callback that comes before m_running is set finds no active voice and writes silence.
    m_outputOpen = platform::CurrentBackend().OpenAudio(static_cast<int>(rate), stereo,
                                                        &CMixer::AudioCallback, this);
    std::lock_guard<std::mutex> hold(m_lock);
    m_running = m_outputOpen;
    return m_running;
}

uint32_t CMixer::PlaySample(const SampleRequest& request) {
    if (!request.m_data || request.m_length == 0 || request.m_ownsData) return kNoVoice;
    // The step has 8 fraction bits: an 11025 Hz sample on a 22050 Hz output gives 128, half a
    // sample per frame.
    const uint64_t step = (static_cast<uint64_t>(request.m_rate) << 8) / m_outputRate;
    // A step of 0 would hold the voice on its first sample for ever.
    if (step == 0) return kNoVoice;

    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_running) return kNoVoice;
    // The first free slot is taken; with all eight busy the new sample is dropped and no playing
    // voice is cut off.
    for (int i = 0; i < kVoiceCount; ++i) {
        Voice& voice = m_voices[i];
        if (voice.active) continue;
        voice.data = request.m_data;
        // Widened before the shift, so a length of 2^24 bytes or more keeps its top bits.
        voice.end = static_cast<uint64_t>(request.m_length) << 8;
        voice.position = 0;
        voice.step = step;
        voice.volume = static_cast<int32_t>(std::min(request.m_volume, kFullVolume));
        voice.loop = request.m_loop != 0;
        voice.active = true;
        return kFirstHandle + static_cast<uint32_t>(i);
    }
    return kNoVoice;
}

void CMixer::StopVoice(uint32_t handle) {
    if (handle < kFirstHandle || handle >= kFirstHandle + kVoiceCount) return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_voices[handle - kFirstHandle].active = false;
}

void CMixer::Shutdown() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_running = false;
        for (Voice& voice : m_voices) voice.active = false;
    }
    // Closing waits for a callback in progress, which takes the lock: never close holding it.
    if (m_outputOpen) {
        platform::CurrentBackend().CloseAudio();
        m_outputOpen = false;
    }
}

bool CMixer::IsRunning() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_running;
}

bool CMixer::IsVoicePlaying(uint32_t handle) const {
    if (handle < kFirstHandle || handle >= kFirstHandle + kVoiceCount) return false;
    std::lock_guard<std::mutex> hold(m_lock);
    return m_voices[handle - kFirstHandle].active;
}

void CMixer::AudioCallback(void* user, uint8_t* out, size_t bytes) {
    static_cast<CMixer*>(user)->Mix(out, bytes);
}

void CMixer::Mix(uint8_t* out, size_t bytes) {
    std::lock_guard<std::mutex> hold(m_lock);
    MixLocked(out, bytes);
}

void CMixer::MixLocked(uint8_t* out, size_t bytes) {
    const size_t channels = m_stereo ? 2 : 1;
    const size_t frames = bytes / channels;
    int32_t sum[kChunkFrames];
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(kChunkFrames, frames - done);
        std::fill_n(sum, n, 0);
        for (Voice& voice : m_voices) {
            if (!voice.active) continue;
            const uint8_t* data = voice.data;
            uint64_t position = voice.position;
            const uint64_t step = voice.step, end = voice.end;
            const int32_t volume = voice.volume;
            for (size_t i = 0; i < n; ++i) {
                // A sample of 255 at volume 32 adds 127 * 32 = 4064, which alone comes out as 63 +
                // 128 = 191.
                sum[i] += (static_cast<int32_t>(data[position >> 8]) - 128) * volume;
                position += step;
                if (position >= end) {
                    if (!voice.loop) {
                        voice.active = false;
                        break;
                    }
                    // The overshoot is kept so that a loop stays in step: with end 1024 and step
                    // 384, position 1152 becomes 128.
                    position %= end;
                }
            }
            voice.position = position;
        }
        uint8_t* frame = out + done * channels;
        for (size_t i = 0; i < n; ++i) {
            // Full volume is 64: a lone voice at full level reproduces its samples exactly.
            const int32_t level = std::clamp((sum[i] >> 6) + 128, 0, 255);
            for (size_t c = 0; c < channels; ++c) *frame++ = static_cast<uint8_t>(level);
        }
        done += n;
    }
    // An odd byte count in stereo leaves one byte that belongs to no whole frame.
    std::memset(out + frames * channels, kSilence, bytes - frames * channels);
}
