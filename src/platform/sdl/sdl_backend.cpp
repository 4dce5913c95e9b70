#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/printable.h"
#include "platform/screenshot.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_connection.h"
#include "platform/stop_signals.h"

namespace platform {

namespace {

constexpr uint32_t kNoKey = 0;
// Desktop keys share the holders' table with the device keys, above every device key code.
constexpr uint32_t kDesktopKeyFlag = 0x10000;

// Desktop keys as the device's pad lies when it is turned.
uint32_t DeviceKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RIGHT:
        case SDLK_d:
            return kKeyUp;
        case SDLK_LEFT:
        case SDLK_a:
            return kKeyDown;
        case SDLK_UP:
        case SDLK_w:
            return kKeyLeft;
        case SDLK_DOWN:
        case SDLK_s:
            return kKeyRight;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return kKeyAction;
        case SDLK_1:
            return kKeyApp1;
        case SDLK_2:
            return kKeyApp2;
        case SDLK_3:
        case SDLK_r:
            return kKeyApp3;
        case SDLK_4:
            return kKeyApp4;
        case SDLK_ESCAPE:
            return kDesktopKeyFlag | kDesktopEscape;
        case SDLK_p:
            return kDesktopKeyFlag | kDesktopPause;
        case SDLK_BACKSPACE:
            return kDesktopKeyFlag | kDesktopBackspace;
        case SDLK_m:
            return kDesktopKeyFlag | kDesktopMute;
        default:
            return kNoKey;
    }
}

// The arrow keys also move the keyboard's focus, the way they point in the view; W, A, S and D
// do not (they type on the name entry).
uint32_t ViewKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return kDesktopKeyFlag | kDesktopViewLeft;
        case SDLK_RIGHT:
            return kDesktopKeyFlag | kDesktopViewRight;
        case SDLK_UP:
            return kDesktopKeyFlag | kDesktopViewUp;
        case SDLK_DOWN:
            return kDesktopKeyFlag | kDesktopViewDown;
        default:
            return kNoKey;
    }
}

bool IsEnter(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

uint32_t DeviceKeyOf(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kKeyUp;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kKeyDown;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kKeyLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kKeyRight;
        case SDL_CONTROLLER_BUTTON_X:
            return kKeyApp1;
        case SDL_CONTROLLER_BUTTON_Y:
            return kKeyApp2;
        case SDL_CONTROLLER_BUTTON_B:
            return kKeyApp3;
        case SDL_CONTROLLER_BUTTON_BACK:
            return kKeyApp4;
        case SDL_CONTROLLER_BUTTON_START:
            return kDesktopKeyFlag | kDesktopPause;
        default:
            return kNoKey;
    }
}

uint32_t ViewKeyOf(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kDesktopKeyFlag | kDesktopViewLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kDesktopKeyFlag | kDesktopViewRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kDesktopKeyFlag | kDesktopViewUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kDesktopKeyFlag | kDesktopViewDown;
        default:
            return kNoKey;
    }
}

// Sound and display libraries under SDL (ALSA, PulseAudio, libwayland) print their own
// complaints on stderr while SDL probes them; the player gets one line of ours instead.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (m_saved < 0) return;
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int m_saved = -1;
};

// Why no display could be opened, naming the one that was tried.
std::string NoDisplay(const char* sdlError) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string tried;
    if (x11 && *x11) tried = std::string("X display ") + x11;
    if (wayland && *wayland)
        tried += (tried.empty() ? "" : " or ") + std::string("Wayland display ") + wayland;
    if (!tried.empty()) return "no display: cannot open " + tried;
    if (sdlError && *sdlError) return std::string("no display: ") + sdlError;
    return "no display: set DISPLAY or WAYLAND_DISPLAY, or run under a desktop session";
}

std::string DisplayNameOf(int display) {
    return WindowState::DisplayName(SDL_GetDisplayName(display));
}

bool IsAppButton(uint32_t key) {
    return key >= kKeyApp1 && key <= kKeyApp4;
}

}  // namespace

SdlBackend::SdlBackend(const Options& options) : m_options(options) {}

SdlBackend::~SdlBackend() {
    SdlBackend::CloseAudio();  // no virtual dispatch in a destructor
    for (auto& [id, pad] : m_pads) SDL_GameControllerClose(pad);
    if (m_cursor) SDL_FreeCursor(m_cursor);
    m_presenter.reset();  // before its window
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_Quit();
}

