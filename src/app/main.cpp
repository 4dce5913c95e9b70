// starbreak: the game in an SDL window, or headless under a script.
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/application.h"
#include "app/command_line.h"
#include "app/demo_recording.h"
#include "app/demo_replay.h"
#include "app/headless_runner.h"
#include "graphics/picture_codec.h"
#include "platform/data_directory.h"
#include "platform/output_file.h"
#include "platform/pack_check.h"
#include "platform/printable.h"
#include "platform/resource_pack.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/web_backend.h"
#else
#include "platform/sdl/sdl_backend.h"
#endif
#include "platform/sqlite_store.h"
#include "platform/statdump.h"
#include "platform/stop_signals.h"
#include "sound/wave_loader.h"

namespace {

// A headless run without --data-dir keeps its settings and high scores in a folder of its own,
// removed at exit: a script never changes, or overwrites at exit, what a player saved.
class ScratchDirectory {
  public:
    ScratchDirectory() = default;
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() { Remove(); }

    void Remove() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
        m_path.clear();
    }

    bool Create(std::string& error) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);  // $TMPDIR
        if (ec) base = "/tmp";
        std::string name = (base / "starbreak-headless-XXXXXX").string();
        if (!::mkdtemp(name.data())) {  // mode 0700
            error = platform::Escaped(name) +
                    ": cannot create a temporary data folder: " + std::strerror(errno);
            return false;
        }
        m_path = name;
        return true;
    }
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

bool WaveRate(std::span<const uint8_t> wave, uint32_t& rate) {
    SampleRequest request;
    if (!LoadWave(request, wave)) return false;
    rate = request.m_rate;
    return true;
}

bool InstallPack(const CommandLine& options) {
    std::string error;
    auto pack = options.pack.empty() ? platform::ResourcePack::FromEmbedded(error)
                                     : platform::ResourcePack::FromFile(options.pack, error);
    // A pack without a picture or wave the game uses would run with black screens or silence.
    if (pack) {
        const auto faults = platform::FindPackFaults(*pack, {&DecodePictureStream, &WaveRate}, 1);
        if (!faults.empty()) {
            error = faults.front();
            pack.reset();
        }
    }
    if (!pack) {
        std::fprintf(
            stderr, "starbreak: %s: bad resource pack: %s\n",
            options.pack.empty() ? "embedded pack" : platform::Escaped(options.pack).c_str(),
            error.c_str());
        return false;
    }
    platform::InstallResourcePack(std::move(pack));
    return true;
}

int RunWindowed(const CommandLine& options) {
#if defined(__EMSCRIPTEN__)
    platform::WebBackend backend(options.mute);  // the page sizes the view and owns fullscreen
#else
    platform::SdlBackend backend({.scale = options.scale,
                                  .fullscreen = options.fullscreen,
                                  .mute = options.mute,
                                  .view = options.view,
                                  .windowFile = platform::DataDirectory() / "window.conf",
                                  .scaleGiven = options.scaleGiven,
                                  .fullscreenGiven = options.fullscreen,
                                  .viewGiven = options.viewGiven});
#endif
    std::string error;
    if (!backend.Init(error)) {
        std::fprintf(stderr, "starbreak: %s\n", error.c_str());
        return 1;
    }
    platform::SetBackend(&backend);
    CDemoRecording recording;
    if (!options.record.empty()) {
        if (!recording.Start(options.record, backend, error)) {
            std::fprintf(stderr, "starbreak: %s\n", error.c_str());
            platform::SetBackend(nullptr);
            return 1;
        }
#if !defined(__EMSCRIPTEN__)
        backend.SetScreenshotListener(
            [&recording](const std::string& name) { recording.MarkScreenshot(name); });
#endif
    }
    int status;
    {
        CApplication app;
        status = app.Main();
    }
    backend.RememberWindow();
    if (!recording.Finish(error)) {
        std::fprintf(stderr, "starbreak: %s\n", error.c_str());
        status = 1;
    }
    platform::SetBackend(nullptr);
    return status;
}

