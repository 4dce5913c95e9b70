// Records a run: every call the program makes of the platform goes on to the real backend, and
// what it asked and was answered goes into the demo, in order.
#pragma once

#include <string>

#include "platform/demo_writer.h"
#include "platform/platform.h"

namespace platform {

class RecordingBackend : public Backend {
  public:
    // Neither is owned; both outlive the recording.
    RecordingBackend(Backend& inner, DemoWriter& writer) : m_inner(inner), m_writer(writer) {}

    // A screenshot the player took (F12), saved as name: a replay saves one at the same point.
    void MarkScreenshot(const std::string& name);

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
    // What the desktop adds; only the focus ring's answer is the program's to read.
    void ShowFocusMark(const Rect& display) override { m_inner.ShowFocusMark(display); }
    bool FocusMarkShown() const override;
    void SetMuted(bool muted) override { m_inner.SetMuted(muted); }
    void KeepTimerWhileInactive(bool keep) override { m_inner.KeepTimerWhileInactive(keep); }

  private:
    // Each call is written once it has returned, so whatever the real backend did during it (a
    // screenshot) comes first.
    void Add(DemoRecord::Kind kind, bool ok = false, uint32_t a = 0, uint32_t b = 0,
             uint32_t c = 0);

    Backend& m_inner;
    DemoWriter& m_writer;
    uint32_t m_lastArrival = 0;  // when the last message came
};

}  // namespace platform