bool SdlBackend::Init(std::string& error) {
    SDL_SetHint(SDL_HINT_APP_NAME, "Starbreak");
    // SDL reads these from the environment only; a value the user set wins.
    setenv("SDL_VIDEO_X11_WMCLASS", kApplicationId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kApplicationId, 0);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Starbreak");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // a pass must never wait for the display
    // Touches arrive as finger events; SDL must not also turn mouse clicks into touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int started;
    {
        QuietStderr quiet;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (started != 0) {
        // A driver asked for by name says itself what went wrong.
        error = requested && *requested ? std::string("no display: ") + SDL_GetError()
                                        : NoDisplay(nullptr);
        return false;
    }
    m_sdlStarted = true;
    // With no display SDL falls back to a driver that shows nothing; only take one of those when
    // it was asked for by name (the tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(requested && !std::strcmp(requested, driver))) {
        error = NoDisplay(nullptr);
        return false;
    }
    // Without gamepads or sound the game still runs.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (!m_options.mute) {
        int audio;
        {
            QuietStderr quiet;
            audio = SDL_InitSubSystem(SDL_INIT_AUDIO);
        }
        if (audio != 0) NoSound();
    }
    return true;
}

void SdlBackend::NoSound() {
    if (m_toldNoSound) return;  // once, however often the game tries
    m_toldNoSound = true;
    std::fprintf(stderr, "starbreak: no sound: %s\n", SDL_GetError());
}

uint32_t SdlBackend::TickCount() {
    return SDL_GetTicks();
}

void SdlBackend::Sleep(uint32_t ms) {
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        const uint32_t elapsed = SDL_GetTicks() - start;
        if (elapsed >= ms) break;
        Pump(0);
        SDL_Delay(std::min<uint32_t>(ms - elapsed, 5));
    }
}

bool SdlBackend::ActivateRunningInstance() {
    std::string error;
    switch (m_instance.Acquire({}, error)) {
        case SingleInstance::Result::Activated:
            return true;
        case SingleInstance::Result::Unanswered:
            std::fprintf(stderr, "starbreak: already running (%s); not starting a second copy\n",
                         error.c_str());
            return true;
        case SingleInstance::Result::Unguarded:
            std::fprintf(stderr, "starbreak: no single-instance guard: %s\n", error.c_str());
            return false;
        case SingleInstance::Result::First:
            if (!error.empty())
                std::fprintf(stderr, "starbreak: cannot be raised by a second copy: %s\n",
                             error.c_str());
            return false;
    }
    return false;
}

SdlBackend::Placement SdlBackend::PlaceWindow() const {
    // The page sizes and scales its canvas: the view is drawn once, pixel for pixel.
    if (m_options.inPage)
        return {0, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kViewWidth, kViewHeight, false};
    const WindowState& r = m_remembered;
    Placement at{0, 0, 0,
                 0, 0, m_options.fullscreen || (!m_options.fullscreenGiven && r.fullscreen)};
    // The display it was on while that still exists: by name, at its old place first.
    bool sameDisplay = false;
    const int displays = SDL_GetNumVideoDisplays();
    for (int pass = 0; r.hasDisplay && pass < 2 && !sameDisplay; ++pass)
        for (int i = 0; i < displays && !sameDisplay; ++i)
            if ((pass == 1 || i == r.displayIndex) && DisplayNameOf(i) == r.displayName) {
                at.display = i;
                sameDisplay = true;
            }
    SDL_Rect usable{};
    const bool bounded =
        SDL_GetDisplayUsableBounds(at.display, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (r.hasSize && !m_options.scaleGiven) {
        at.width = r.width;
        at.height = r.height;
        if (bounded) {
            at.width = std::clamp(at.width, kViewWidth, std::max(kViewWidth, usable.w));
            at.height = std::clamp(at.height, kViewHeight, std::max(kViewHeight, usable.h));
        }
    } else {
        int scale = std::max(1, m_options.scale);
        if (bounded)
            scale = std::clamp(std::min(usable.w / kViewWidth, usable.h / kViewHeight), 1, scale);
        at.width = kViewWidth * scale;
        at.height = kViewHeight * scale;
    }
    at.x = at.y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(at.display));
    if (r.hasPosition && sameDisplay && bounded) {
        // Wholly inside what the display offers, where it fits.
        at.x = std::clamp(r.x, usable.x, usable.x + std::max(0, usable.w - at.width));
        at.y = std::clamp(r.y, usable.y, usable.y + std::max(0, usable.h - at.height));
    }
    return at;
}