// A demo in the window at the pace it was recorded; the player's Escape or closing the window
// stops it, and every other input is left unread.
int RunWindowedReplay(const CommandLine& options) {
#if defined(__EMSCRIPTEN__)
    (void)options;
    std::fputs("starbreak: the page replays demos headless only\n", stderr);
    return 1;
#else
    // The window's own remembered size is not the replay's to change.
    platform::SdlBackend backend({.scale = options.scale,
                                  .fullscreen = options.fullscreen,
                                  .mute = options.mute,
                                  .view = options.view,
                                  .scaleGiven = options.scaleGiven,
                                  .fullscreenGiven = options.fullscreen,
                                  .viewGiven = options.viewGiven});
    std::string error;
    if (!backend.Init(error)) {
        std::fprintf(stderr, "starbreak: %s\n", error.c_str());
        return 1;
    }
    platform::SetBackend(&backend);
    platform::DemoReader demo;
    if (!LoadDemo(options.replay, demo, error)) {
        std::fprintf(stderr, "starbreak: %s\n", error.c_str());
        platform::SetBackend(nullptr);
        return 1;
    }
    bool begun = false;
    uint32_t start = 0, lastPump = 0;
    platform::ReplayBackend::Hooks hooks;
    hooks.advance = [&](uint64_t ms) {
        for (;;) {
            const uint32_t now = backend.TickCount();
            if (!begun) {
                begun = true;
                start = now - static_cast<uint32_t>(ms);
            }
            // The program reads the clock many times a pass; the system's queues need less.
            if (now - lastPump >= 10) {
                backend.PumpEvents();
                lastPump = now;
            }
            platform::Message msg;
            while (backend.TakeQueued(msg))
                if (msg.message == platform::kMsgQuit ||
                    (msg.message == platform::kMsgDesktopKeyDown &&
                     msg.wParam == platform::kDesktopEscape))
                    return false;
            const uint32_t real = now - start;
            if (real >= ms) return true;
            backend.Sleep(static_cast<uint32_t>(std::min<uint64_t>(ms - real, 10)));
        }
    };
    platform::ReplayBackend replay(demo, backend, hooks);
    platform::SetBackend(&replay);
    int status;
    {
        CApplication app;
        status = app.Main();
    }
    platform::SetBackend(nullptr);
    return ReplayStatus(options.replay, replay, demo, status);
#endif
}

bool WriteStatDump(const std::string& path) {
    const std::string& stats = CapturedStats();
    std::string error;
    if (platform::WriteOutputFile(
            path, {reinterpret_cast<const uint8_t*>(stats.data()), stats.size()}, error))
        return true;
    std::fprintf(stderr, "starbreak: %s: cannot write the statdump\n",
                 platform::Escaped(path).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "starbreak: %s (see --help)\n", error.c_str());
        return 1;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("starbreak %s\n", STARBREAK_VERSION);
        return 0;
    }
    // Checked before the run: writing into a FIFO at the end would hang.
    for (const std::string* path : {&options.statdump, &options.audioOut, &options.record}) {
        if (!path->empty() && !IsWritablePath(*path, error)) {
            std::fprintf(stderr, "starbreak: %s\n", error.c_str());
            return 1;
        }
    }
    // SDL turns SIGTERM and SIGINT into a quit for the window; a headless run, and a window whose
    // terminal closes, need it done here.
    if (options.headless)
        platform::CatchStopSignals({SIGTERM, SIGINT, SIGHUP});
    else
        platform::CatchStopSignals({SIGHUP});
    ScratchDirectory scratch;
    if (!options.dataDir.empty()) {
        platform::SetDataDirectory(options.dataDir);
    } else if (options.headless || !options.replay.empty()) {
        // A replay starts from the demo's own saved state, never from the player's.
        if (!scratch.Create(error)) {
            std::fprintf(stderr, "starbreak: %s\n", error.c_str());
            return 1;
        }
        platform::SetDataDirectory(scratch.Path());
    }
    if (!InstallPack(options)) return 1;
    int status;
    if (!options.replay.empty())
        status = options.headless ? RunHeadlessReplay(options) : RunWindowedReplay(options);
    else
        status = options.headless ? RunHeadless(options) : RunWindowed(options);
    // A headless run cut short leaves nothing behind and ends by its signal; the window saves
    // and ends as it does for SIGTERM.
    if (options.headless && platform::StopSignal() != 0) {
        platform::CloseStore();
        scratch.Remove();
        platform::EndByStopSignal();
    }
    if (!options.statdump.empty() && !WriteStatDump(options.statdump)) status = 1;
    platform::InstallResourcePack(nullptr);
    return status;
}
