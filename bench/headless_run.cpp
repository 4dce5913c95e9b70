// The whole program for three minutes of virtual time under the headless backend: the speed at
// which tests and scripts can play it. virtual_per_real is how many virtual seconds pass in one
// real second (three minutes "well under a second" means well above 180).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "platform/data_directory.h"
#include "platform/headless/headless_backend.h"
#include "platform/resource_pack.h"

namespace {

void BM_HeadlessThreeMinutes(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "starbreak-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    platform::SetDataDirectory(dir);
    std::string error;
    const char* packPath = std::getenv("STARBREAK_BENCH_PACK");
    auto pack = packPath ? platform::ResourcePack::FromFile(packPath, error) : nullptr;
    platform::InstallResourcePack(std::move(pack));  // without a pack pictures stay black

    constexpr uint64_t kStart = 100000, kLength = 180000;
    for (auto _ : state) {
        platform::HeadlessBackend backend(kStart);
        backend.messageBoxesToStderr = false;
        backend.QuitAt(kStart + kLength);
        platform::SetBackend(&backend);
        {
            CApplication app;
            benchmark::DoNotOptimize(app.Main());
        }
        platform::SetBackend(nullptr);
    }
    state.counters["virtual_per_real"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kLength / 1000.0, benchmark::Counter::kIsRate);
    platform::InstallResourcePack(nullptr);
    platform::SetDataDirectory({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessThreeMinutes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