bool SdlBackend::CreateMainWindow() {
    if (!m_options.windowFile.empty()) m_remembered = WindowState::Load(m_options.windowFile);
    const Placement at = PlaceWindow();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (at.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (m_options.inPage) flags = SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow("Starbreak", at.x, at.y, at.width, at.height, flags);
    if (!m_window) {
        m_windowError = SDL_GetError();
        return false;
    }
    m_openedWidth = m_windowedWidth = at.width;
    m_openedHeight = m_windowedHeight = at.height;
    m_windowedPositionKnown = !SDL_WINDOWPOS_ISCENTERED(at.x);
    m_windowedX = at.x;
    m_windowedY = at.y;
    NoteWindowedGeometry();
    SDL_SetWindowMinimumSize(m_window, kViewWidth, kViewHeight);
    // Typed characters, for the screens where a desktop keyboard types.
    SDL_StartTextInput();
    SetWindowIcon(m_window);
    m_x11 = X11ConnectionOf(m_window);
    using Path = WindowPresenter::Path;
    Path path = WindowPresenter::PreferredPath(SDL_GetCurrentVideoDriver());
    if (m_options.present == Options::Present::Surface) path = Path::Surface;
    if (m_options.present == Options::Present::Renderer) path = Path::Renderer;
    m_presenter = std::make_unique<WindowPresenter>(m_frame);
    if (!m_presenter->Open(m_window, path, m_windowError)) {
        m_presenter.reset();
        return false;
    }
    const WindowState& r = m_remembered;
    m_presenter->SetViewMode(m_options.viewGiven || !r.hasView ? m_options.view : r.view);
    return true;
}

void SdlBackend::NoteWindowedGeometry() {
    if (!m_window || (SDL_GetWindowFlags(m_window) &
                      (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
    // Kept as the frame's place: that is where a window manager puts a new window's frame, so
    // the window opens where it was instead of creeping by its title bar at every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr) == 0) {
        m_windowedX -= left;
        m_windowedY -= top;
    }
    m_windowedPositionKnown = true;
}

WindowState SdlBackend::WindowNow() const {
    WindowState s = m_remembered;
    if (!m_window) return s;
    // What the command line chose for this run is kept only once the player changed it.
    if (!m_options.scaleGiven || m_windowedWidth != m_openedWidth ||
        m_windowedHeight != m_openedHeight) {
        s.hasSize = true;
        s.width = m_windowedWidth;
        s.height = m_windowedHeight;
    }
    // Wayland tells no client where its window is.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool placed = !(driver && !std::strcmp(driver, "wayland"));
    s.hasPosition = placed && m_windowedPositionKnown;
    s.x = s.hasPosition ? m_windowedX : 0;
    s.y = s.hasPosition ? m_windowedY : 0;
    const bool full = IsFullScreen();
    if (!m_options.fullscreenGiven || full != m_options.fullscreen) s.fullscreen = full;
    if (const int display = SDL_GetWindowDisplayIndex(m_window); display >= 0) {
        s.hasDisplay = true;
        s.displayIndex = display;
        s.displayName = DisplayNameOf(display);
    }
    const ViewMode view = CurrentViewMode();
    if (!m_options.viewGiven || view != m_options.view) {
        s.hasView = true;
        s.view = view;
    }
    return s;
}

void SdlBackend::RememberWindow() {
    if (m_options.windowFile.empty() || !m_window) return;
    NoteWindowedGeometry();  // the frame's size may have come after the last move
    // A data folder that could not be made keeps nothing; the settings store has said so.
    std::error_code ec;
    if (!std::filesystem::is_directory(m_options.windowFile.parent_path(), ec)) return;
    std::string error;
    WindowNow().Save(m_options.windowFile, error);
}

void SdlBackend::ShowFullScreen() {
    if (!m_window) return;
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
    Render();
}

bool SdlBackend::IsFullScreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN);
}

void SdlBackend::ToggleFullScreen() {
    // A page's fullscreen control is its own (browsers grant it only inside the key's handler).
    if (!m_window || m_options.inPage) return;
    SDL_SetWindowFullscreen(m_window, IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Render();
}

ViewMode SdlBackend::CurrentViewMode() const {
    return m_presenter ? m_presenter->CurrentViewMode() : m_options.view;
}

void SdlBackend::ToggleViewMode() {
    if (m_presenter && !m_options.inPage)
        m_presenter->SetViewMode(CurrentViewMode() == ViewMode::Fit ? ViewMode::Integer
                                                                    : ViewMode::Fit);
}

void SdlBackend::SaveScreenshot() {
    if (m_options.inPage) return;  // no pictures folder to save into
    std::string error;
    WindowPresenter::Frame game = m_frame;
    m_mark.Underneath(game);
    const auto path =
        platform::SaveScreenshot(game.data(), PicturesDirectory(), std::time(nullptr), error);
    if (path.empty())
        std::fprintf(stderr, "starbreak: screenshot not saved: %s\n", error.c_str());
    else
        std::fprintf(stderr, "starbreak: screenshot saved as %s\n", Escaped(path.string()).c_str());
    if (!path.empty() && m_screenshotListener) m_screenshotListener(path.filename().string());
}

void SdlBackend::SetCursor(Cursor cursor) {
    // A stylus needs no pointer; a mouse does, so "none" is a crosshair.
    SDL_Cursor* next = SDL_CreateSystemCursor(cursor == Cursor::Wait ? SDL_SYSTEM_CURSOR_WAIT
                                                                     : SDL_SYSTEM_CURSOR_CROSSHAIR);
    if (!next) return;
    SDL_SetCursor(next);
    if (m_cursor) SDL_FreeCursor(m_cursor);
    m_cursor = next;
}

void SdlBackend::MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
    // SDL takes an empty title as it is: a box the game gave no caption has none.
    const std::string t(text), c(caption);
    const Uint32 flags = icon == MessageIcon::Stop ? SDL_MESSAGEBOX_ERROR : 0;
    if (SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), m_window) == 0) return;
    if (c.empty())
        std::fprintf(stderr, "starbreak: %s\n", t.c_str());
    else
        std::fprintf(stderr, "starbreak: %s: %s\n", c.c_str(), t.c_str());
}

