/*
 * Builds the header that ties a demo to this program, its pack and its saved state, and plays a
 * demo back against that same header data. LoadDemo must succeed before the application starts,
 * because it puts the recorded start state into the store the application then runs on.
 * RunHeadlessReplay layers a replay backend over a headless one, runs the whole application on it,
 * and lets ReplayStatus decide whether the result counts.
 */
#include "app/demo_replay.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/headless_runner.h"
#include "platform/headless/headless_backend.h"
#include "platform/printable.h"
#include "platform/resource_pack.h"
#include "platform/store_snapshot.h"

namespace {

// Without a pack the size is 0 and the checksum is that of no bytes, so recording and replay still
// compare like with like.
void InstalledPack(uint32_t& crc, uint64_t& size) {
    const platform::ResourcePack* pack = platform::InstalledResourcePack();
    const auto bytes = pack ? pack->Bytes() : std::span<const uint8_t>{};
    crc = platform::DemoCrc(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    size = bytes.size();
}

}  // namespace

bool CurrentDemoHeader(platform::DemoHeader& header, std::string& error) {
    header.program = STARBREAK_VERSION;
    InstalledPack(header.packCrc, header.packSize);
    if (!platform::SnapshotStore(header.store, error)) {
        error = "cannot read the saved state for the demo: " + error;
        return false;
    }
    return true;
}

bool LoadDemo(const std::string& path, platform::DemoReader& demo, std::string& error) {
    std::string why;
    uint32_t crc = 0;
    uint64_t size = 0;
    InstalledPack(crc, size);
    size_t row = 0;
    // The order matters: the header is checked only once the file has opened, and the store is not
    // touched until both have passed.
    if (!demo.Open(path, why) || !demo.CheckProgram(STARBREAK_VERSION, crc, size, why)) {
        error = platform::Escaped(path) + ": " + why;
        return false;
    }
    if (!platform::RestoreStore(demo.Header().store, row, why)) {
        error = platform::Escaped(path) + ": line " +
                std::to_string(platform::kDemoStoreLine + row) +
                ": the saved state does not fit the store: " + why;
        return false;
    }
    return true;
}

int ReplayStatus(const std::string& path, platform::ReplayBackend& replay,
                 const platform::DemoReader& demo, int status) {
    // A replay that went wrong overrides the program's own status, even a 0.
    if (!replay.Finish()) {
        std::fprintf(stderr, "starbreak: %s: %s\n", platform::Escaped(path).c_str(),
                     replay.Fault().c_str());
        return 1;
    }
    // A demo that was cut off is only a notice and leaves the status alone. It is not given when
    // the replay was stopped, as the end was then not reached.
    if (demo.CutShort() && !replay.Stopped())
        std::fprintf(stderr,
                     "starbreak: %s: the demo ends early, after line %d (its recording was cut "
                     "off); replayed up to there\n",
                     platform::Escaped(path).c_str(), demo.LastWholeLine());
    return status;
}

int RunHeadlessReplay(const CommandLine& options) {
    platform::DemoReader demo;
    std::string error;
    platform::HeadlessBackend output(0);
    output.failAudio = options.mute;
    // The store may speak while the start state goes in.
    platform::SetBackend(&output);
    const bool loaded = LoadDemo(options.replay, demo, error);
    // output is a local object, so it must not stay current across the return below.
    platform::SetBackend(nullptr);
    if (!loaded) {
        std::fprintf(stderr, "starbreak: %s\n", error.c_str());
        return 1;
    }
    // The demo's screenshots are written only when asked for.
    const std::filesystem::path shots = options.screenshots;
    if (!shots.empty() && !MakeScreenshotFolder(shots)) return 1;
    if (!options.audioOut.empty()) output.StartAudioRecording();
    std::vector<std::string> failures;
    platform::ReplayBackend::Hooks hooks;
    hooks.advance = [&output](uint64_t ms) {
        // The clock only moves forward. At 100, a demo time of 130 sleeps 30 ms; a time of 90 does
        // nothing, where the unsigned subtraction would wrap to a huge sleep.
        if (ms > output.Now()) output.Sleep(static_cast<uint32_t>(ms - output.Now()));
        return true;
    };
    if (!shots.empty())
        hooks.screenshot = [&output, &failures, &shots](const std::string& name) {
            std::string why;
            const std::filesystem::path path = shots / name;
            // A screenshot that fails is noted for the end and does not stop the replay.
            if (!IsWritablePath(path, why) || !output.SaveScreenshotPng(path, why))
                failures.push_back(why);
        };
    platform::ReplayBackend replay(demo, output, hooks);
    platform::SetBackend(&replay);
    int status;
    {
        // The inner block destroys the application while the replay backend is still current, so
        // calls made by its destructors still have a backend to go to.
        CApplication app;
        status = app.Main();
    }
    platform::SetBackend(nullptr);
    status = ReplayStatus(options.replay, replay, demo, status);
    return FinishHeadlessRun(status, failures, output, options.audioOut);
}
