// The real backend: an SDL2 window showing the landscape view, SDL input turned into the
// handheld's messages, SDL audio, and the single-instance guard.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/focus_mark.h"
#include "platform/pad_pointer.h"
#include "platform/platform.h"
#include "platform/sdl/window_presenter.h"
#include "platform/sdl/x11_connection.h"
#include "platform/single_instance.h"
#include "platform/view_mapping.h"
#include "platform/window_state.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Cursor;
struct _SDL_GameController;

namespace platform {

// The desktop's name for the game: the desktop entry, metainfo and icon are named after it, and
// the window's class (X11) and application id (Wayland) are set to it so a desktop groups the
// window with its launcher.
inline constexpr char kApplicationId[] = "org.starbreak.Starbreak";

class SdlBackend : public Backend {
  public:
    struct Options {
        int scale = 3;
        bool fullscreen = false;
        bool mute = false;
        enum class Present { Auto, Surface, Renderer } present = Present::Auto;
        // The window is a canvas in a web page: the page sizes it, scales it and owns
        // fullscreen, so the view is drawn once, pixel for pixel.
        bool inPage = false;
        ViewMode view = ViewMode::Integer;
        // Where the window remembers itself between runs; empty: it starts as the options say
        // and nothing is kept.
        std::filesystem::path windowFile = {};
        // Which of scale, fullscreen and view the command line gave: for this run they win
        // over what the window remembers, and they are not remembered in its place.
        bool scaleGiven = false, fullscreenGiven = false, viewGiven = false;
    };

    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;

    // SDL itself; false (with error) when there is no display.
    bool Init(std::string& error);

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
    bool ActivateRunningInstance() override;
    bool CreateMainWindow() override;
    void ShowFullScreen() override;
    void CaptureButtons() override {}  // nothing else on a desktop takes these keys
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
    void SetMuted(bool muted) override;
    void KeepTimerWhileInactive(bool keep) override { m_keepTimer = keep; }

    std::string FailureDetail() const override { return m_windowError; }
    bool IsFullScreen() const;
    ViewMode CurrentViewMode() const;
    // Writes the window's size, position, fullscreen, display and view mode to the window file
    // (the program calls it at exit, before the window goes).
    void RememberWindow();
    // What RememberWindow would write.
    WindowState WindowNow() const;
    // Where the view sits in the window's drawable, in pixels.
    Letterbox CurrentLetterbox() const;
    // How the view reaches the window (null before CreateMainWindow).
    const WindowPresenter* Presenter() const { return m_presenter.get(); }

    // Translates one SDL event into messages; public so tests can feed events directly.
    void HandleEvent(const SDL_Event& event);
    // The next message already translated, without waiting; false when there is none.
    bool TakeQueued(Message& msg);
    // Moves the pad's pointer as its stick has leant for elapsedMs (the message loop calls it
    // as time passes).
    void AdvancePadPointer(uint32_t elapsedMs);
    const PadPointer& Pointer() const { return m_pointer; }
    // Pumps the system's queues into ours without waiting.
    void PumpEvents() { Pump(0); }
    // Told the file's name after F12 saved a screenshot (a recording marks it in the demo).
    void SetScreenshotListener(std::function<void(const std::string& name)> listener) {
        m_screenshotListener = std::move(listener);
    }

  private:
    static void AudioThunk(void* self, uint8_t* stream, int len);
    // Pumps SDL's queues into ours, waiting up to waitMs for something to arrive.
    void Pump(int waitMs);
    // Waits up to waitMs for input; may return without a pump when nothing arrived.
    void Wait(int waitMs);
    void Render();
    void ToggleFullScreen();
    void ToggleViewMode();
    // Where and how large the window opens: what it remembers, within what the display offers.
    struct Placement {
        int display, x, y, width, height;
        bool fullscreen;
    };
    Placement PlaceWindow() const;
    // The size and position the window has when it is neither fullscreen nor maximised.
    void NoteWindowedGeometry();
    // F12: the view as the player sees it (without the pad pointer), one line on stderr.
    void SaveScreenshot();
    bool Active() const { return m_focused && !m_minimised; }
    void SetActive(bool focused, bool minimised);
    // Keyboard, gamepad and mouse can hold the same device key; it goes down with the first and
    // up with the last.
    void Press(uint32_t deviceKey);
    void Release(uint32_t deviceKey);
    void KeyUp(uint32_t deviceKey);
    void ReleaseEverything();
    // The one line a player without a sound device sees.
    void NoSound();
    void Stylus(uint32_t message, double windowX, double windowY);
    void PadStylus(uint32_t message);
    void ShowPointer(bool shown);
    void HideFocusMark();

    Options m_options;
    bool m_sdlStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_Cursor* m_cursor = nullptr;
    std::string m_windowError;
    WindowPresenter::Frame m_frame{};
    std::array<uint16_t, kDisplayWidth * kDisplayHeight> m_shown{};  // m_frame before it was turned
    std::unique_ptr<WindowPresenter> m_presenter;
    std::vector<Rect> m_changed;  // view rectangles of the present in hand
    FocusMark m_mark;             // drawn into m_frame
    WindowState m_remembered;     // as the window file held it at the start
    // The last size and position out of fullscreen, and the size the window opened with.
    int m_windowedX = 0, m_windowedY = 0, m_windowedWidth = 0, m_windowedHeight = 0;
    bool m_windowedPositionKnown = false;
    int m_openedWidth = 0, m_openedHeight = 0;

    std::deque<Message> m_queue;
    bool m_timerRunning = false;
    uint32_t m_timerId = 0;
    uint32_t m_timerPeriod = 0;
    uint32_t m_timerDue = 0;
    bool m_keepTimer = false;
    uint32_t m_lastRaiseCheck = 0;
    uint32_t m_lastPump = 0;
    X11Connection m_x11;

    bool m_focused = true;
    bool m_minimised = false;
    std::map<uint32_t, int> m_holders;  // device key -> how many sources hold it
    bool m_stylusDown = false;
    int64_t m_finger = -1;     // the touch that drives the stylus, or -1
    bool m_padStylus = false;  // the pad's A holds the stylus down
    bool m_padAction = false;  // the pad's A holds the Action key, pressing the focus
    PadPointer m_pointer;
    uint32_t m_pointerTick = 0;      // when the pointer last moved
    int m_stickX = 0, m_stickY = 0;  // the left stick, as SDL reports it

    std::map<int32_t, _SDL_GameController*> m_pads;  // by joystick instance id

    uint32_t m_audioDevice = 0;
    bool m_toldNoSound = false;
    bool m_muted = false;       // read by the audio thread under the device's lock
    bool m_stopPosted = false;  // a stop signal's quit
    AudioCallback m_audioCallback = nullptr;
    void* m_audioUser = nullptr;

    SingleInstance m_instance;
    std::function<void(const std::string&)> m_screenshotListener;
};

}  // namespace platform
