// The whole program for three minutes of virtual time under the headless backend: the speed at
// which tests and scripts can play it. virtual_per_real is how many virtual seconds pass in one
// real second (three minutes "well under a second" means well above 180). The whole game is
// played from the start-up screens through a full game of taps to the results.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/application.h"
#include "app/headless_runner.h"
#include "platform/data_directory.h"
#include "platform/demo_reader.h"
#include "platform/demo_writer.h"
#include "platform/headless/headless_backend.h"
#include "platform/resource_pack.h"

namespace {

// A data folder of the run's own and the generated pack (STARBREAK_BENCH_PACK) when given; both
// are put back by the destructor.
struct BenchRun {
    std::string dir;
    std::unique_ptr<platform::ResourcePack> pack;
    std::string error;
    BenchRun() {
        dir = (std::filesystem::temp_directory_path() / "starbreak-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) {
            dir.clear();
            return;
        }
        platform::SetDataDirectory(dir);
        const char* packPath = std::getenv("STARBREAK_BENCH_PACK");
        if (packPath) pack = platform::ResourcePack::FromFile(packPath, error);
    }
    ~BenchRun() {
        platform::InstallResourcePack(nullptr);
        if (dir.empty()) return;
        platform::SetDataDirectory({});
        std::filesystem::remove_all(dir);
    }
};

void BM_HeadlessThreeMinutes(benchmark::State& state) {
    BenchRun run;
    if (run.dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    platform::InstallResourcePack(std::move(run.pack));  // without a pack pictures stay black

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
}
BENCHMARK(BM_HeadlessThreeMinutes)->Unit(benchmark::kMillisecond);

// Start-up, a new game, a tap every 300 ms over the whole field (a reload tap on the clip now
// and then), the end of time, the closing picture and the results.
std::string WholeGameScript() {
    std::string s = "wait 1500\ntap 23 190\nwait 1000\ntap 160 120\nwait 1500\n";
    // NEW GAME on the menu (a later tap on the menu's place is a shot once the game runs).
    for (int i = 0; i < 4; ++i) s += "tap 70 22\nwait 500\n";
    for (int i = 0; i < 580; ++i) {
        const int x = i % 8 == 7 ? 250 : 20 + (i * 37) % 280;
        const int y = i % 8 == 7 ? 220 : 10 + (i * 53) % 190;
        s += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 300\n";
    }
    return s + "wait 16000\n";
}

void BM_HeadlessWholeGame(benchmark::State& state) {
    BenchRun run;
    if (run.dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    if (!run.pack) {
        state.SkipWithError("a whole game needs the generated pack (STARBREAK_BENCH_PACK)");
        return;
    }
    platform::InstallResourcePack(std::move(run.pack));
    std::vector<ScriptAction> actions;
    std::string error;
    if (!ParseScript(WholeGameScript(), actions, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        platform::HeadlessBackend backend(kScriptStartTick);
        backend.messageBoxesToStderr = false;
        std::vector<std::string> failures;
        ScheduleScript(actions, backend, run.dir, failures);
        platform::SetBackend(&backend);
        {
            CApplication app;
            benchmark::DoNotOptimize(app.Main());
        }
        platform::SetBackend(nullptr);
    }
}
BENCHMARK(BM_HeadlessWholeGame)->Unit(benchmark::kMillisecond);

// The program itself (STARBREAK_BENCH_PROGRAM), once playing the whole game above from its
// script and once replaying the kept demo of a whole game played in the window
// (tests/demos/whole_game.demo, STARBREAK_BENCH_DEMO, stamped with this build's version and
// pack): what a replay costs beside the scripted game, start-up included in both. A process of
// its own each time, as a replay needs: the game makes its shared generator once a process.
// demo_bytes is the size of that 180-second game's demo.
std::string ReadFile(const char* path) {
    std::ifstream in(path ? path : "", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void RunProgram(benchmark::State& state, const std::string& arguments) {
    const char* program = std::getenv("STARBREAK_BENCH_PROGRAM");
    if (!program) {
        state.SkipWithError("needs the built program (STARBREAK_BENCH_PROGRAM)");
        return;
    }
    const std::string command = platform::JoinDemoText("'", program, "' --headless ", arguments);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());  // runs a second
}

void BM_ProgramScriptedWholeGame(benchmark::State& state) {
    BenchRun run;
    const std::string script = run.dir + "/whole_game.txt";
    std::ofstream(script) << WholeGameScript();
    RunProgram(state, "--mute --script '" + script + "'");
}
BENCHMARK(BM_ProgramScriptedWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProgramReplayWholeGame(benchmark::State& state) {
    BenchRun run;
    const std::string text = ReadFile(std::getenv("STARBREAK_BENCH_DEMO"));
    const std::string packBytes = ReadFile(std::getenv("STARBREAK_BENCH_PACK"));
    platform::DemoReader demo;
    std::string error;
    if (text.empty() || packBytes.empty() || !demo.Parse(text, error)) {
        state.SkipWithError(("needs the kept demo and the pack (STARBREAK_BENCH_DEMO, "
                             "STARBREAK_BENCH_PACK) " +
                             error)
                                .c_str());
        return;
    }
    platform::DemoHeader header = demo.Header();
    header.program = STARBREAK_VERSION;
    header.packCrc = platform::DemoCrc(packBytes);
    header.packSize = packBytes.size();
    const std::string path = run.dir + "/whole_game.demo";
    std::ofstream(path, std::ios::binary)
        << platform::DemoWriter::EncodeHeader(header)
        << text.substr(platform::DemoWriter::EncodeHeader(demo.Header()).size());
    RunProgram(state, "--mute --replay '" + path + "'");
    state.counters["demo_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ProgramReplayWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