bool SdlBackend::StartTimer(uint32_t id, uint32_t periodMs) {
    if (periodMs == 0) return false;
    m_timerRunning = true;
    m_timerId = id;
    m_timerPeriod = periodMs;
    m_timerDue = SDL_GetTicks() + periodMs;
    return true;
}

bool SdlBackend::TakeQueued(Message& msg) {
    if (m_queue.empty()) return false;
    msg = m_queue.front();
    m_queue.pop_front();
    return true;
}

void SdlBackend::PostQuit() {
    m_queue.push_back({kMsgQuit, 0, 0});
}

bool SdlBackend::GetMessage(Message& msg) {
    // A wait pumps when it starts, so only a due timer needs a pump of its own, to let input
    // that arrived during the pass go first.
    bool pumped = false;
    for (;;) {
        // SIGHUP (the terminal closed) quits as SIGTERM does through SDL.
        if (StopSignal() != 0 && !m_stopPosted) {
            m_stopPosted = true;
            PostQuit();
        }
        if (!m_queue.empty()) {
            msg = m_queue.front();
            m_queue.pop_front();
            return msg.message != kMsgQuit;
        }
        // Wake up now and then even when paused, to answer a second copy's raise request.
        int wait = 100;
        if (m_pointer.Tilted()) {
            const uint32_t now = SDL_GetTicks();
            AdvancePadPointer(now - m_pointerTick);
            m_pointerTick = now;
            if (!m_queue.empty()) continue;
            wait = 10;  // keep it gliding
        }
        if (m_timerRunning && (Active() || m_keepTimer)) {
            const uint32_t now = SDL_GetTicks();
            const int32_t left = static_cast<int32_t>(m_timerDue - now);
            if (left <= 0) {
                if (!pumped) {
                    Pump(0);
                    pumped = true;
                    continue;
                }
                // The timer speaks only when nothing else waits, and never queues up.
                m_timerDue = now + m_timerPeriod;
                msg = {kMsgTimer, m_timerId, 0};
                return true;
            }
            wait = std::min(wait, static_cast<int>(left));
        }
        Wait(wait);
        pumped = true;
    }
}

