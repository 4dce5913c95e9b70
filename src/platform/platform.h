// The platform layer: everything the game code needs of the system under it. The game code calls
// these functions only; a backend (SDL for the real window, headless for tests and the script
// runner) supplies them. Nothing here includes a system or library header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// ---- Messages, as the handheld's window system numbered them -------------------------------
enum MessageId : uint32_t {
    kMsgQuit = 0x0012,
    kMsgKeyDown = 256,
    kMsgKeyUp = 257,
    kMsgTimer = 275,
    kMsgHotKey = 786,
    kMsgStylusMove = 512,
    kMsgStylusDown = 513,
    kMsgStylusUp = 514,
    // Desktop keys the handheld had no key for (wParam = DesktopKey). The game never sees these:
    // the application's key table turns them into what they stand for on the current screen.
    kMsgDesktopKeyDown = 0x8000,
    kMsgDesktopKeyUp = 0x8001,
    // A printable ASCII character typed on a desktop keyboard (wParam; letters as typed, not
    // upper-cased), sent besides the key messages of the same press and again when the system
    // repeats it. Like the desktop keys, it reaches the game only as what the key table makes of
    // it.
    kMsgTyped = 0x8002,
    // The window lost the focus or was minimised, after everything held was let go. Only the
    // application reads it (a running game pauses); the game never sees it.
    kMsgInactive = 0x8003,
};

enum DesktopKey : uint32_t {
    kDesktopEscape = 1,
    kDesktopPause = 2,  // P, the gamepad's Start
    kDesktopBackspace = 3,
    kDesktopEnter = 4,  // sent besides the device's Action key that Enter also is
    // Keyboard focus on the screens with buttons. The arrows (and the gamepad's D-pad) are sent
    // besides the device key they also are, by the way they point in the landscape view.
    kDesktopTab = 5,
    kDesktopBackTab = 6,  // Shift+Tab
    kDesktopViewLeft = 7,
    kDesktopViewRight = 8,
    kDesktopViewUp = 9,
    kDesktopViewDown = 10,
    kDesktopMute = 11,  // M, sent besides the typed character
};

// Device key codes carried in wParam of key and hot-key messages.
enum KeyCode : uint32_t {
    kKeyAction = 13,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyApp1 = 193,
    kKeyApp2 = 194,
    kKeyApp3 = 195,
    kKeyApp4 = 196,
};

struct Message {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;  // stylus messages: x | y << 16, display coordinates
};

inline uint32_t MakePoint(int x, int y) {
    return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF) << 16;
}

// Display memory is portrait; the player sees it a quarter turn clockwise.
constexpr int kDisplayWidth = 240;
constexpr int kDisplayHeight = 320;
constexpr int kViewWidth = 320;
constexpr int kViewHeight = 240;

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

enum class Cursor { Wait, None };

// The icon of a message box; most of the game's boxes have none, its fatal ones a stop sign.
enum class MessageIcon { None, Stop };

using AudioCallback = void (*)(void* user, uint8_t* out, size_t bytes);

// ---- Backend ------------------------------------------------------------------------------
// One backend is installed for the life of the process (or of a test). A call added here goes
// into RecordingBackend and ReplayBackend as well, or demos lose it (docs/demos.md).
class Backend {
  public:
    virtual ~Backend() = default;

    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;

    // True when another copy was found and asked to come forward.
    virtual bool ActivateRunningInstance() = 0;
    virtual bool CreateMainWindow() = 0;
    virtual void ShowFullScreen() = 0;
    virtual void CaptureButtons() = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // An empty caption leaves the box's title empty.
    virtual void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) = 0;

    // Timer messages: delivered when the period has passed and nothing else waits; at most one
    // pending at any time.
    virtual bool StartTimer(uint32_t id, uint32_t periodMs) = 0;
    // Blocks for the next message; false for the quit message.
    virtual bool GetMessage(Message& msg) = 0;
    virtual void PostQuit() = 0;

    // Copies rectangles of the 240 x 320 RGB565 back buffer to the screen.
    virtual void Present(const uint16_t* pixels, int strideBytes, const Rect* rects, int count) = 0;

    // Audio output: 8-bit unsigned PCM; the callback fills whole blocks on the audio thread.
    virtual bool OpenAudio(int rate, bool stereo, AudioCallback callback, void* user) = 0;
    virtual void CloseAudio() = 0;
    virtual void LockAudio() = 0;
    virtual void UnlockAudio() = 0;

    // The desktop's keyboard focus: a ring drawn over the landscape view around this display
    // rectangle at present time (the back buffer is not touched); an empty rectangle takes it
    // away. The mouse, a touch or the pad's pointer take it away as well.
    virtual void ShowFocusMark(const Rect& display) { (void)display; }
    virtual bool FocusMarkShown() const { return false; }
    // Silences all sound output, or brings it back (the game's volumes are not touched).
    virtual void SetMuted(bool muted) { (void)muted; }
    // While the window is inactive timer messages stop; keep lets them go on (a panel that is to
    // slide in), until called again with false.
    virtual void KeepTimerWhileInactive(bool keep) { (void)keep; }

    // Why the last CreateMainWindow failed, for the one line printed at exit; may be empty.
    virtual std::string FailureDetail() const { return {}; }
};

void SetBackend(Backend* backend);  // not owned
Backend& CurrentBackend();

inline uint32_t TickCount() {
    return CurrentBackend().TickCount();
}
inline void Sleep(uint32_t ms) {
    CurrentBackend().Sleep(ms);
}
inline void SetCursor(Cursor cursor) {
    CurrentBackend().SetCursor(cursor);
}
inline void MessageBox(std::string_view text, std::string_view caption = {},
                       MessageIcon icon = MessageIcon::None) {
    CurrentBackend().MessageBox(text, caption, icon);
}

// ---- Run-time library random generator ----------------------------------------------------
void SeedRandom(uint32_t seed);
int NextRandom();  // 0 ... 32767
constexpr int kRandMax = 32767;

// ---- Program resources --------------------------------------------------------------------
enum class ResourceType : uint32_t { Picture = 1, Wave = 2 };  // "PCT", "WAVE"

// Bytes of a resource, read in place and valid while the pack stays installed; empty when the
// pack has no such resource.
std::span<const uint8_t> FindResource(ResourceType type, uint32_t id);

}  // namespace platform
