// The test backend: a virtual millisecond clock, messages scheduled by tests or the script runner,
// presents captured into a landscape frame, message boxes recorded, and audio mixed on demand.
// Nothing here waits in real time, so minutes of the program run in milliseconds.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/focus_mark.h"
#include "platform/platform.h"

namespace platform {

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(uint32_t startTick = 0);

    // ---- Backend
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
    void ShowFocusMark(const Rect& display) override;
    bool FocusMarkShown() const override { return m_mark.Shown(); }
    void SetMuted(bool on) override { muted = on; }
    void KeepTimerWhileInactive(bool keep) override { m_keepTimer = keep; }

    // ---- Input, in the order given; messages posted for the same tick keep their order.
    void Post(const Message& msg) { PostAt(Now(), msg); }
    void PostAt(uint64_t tick, const Message& msg);
    // Runs when the clock reaches tick, between two passes (screenshots, checks).
    void CallAt(uint64_t tick, std::function<void()> action);
    // As CallAt, and also while the program sleeps through tick inside a pass (a blocking pause
    // shows on the display too), once everything scheduled before it has been delivered. For
    // looking only: screenshots.
    void WatchAt(uint64_t tick, std::function<void()> look);
    void QuitAt(uint64_t tick);
    // The window losing the focus (posts kMsgInactive; no timer messages until it is back) or
    // getting it back, as the SDL backend does.
    void SetActive(bool active);
    bool Active() const { return m_active; }
    // Landscape view point -> stylus message in display coordinates.
    static Message StylusMessage(uint32_t message, int viewX, int viewY);
    // What the SDL backend sends for a typed character.
    static Message TypedMessage(char c) {
        return {kMsgTyped, static_cast<uint32_t>(static_cast<unsigned char>(c)), 0};
    }

    // The virtual clock, unwrapped; TickCount() is its low 32 bits.
    uint64_t Now() const { return m_now; }

    // ---- What the program did
    struct Box {
        std::string text, caption;
        MessageIcon icon = MessageIcon::None;
    };
    const std::vector<Box>& MessageBoxes() const { return m_boxes; }
    bool windowCreated = false, fullScreen = false, buttonsCaptured = false;
    Cursor cursor = Cursor::Wait;
    int presentCount = 0;
    int timerMessages = 0;
    bool muted = false;  // mixed audio is heard as silence

    // 320 x 240 RGB565, the landscape view the player sees.
    using Frame = std::array<uint16_t, kViewWidth * kViewHeight>;
    const Frame& ViewFrame() const { return m_frame; }
    uint16_t ViewPixel(int x, int y) const { return m_frame[y * kViewWidth + x]; }
    bool SaveViewPng(const std::filesystem::path& path, std::string& error) const;
    // As F12 saves the window's view: without the focus ring.
    bool SaveScreenshotPng(const std::filesystem::path& path, std::string& error) const;

    // ---- Test switches
    bool otherInstanceRunning = false;
    bool failWindow = false;
    bool failTimer = false;
    bool failAudio = false;
    bool messageBoxesToStderr = true;
    // Virtual time the program may run on after it was handed the quit message; beyond it the
    // process ends with status 1 (a loop that never ends would hang the tests).
    uint64_t quitGraceMs = 60000;

    // ---- Audio: mixes bytes through the program's callback, under the same lock it uses.
    bool AudioOpen() const { return m_audioCallback != nullptr; }
    int AudioRate() const { return m_audioRate; }
    bool AudioStereo() const { return m_audioStereo; }
    // Fills buffer with silence when no audio is open; answers false then.
    bool PullAudio(uint8_t* buffer, size_t bytes);
    // From now on, every advance of the virtual clock mixes the audio that time would have played
    // (silence while no audio is open), so a run can be saved for a person to listen to.
    void StartAudioRecording();
    const std::vector<uint8_t>& RecordedAudio() const { return m_recorded; }
    bool SaveAudioRecording(const std::filesystem::path& path, std::string& error) const;

  private:
    struct Scheduled {
        Message msg;
        std::function<void()> action;  // set: run it instead of delivering msg
        bool quit = false;
        bool watch = false;  // the action may also run during a sleep
    };
    // Due items ready for delivery, in order.
    void MoveDueItems();
    // Runs the due watches that nothing undelivered precedes.
    void RunDueWatches();
    void AdvanceTo(uint64_t tick);

    uint64_t m_now;
    uint64_t m_sequence = 0;
    std::map<std::pair<uint64_t, uint64_t>, Scheduled> m_schedule;  // (tick, sequence)
    std::deque<Scheduled> m_ready;
    bool m_timerRunning = false;
    uint32_t m_timerId = 0;
    uint32_t m_timerPeriod = 0;
    uint64_t m_timerDue = 0;
    bool m_quitDelivered = false;
    uint64_t m_quitTick = 0;
    std::vector<Box> m_boxes;
    Frame m_frame{};  // with the focus mark drawn in, as the player sees it
    FocusMark m_mark;
    bool m_active = true;
    bool m_keepTimer = false;

    std::recursive_mutex m_audioLock;  // recursive, as SDL's audio lock is
    AudioCallback m_audioCallback = nullptr;
    void* m_audioUser = nullptr;
    int m_audioRate = 0;
    bool m_audioStereo = false;
    static constexpr int kRecordRate = 22050;
    bool m_recording = false;
    uint64_t m_recordStart = 0;
    uint64_t m_framesRecorded = 0;
    std::vector<uint8_t> m_recorded;
};

}  // namespace platform
