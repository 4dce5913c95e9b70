/*
 * Play builds a request that points into the wave resource's own bytes, so these must stay
 * readable while the voice plays. A wave that LoadWave rejects makes no sound. Play drops the
 * mixer's handle, so StopAll goes through the whole handle range instead.
 */
#include "sound/sound_service.h"

#include <algorithm>

#include "platform/platform.h"

bool LoadWave(SampleRequest& request, uint32_t waveId) {
    return LoadWave(request, platform::FindResource(platform::ResourceType::Wave, waveId));
}

CSoundService::CSoundService() : m_mixer(std::make_unique<CMixer>()) {
    m_mixer->Init(22050, true);
}

CSoundService::~CSoundService() {
    m_mixer->Shutdown();
    m_mixer.reset();
}

void CSoundService::Play(uint32_t waveId, bool music, bool loop) {
    SampleRequest request;
    if (!LoadWave(request, waveId)) return;
    request.m_loop = loop ? 1 : 0;
    request.m_volume = std::min(music ? m_musicVolume : m_effectsVolume, CMixer::kFullVolume);
    m_mixer->PlaySample(request);
}

void CSoundService::StopAll() {
    for (uint32_t handle = CMixer::kFirstHandle;
         handle < CMixer::kFirstHandle + CMixer::kVoiceCount; ++handle)
        m_mixer->StopVoice(handle);
}
