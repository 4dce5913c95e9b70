// The game's one entry point to sound: turns a wave resource id into a playing voice at the
// music or effects volume.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/mixer.h"
#include "sound/wave_loader.h"

// The program's wave resource of that id, read like any other wave image.
bool LoadWave(SampleRequest& request, uint32_t waveId);

class CSoundService {
  public:
    // Starts the mixer at 22050 Hz stereo; without an audio output the game runs silent.
    CSoundService();
    virtual ~CSoundService();
    CSoundService(const CSoundService&) = delete;
    CSoundService& operator=(const CSoundService&) = delete;

    // Virtual so that a test can hear what the game asks for.
    virtual void Play(uint32_t waveId, bool music, bool loop);
    virtual void StopAll();

    // 0 ... 70 as the options screen sets them; playback caps them at 64.
    void SetMusicVolume(uint32_t volume) { m_musicVolume = volume; }
    void SetEffectsVolume(uint32_t volume) { m_effectsVolume = volume; }
    uint32_t MusicVolume() const { return m_musicVolume; }
    uint32_t EffectsVolume() const { return m_effectsVolume; }

    CMixer& Mixer() { return *m_mixer; }

  private:
    std::unique_ptr<CMixer> m_mixer;
    // The settings object sets both right after start-up; 64 is its default.
    uint32_t m_musicVolume = 64;
    uint32_t m_effectsVolume = 64;
};
