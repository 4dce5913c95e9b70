// Arbitrary bytes as a wave resource: the loader takes only what lies inside the bytes, and the
// mixer plays whatever it took (looping or not, several voices, every output rate) without
// reading outside the resource.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "sound/mixer.h"
#include "sound/wave_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the output, the loop and how many voices share the wave.
    const uint8_t choice = data[0];
    const std::vector<uint8_t> wave(data + 1, data + size);  // exact size: ASan sees overreads
    SampleRequest request;
    if (!LoadWave(request, wave)) return 0;
    if (request.m_data < wave.data() ||
        request.m_data + request.m_length > wave.data() + wave.size())
        std::abort();

    static platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    static constexpr uint32_t kRates[] = {11025, 22050, 44100, 8000};
    CMixer mixer;
    if (!mixer.Init(kRates[choice & 3], (choice & 4) != 0)) std::abort();
    request.m_loop = (choice & 8) != 0;
    request.m_volume = (choice >> 4) * 5;
    const int voices = 1 + (choice >> 6);
    for (int i = 0; i < voices; ++i) mixer.PlaySample(request);
    // Enough blocks to finish a short wave, wrap a looping one a few times, and not much more.
    std::vector<uint8_t> block(1024 + (choice & 0x30));
    for (int i = 0; i < 24 && (request.m_loop || mixer.IsVoicePlaying(CMixer::kFirstHandle)); ++i)
        backend.PullAudio(block.data(), block.size());
    mixer.Shutdown();
    platform::SetBackend(nullptr);
    return 0;
}