void SdlBackend::Wait(int waitMs) {
    if (m_x11.fd < 0) {
        Pump(waitMs);
        return;
    }
    // Pads and their hot-plugging speak only through a pump: pump on every pass while a pad is
    // open, and at least every 100 ms otherwise.
    if (!m_pads.empty()) waitMs = std::min(waitMs, 10);
    if (!X11HasQueuedEvents(m_x11)) {
        pollfd x{m_x11.fd, POLLIN, 0};
        const int ready = ::poll(&x, 1, waitMs);
        // Nothing came (a signal would have cut the wait short, its quit waits in a pump).
        if (ready == 0 && m_pads.empty() && SDL_GetTicks() - m_lastPump < 100) return;
    }
    Pump(0);
}

void SdlBackend::Pump(int waitMs) {
    m_lastPump = SDL_GetTicks();
    // One pump of the system's queues per call: at 100 passes a second, pumping is most of
    // what an idle game costs.
    SDL_Event event;
    if (waitMs > 0) {
        if (SDL_WaitEventTimeout(&event, waitMs)) HandleEvent(event);
    } else {
        SDL_PumpEvents();
    }
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        HandleEvent(event);
    // A second copy's raise request can wait a little.
    const uint32_t now = SDL_GetTicks();
    if (now - m_lastRaiseCheck < 50) return;
    m_lastRaiseCheck = now;
    if (m_instance.TakeRaiseRequest() && m_window) {
        SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);
    }
}

void SdlBackend::SetActive(bool focused, bool minimised) {
    const bool wasActive = Active();
    m_focused = focused;
    m_minimised = minimised;
    if (wasActive == Active()) return;
    if (!Active()) {
        ReleaseEverything();  // the key-ups would go to another window
        m_queue.push_back({kMsgInactive, 0, 0});
    }
    if (Active()) m_timerDue = SDL_GetTicks() + m_timerPeriod;
    if (m_audioDevice) SDL_PauseAudioDevice(m_audioDevice, Active() ? 0 : 1);
}

void SdlBackend::Press(uint32_t key) {
    if (++m_holders[key] != 1) return;
    if (key & kDesktopKeyFlag)
        m_queue.push_back({kMsgDesktopKeyDown, key & ~kDesktopKeyFlag, 0});
    else
        m_queue.push_back(IsAppButton(key) ? Message{kMsgHotKey, key, 0}
                                           : Message{kMsgKeyDown, key, 0});
}

void SdlBackend::KeyUp(uint32_t key) {
    if (key & kDesktopKeyFlag)
        m_queue.push_back({kMsgDesktopKeyUp, key & ~kDesktopKeyFlag, 0});
    else
        m_queue.push_back({kMsgKeyUp, key, 0});
}

void SdlBackend::Release(uint32_t key) {
    auto it = m_holders.find(key);
    if (it == m_holders.end() || it->second == 0) return;
    if (--it->second == 0) KeyUp(key);
}

void SdlBackend::ReleaseEverything() {
    for (auto& [key, count] : m_holders)
        if (count > 0) {
            count = 0;
            KeyUp(key);
        }
    if (m_padStylus) {
        PadStylus(kMsgStylusUp);
    } else if (m_stylusDown) {
        m_stylusDown = false;
        m_finger = -1;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        Stylus(kMsgStylusUp, x, y);
    }
}

Letterbox SdlBackend::CurrentLetterbox() const {
    return m_presenter ? m_presenter->CurrentLetterbox() : FitView(kViewWidth, kViewHeight);
}

