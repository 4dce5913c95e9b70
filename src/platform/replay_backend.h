// Replays a demo: answers every call the program makes with what the recorded run was answered,
// checking that each call is the one the demo holds next. Pictures, sound and the window go to
// an output backend (headless for a replay as fast as the machine goes, the real one for a
// window). When the demo runs out, is stopped, or a call differs, the program is told to quit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/demo_reader.h"
#include "platform/platform.h"

namespace platform {

class ReplayBackend : public Backend {
  public:
    struct Hooks {
        // The demo's clock has reached ms after its first reading. False stops the replay.
        std::function<bool(uint64_t ms)> advance;
        // The recorded run saved a screenshot here as name (a plain file name).
        std::function<void(const std::string& name)> screenshot;
    };

    // Neither is owned.
    ReplayBackend(DemoReader& demo, Backend& output, Hooks hooks);

    // After the run: false, with "line N: ..." in Fault(), when the program asked for something
    // else than the demo holds, or ended before it.
    bool Finish();
    const std::string& Fault() const { return m_fault; }
    // The advance hook stopped it.
    bool Stopped() const { return m_stopped; }

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
    bool ActivateRunningInstance() override;
    bool CreateMainWindow() override;
    void ShowFullScreen() override;
    void CaptureButtons() override;
    void SetCursor(Cursor cursor) override;
    void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
    bool StartTimer(uint32_t id, uint32_t periodMs) override;
    bool GetMessage(Message& msg) override;
    void PostQuit() override;
    void Present(const uint16_t* pixels, int strideBytes, const Rect* rects, int count) override;
    bool OpenAudio(int rate, bool stereo, AudioCallback callback, void* user) override;
    void CloseAudio() override;
    void LockAudio() override;
    void UnlockAudio() override;
    std::string FailureDetail() const override;
    void ShowFocusMark(const Rect& display) override { m_output.ShowFocusMark(display); }
    bool FocusMarkShown() const override;
    void SetMuted(bool muted) override { m_output.SetMuted(muted); }
    void KeepTimerWhileInactive(bool keep) override { m_output.KeepTimerWhileInactive(keep); }

  private:
    // The record of this call, the screenshots taken during it saved first. False once the
    // replay is over (then the caller answers as a quitting program wants).
    bool Take(DemoRecord::Kind kind, const char* what, DemoRecord& record);
    void Differs(const DemoRecord& record, const std::string& why);
    // The demo's clock is at value now (a reading, or a message's arrival).
    void ClockAt(uint32_t value);
    void Advance(uint64_t ms);
    void Over();

    DemoReader& m_demo;
    Backend& m_output;
    Hooks m_hooks;
    bool m_over = false;
    bool m_stopped = false;
    std::string m_fault;
    bool m_outputFailed = false;
    bool m_started = false;
    uint32_t m_tick = 0;
    uint64_t m_elapsed = 0;  // demo time since the first reading
    uint64_t m_slept = 0;    // sleeps since the last reading
    uint64_t m_callsAfterEnd = 0;
};

}  // namespace platform
