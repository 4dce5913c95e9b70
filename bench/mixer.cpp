// Mixing cost: eight looping voices for one second of 22050 Hz stereo output, pulled in the
// blocks the audio device asks for. The time per iteration is also the share of one core.
#include "sound/mixer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace {

constexpr uint32_t kOutputRate = 22050;
constexpr size_t kBlockFrames = 256;

void BM_MixEightLoopingVoicesOneSecond(benchmark::State& state) {
    platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    CMixer mixer;
    mixer.Init(kOutputRate, true);

    // Loud tones so the sum clips now and then, at both rates the game's waves use.
    std::vector<uint8_t> tone(30000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<uint8_t>(128 + 120 * std::sin(static_cast<double>(i) * 0.05));
    for (int voice = 0; voice < CMixer::kVoiceCount; ++voice) {
        SampleRequest request;
        request.m_data = tone.data() + voice * 101;
        request.m_length = static_cast<uint32_t>(tone.size() - voice * 101);
        request.m_rate = voice % 2 ? 11025 : 22050;
        request.m_volume = 40 + voice * 3;
        request.m_loop = 1;
        mixer.PlaySample(request);
    }

    std::vector<uint8_t> block(kBlockFrames * 2);
    const size_t blocks = (kOutputRate + kBlockFrames - 1) / kBlockFrames;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < blocks; ++i) backend.PullAudio(block.data(), block.size());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    // One iteration is one second of sound: seconds per iteration x 100 is the percentage.
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["core_percent"] =
        100.0 * spent.count() / static_cast<double>(state.iterations());
    mixer.Shutdown();
    platform::SetBackend(nullptr);
}
BENCHMARK(BM_MixEightLoopingVoicesOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