void SdlBackend::Stylus(uint32_t message, double windowX, double windowY) {
    double px = windowX, py = windowY;
    if (m_window && m_presenter) {
        // Window coordinates are points; the drawable may have more pixels (HiDPI).
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(m_window, &ww, &wh);
        m_presenter->OutputSize(ow, oh);
        if (ww > 0 && wh > 0) {
            px = windowX * ow / ww;
            py = windowY * oh / wh;
        }
    }
    m_queue.push_back({message, 0, DisplayPointOf(ViewPointAt(CurrentLetterbox(), px, py))});
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            m_queue.push_back({kMsgQuit, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetActive(true, m_minimised);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetActive(false, m_minimised);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetActive(m_focused, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetActive(m_focused, false);
                    Render();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NoteWindowedGeometry();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    NoteWindowedGeometry();
                    Render();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Render();
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_F12) {
                SaveScreenshot();
                break;
            }
            if (key == SDLK_F11 || (IsEnter(key) && (e.key.keysym.mod & KMOD_ALT))) {
                ToggleFullScreen();
                break;
            }
            if (key == SDLK_F10) {
                ToggleViewMode();
                break;
            }
            if (const uint32_t device = DeviceKeyOf(key)) Press(device);
            if (const uint32_t view = ViewKeyOf(key)) Press(view);
            if (IsEnter(key)) Press(kDesktopKeyFlag | kDesktopEnter);
            if (key == SDLK_TAB)
                Press(kDesktopKeyFlag |
                      ((e.key.keysym.mod & KMOD_SHIFT) ? kDesktopBackTab : kDesktopTab));
            break;
        }
        case SDL_KEYUP:
            if (const uint32_t device = DeviceKeyOf(e.key.keysym.sym)) Release(device);
            if (const uint32_t view = ViewKeyOf(e.key.keysym.sym)) Release(view);
            if (IsEnter(e.key.keysym.sym)) Release(kDesktopKeyFlag | kDesktopEnter);
            if (e.key.keysym.sym == SDLK_TAB) {
                // Shift may have been let go first.
                Release(kDesktopKeyFlag | kDesktopTab);
                Release(kDesktopKeyFlag | kDesktopBackTab);
            }
            break;
        case SDL_TEXTINPUT:
            // Only printable ASCII: the game shows no other character.
            for (const char* c = e.text.text; *c; ++c)
                if (*c >= 0x20 && *c < 0x7F)
                    m_queue.push_back({kMsgTyped, static_cast<uint32_t>(*c), 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger event counts instead
            ShowPointer(false);
            HideFocusMark();
            if (e.button.button == SDL_BUTTON_LEFT && !m_stylusDown) {
                m_stylusDown = true;
                Stylus(kMsgStylusDown, e.button.x, e.button.y);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Press(kKeyApp3);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT && m_stylusDown && m_finger < 0 &&
                !m_padStylus) {
                m_stylusDown = false;
                Stylus(kMsgStylusUp, e.button.x, e.button.y);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Release(kKeyApp3);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            ShowPointer(false);
            HideFocusMark();
            if (m_stylusDown && m_finger < 0 && !m_padStylus)
                Stylus(kMsgStylusMove, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = kViewWidth, wh = kViewHeight;
            if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
            const double x = e.tfinger.x * ww, y = e.tfinger.y * wh;
            HideFocusMark();
            if (e.type == SDL_FINGERDOWN) {
                if (m_stylusDown) break;  // one stylus: other fingers are ignored
                m_finger = e.tfinger.fingerId;
                m_stylusDown = true;
                Stylus(kMsgStylusDown, x, y);
            } else if (m_finger == e.tfinger.fingerId) {
                if (e.type == SDL_FINGERMOTION) {
                    Stylus(kMsgStylusMove, x, y);
                } else {
                    m_finger = -1;
                    m_stylusDown = false;
                    Stylus(kMsgStylusUp, x, y);
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // Each open takes a reference; a pad reported twice keeps only the first.
                const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (!m_pads.emplace(id, pad).second) SDL_GameControllerClose(pad);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m_pads.find(e.cdevice.which); it != m_pads.end()) {
                SDL_GameControllerClose(it->second);
                m_pads.erase(it);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                const bool wasTilted = m_pointer.Tilted();
                m_stickX = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? e.caxis.value : m_stickX;
                m_stickY = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? e.caxis.value : m_stickY;
                m_pointer.SetStick(m_stickX / 32767.0, m_stickY / 32767.0);
                if (m_pointer.Tilted()) {
                    if (!wasTilted) m_pointerTick = SDL_GetTicks();  // moves from now on
                    ShowPointer(true);
                    HideFocusMark();
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A is the stylus at the pointer: down on press, up on release. While the keyboard's
            // focus mark shows instead of the pointer, A is the Action key that presses it.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN && !m_padStylus && !m_padAction &&
                    m_mark.Shown() && !(m_presenter && m_presenter->PointerShown())) {
                    m_padAction = true;
                    Press(kKeyAction);
                    break;
                }
                if (e.type == SDL_CONTROLLERBUTTONUP && m_padAction) {
                    m_padAction = false;
                    Release(kKeyAction);
                    break;
                }
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    ShowPointer(true);
                    HideFocusMark();
                }
                if (e.type == SDL_CONTROLLERBUTTONDOWN && !m_stylusDown) {
                    m_stylusDown = m_padStylus = true;
                    PadStylus(kMsgStylusDown);
                } else if (e.type == SDL_CONTROLLERBUTTONUP && m_padStylus) {
                    PadStylus(kMsgStylusUp);
                }
                break;
            }
            {
                const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
                // The D-pad also moves the keyboard's focus.
                for (const uint32_t key : {DeviceKeyOf(button), ViewKeyOf(button)}) {
                    if (!key) continue;
                    if (e.type == SDL_CONTROLLERBUTTONDOWN)
                        Press(key);
                    else
                        Release(key);
                }
            }
            break;
    }
}

void SdlBackend::PadStylus(uint32_t message) {
    if (message == kMsgStylusUp) m_stylusDown = m_padStylus = false;
    m_queue.push_back({message, 0, DisplayPointOf({m_pointer.X(), m_pointer.Y()})});
}

void SdlBackend::ShowPointer(bool shown) {
    if (m_presenter) m_presenter->SetPointer(shown, m_pointer.X(), m_pointer.Y());
}

void SdlBackend::AdvancePadPointer(uint32_t elapsedMs) {
    if (!m_pointer.Advance(elapsedMs)) return;
    ShowPointer(true);
    if (m_padStylus) PadStylus(kMsgStylusMove);
}

void SdlBackend::Present(const uint16_t* pixels, int strideBytes, const Rect* rects, int count) {
    m_changed.clear();
    for (int i = 0; i < count; ++i) {
        const Rect box =
            TurnChangesIntoView(pixels, strideBytes, rects[i], m_shown.data(), m_frame.data());
        if (box.left < box.right) m_changed.push_back(box);
    }
    m_mark.Repaint(m_frame, m_changed.data(), static_cast<int>(m_changed.size()));
    if (m_presenter && !m_changed.empty())
        m_presenter->Update(m_changed.data(), static_cast<int>(m_changed.size()));
}

void SdlBackend::ShowFocusMark(const Rect& display) {
    // One or the other: the pad's A presses the focus while the pointer is away.
    if (display.left < display.right) ShowPointer(false);
    Rect changed[2];
    const int n = m_mark.Place(display, m_frame, changed);
    if (m_presenter && n > 0) m_presenter->Update(changed, n);
}

void SdlBackend::HideFocusMark() {
    if (m_mark.Shown()) ShowFocusMark({});
}

void SdlBackend::SetMuted(bool muted) {
    if (m_audioDevice) SDL_LockAudioDevice(m_audioDevice);
    m_muted = muted;
    if (m_audioDevice) SDL_UnlockAudioDevice(m_audioDevice);
    if (m_window) SDL_SetWindowTitle(m_window, muted ? "Starbreak (muted)" : "Starbreak");
}

void SdlBackend::Render() {
    if (m_presenter) m_presenter->Redraw();
}

void SdlBackend::AudioThunk(void* self, uint8_t* stream, int len) {
    auto* backend = static_cast<SdlBackend*>(self);
    backend->m_audioCallback(backend->m_audioUser, stream, static_cast<size_t>(len));
    // Mixed all the same, so that what plays goes on in silence and comes back where it is.
    if (backend->m_muted) std::memset(stream, 0x80, static_cast<size_t>(len));
}

bool SdlBackend::OpenAudio(int rate, bool stereo, AudioCallback callback, void* user) {
    if (m_options.mute || !callback || !SDL_WasInit(SDL_INIT_AUDIO)) return false;
    CloseAudio();
    m_audioCallback = callback;
    m_audioUser = user;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_U8;
    want.channels = stereo ? 2 : 1;
    // 256 frames, 11.6 ms: SDL keeps about two blocks queued ahead of the one being mixed, so a
    // sound started by a tap is heard within about 23 ms; 512 frames could make it 46 ms.
    want.samples = 256;
    want.callback = AudioThunk;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts for the hardware.
    {
        QuietStderr quiet;
        m_audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (!m_audioDevice) {
        NoSound();
        m_audioCallback = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(m_audioDevice, Active() ? 0 : 1);
    return true;
}

void SdlBackend::CloseAudio() {
    if (!m_audioDevice) return;
    SDL_CloseAudioDevice(m_audioDevice);
    m_audioDevice = 0;
    m_audioCallback = nullptr;
    m_audioUser = nullptr;
}

void SdlBackend::LockAudio() {
    if (m_audioDevice) SDL_LockAudioDevice(m_audioDevice);
}

void SdlBackend::UnlockAudio() {
    if (m_audioDevice) SDL_UnlockAudioDevice(m_audioDevice);
}

}  // namespace platform
