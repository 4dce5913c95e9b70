// Runs with SDL's dummy video and audio drivers: no display is needed.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "platform/fit_scaler.h"
#include "platform/png_file.h"
#include "test_support.h"

using platform::Message;
using platform::SdlBackend;

namespace {

// Gives each test its own backend with a window open at three times the view, 960 x 720. The
// helpers build SDL events and hand them straight to HandleEvent, past SDL's queue, so a test
// controls their order exactly; Drain then collects the messages they became. A new test usually
// follows that pattern: send events, drain, compare the whole list.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a
        // backend without a window.
        ASSERT_TRUE(backend.Init(error)) << error;
        ASSERT_TRUE(backend.CreateMainWindow()) << backend.FailureDetail();
    }

    // Empties the queue as it reads, so the next call returns just what was queued in between.
    // Tests also call it for that effect alone, to drop messages they do not care about.
    std::vector<Message> Drain() {
        std::vector<Message> out;
        Message m;
        while (backend.TakeQueued(m)) out.push_back(m);
        return out;
    }
    // Fills in the key symbol but no scancode, so the mappings tested here go by symbol. repeat
    // marks the extra key-down events SDL sends while a key is held.
    void Key(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        backend.HandleEvent(e);
    }
    // x and y are window pixels, not view pixels. SDL_Event is a union, so motion and button
    // events must be filled through their own members. which names the mouse: SDL_TOUCH_MOUSEID
    // there marks a click that SDL made up from a touch.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        backend.HandleEvent(e);
    }
    // Only the kind of window event is set; its data fields stay 0, so the backend cannot take a
    // new size from them.
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        backend.HandleEvent(e);
    }

    SdlBackend backend{SdlBackend::Options{3, false, true}};
};

// Compares message, wParam and lParam in order. The lengths are compared first, which keeps the
// index valid for both lists.
bool Same(const std::vector<Message>& got, const std::vector<Message>& want) {
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i].message != want[i].message || got[i].wParam != want[i].wParam ||
            got[i].lParam != want[i].lParam)
            return false;
    return true;
}

// Writes each message as message/wParam/lParam, for example "256/38/0 ", so that a failed
// comparison shows what really arrived.
std::string Show(const std::vector<Message>& messages) {
    std::string s;
    for (const Message& m : messages)
        s += std::to_string(m.message) + "/" + std::to_string(m.wParam) + "/" +
             std::to_string(m.lParam) + " ";
    return s;
}

}  // namespace

// The view is the device's display turned on its side, so the arrows turn with it: the Right key
// sends 38, which the sleep test below knows as kKeyUp. The number keys and R go down with message
// 786 but, like the others, come up with 257.
TEST_F(SdlBackendTest, KeysMapAsThePadLiesWhenTurned) {
    using platform::kDesktopViewDown, platform::kDesktopViewLeft, platform::kDesktopViewRight,
        platform::kDesktopViewUp;
    struct Case {
        SDL_Keycode key;
        uint32_t down, code;
        uint32_t view = 0;  // the arrows also move the keyboard's focus, WASD do not
    } cases[] = {
        {SDLK_RIGHT, 256, 38, kDesktopViewRight},
        {SDLK_d, 256, 38},
        {SDLK_LEFT, 256, 40, kDesktopViewLeft},
        {SDLK_a, 256, 40},
        {SDLK_UP, 256, 37, kDesktopViewUp},
        {SDLK_w, 256, 37},
        {SDLK_DOWN, 256, 39, kDesktopViewDown},
        {SDLK_s, 256, 39},
        {SDLK_SPACE, 256, 13},
        {SDLK_1, 786, 193},
        {SDLK_2, 786, 194},
        {SDLK_3, 786, 195},
        {SDLK_r, 786, 195},
        {SDLK_4, 786, 196},
    };
    for (const Case& c : cases) {
        Key(c.key, true);
        Key(c.key, true, KMOD_NONE, true);  // a repeat adds nothing
        Key(c.key, false);
        const auto got = Drain();
        // The plain pair of press and release. For an arrow the view messages are woven in, each
        // right behind its partner: Right gives 256/38, the view key down, 257/38, the view key
        // up. A view of 0 stands for no such pair.
        std::vector<Message> want = {{c.down, c.code, 0}, {257, c.code, 0}};
        if (c.view) {
            want.insert(want.begin() + 1, {platform::kMsgDesktopKeyDown, c.view, 0});
            want.push_back({platform::kMsgDesktopKeyUp, c.view, 0});
        }
        EXPECT_TRUE(Same(got, want)) << SDL_GetKeyName(c.key) << ": " << Show(got);
    }
    // Keys the device lacks go to the application's key table as desktop keys.
    for (auto [key, code, mod] :
         {std::tuple{SDLK_ESCAPE, platform::kDesktopEscape, KMOD_NONE},
          std::tuple{SDLK_p, platform::kDesktopPause, KMOD_NONE},
          std::tuple{SDLK_BACKSPACE, platform::kDesktopBackspace, KMOD_NONE},
          std::tuple{SDLK_m, platform::kDesktopMute, KMOD_NONE},
          std::tuple{SDLK_TAB, platform::kDesktopTab, KMOD_NONE},
          std::tuple{SDLK_TAB, platform::kDesktopBackTab, KMOD_LSHIFT}}) {
        // The press carries the modifier and the release does not. For Shift+Tab the backend must
        // still release kDesktopBackTab, so it has to go by what it sent on the press; mapping the
        // release afresh would give kDesktopTab and leave the other key held.
        Key(key, true, mod);
        Key(key, false);  // Shift let go first
        const auto got = Drain();
        EXPECT_TRUE(Same(
            got, {{platform::kMsgDesktopKeyDown, code, 0}, {platform::kMsgDesktopKeyUp, code, 0}}))
            << SDL_GetKeyName(key) << ": " << Show(got);
    }
    // Keys without a mapping must queue nothing at all, not a message with an empty code.
    Key(SDLK_q, true);
    Key(SDLK_F1, true);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlBackendTest, EnterIsTheActionKeyAndADesktopKeyAndTextComesTyped) {
    using platform::kDesktopEnter, platform::kMsgDesktopKeyDown, platform::kMsgDesktopKeyUp;
    for (SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER}) {
        Key(enter, true);
        // The repeat must add neither a second 256 nor a second desktop key-down, since Enter
        // feeds both kinds of message.
        Key(enter, true, KMOD_NONE, true);
        Key(enter, false);
        const auto got = Drain();
        EXPECT_TRUE(Same(got, {{256, 13, 0},
                               {kMsgDesktopKeyDown, kDesktopEnter, 0},
                               {257, 13, 0},
                               {kMsgDesktopKeyUp, kDesktopEnter, 0}}))
            << SDL_GetKeyName(enter) << ": " << Show(got);
    }
    // The release comes without Alt, as when Alt is let go first. It must stay silent too: the
    // press sent nothing, so a 257 here would release a key the application never saw go down.
    Key(SDLK_RETURN, true, KMOD_LALT);  // fullscreen: neither
    Key(SDLK_RETURN, false);
    EXPECT_TRUE(Drain().empty());

    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The bytes C3 A9 are one accented letter in UTF-8, and both lie above the ASCII range. The
    // "!" behind them is still expected, so skipping them must not end the reading of the text.
    SDL_strlcpy(e.text.text, "jO 7\xC3\xA9!", sizeof e.text.text);  // only ASCII is sent
    backend.HandleEvent(e);
    const auto got = Drain();
    const uint32_t typed = platform::kMsgTyped;
    EXPECT_TRUE(Same(
        got, {{typed, 'j', 0}, {typed, 'O', 0}, {typed, ' ', 0}, {typed, '7', 0}, {typed, '!', 0}}))
        << Show(got);
}

TEST_F(SdlBackendTest, GamepadButtonsMapLikeTheKeys) {
    struct Case {
        SDL_GameControllerButton button;
        uint32_t down, code;
        uint32_t view = 0;  // the D-pad also moves the keyboard's focus
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 256, 38, platform::kDesktopViewRight},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 256, 40, platform::kDesktopViewLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 256, 37, platform::kDesktopViewUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 256, 39, platform::kDesktopViewDown},
        {SDL_CONTROLLER_BUTTON_X, 786, 193},
        {SDL_CONTROLLER_BUTTON_Y, 786, 194},
        {SDL_CONTROLLER_BUTTON_B, 786, 195},
        {SDL_CONTROLLER_BUTTON_BACK, 786, 196},
        {SDL_CONTROLLER_BUTTON_START, platform::kMsgDesktopKeyDown, platform::kDesktopPause},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(c.button);
        backend.HandleEvent(e);
        e.type = SDL_CONTROLLERBUTTONUP;
        backend.HandleEvent(e);
        const auto got = Drain();
        // A release has to match its press: Start went down as a desktop key and comes up as one,
        // while the 256 and 786 codes share kMsgKeyUp.
        const uint32_t up = c.down == platform::kMsgDesktopKeyDown ? platform::kMsgDesktopKeyUp
                                                                   : platform::kMsgKeyUp;
        std::vector<Message> want = {{c.down, c.code, 0}, {up, c.code, 0}};
        if (c.view) {
            want.insert(want.begin() + 1, {platform::kMsgDesktopKeyDown, c.view, 0});
            want.push_back({platform::kMsgDesktopKeyUp, c.view, 0});
        }
        EXPECT_TRUE(Same(got, want))
            << SDL_GameControllerGetStringForButton(c.button) << ": " << Show(got);
    }
}

// SDL may report a pad as added twice (at start-up and again on hot-plug); each report opens it.
// The backend keeps one reference, so removing the pad closes it.
TEST_F(SdlBackendTest, APadAddedTwiceIsClosedWhenRemoved) {
    // A virtual pad lets the test open a real SDL controller without hardware. Its axis and button
    // counts cover the full controller layout.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // SDL uses two numbers for one pad: the added event carries the device index, the removed
    // event the instance id. The id is read here while the index still refers to this pad.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = index;
    backend.HandleEvent(e);
    // SDL counts how often a controller is opened. Two opens and a single close would leave the
    // count at 1, and the lookup by instance id after the removal would still find the pad.
    backend.HandleEvent(e);
    ASSERT_NE(SDL_GameControllerFromInstanceID(id), nullptr);
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = id;
    backend.HandleEvent(e);
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr);  // no reference left open
    SDL_JoystickDetachVirtual(index);
}

TEST_F(SdlBackendTest, TwoSourcesOfOneKeyGoDownOnceAndUpWithTheLast) {
    // D and Right both stand for code 38. D sends the 256; Right finds the code already held and
    // adds only its view messages, on press and on release. The 257 waits for D, the last holder.
    // Without such tracking, letting Right go would stop a movement the player still holds with D.
    Key(SDLK_d, true);
    Key(SDLK_RIGHT, true);
    Key(SDLK_RIGHT, false);
    EXPECT_TRUE(Same(Drain(), {{256, 38, 0},
                               {platform::kMsgDesktopKeyDown, platform::kDesktopViewRight, 0},
                               {platform::kMsgDesktopKeyUp, platform::kDesktopViewRight, 0}}));
    Key(SDLK_d, false);
    EXPECT_TRUE(Same(Drain(), {{257, 38, 0}}));
    // The same rule across devices: the right mouse button and R share code 195. The button goes
    // down first and up first, so the one 257 comes from R.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    Key(SDLK_r, true);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT);
    Key(SDLK_r, false);
    EXPECT_TRUE(Same(Drain(), {{786, 195, 0}, {257, 195, 0}}));
}

TEST_F(SdlBackendTest, FullScreenAndViewKeysToggleWithoutReachingTheGame) {
    EXPECT_FALSE(backend.IsFullScreen());
    // The switch happens on the press; the release must neither toggle back nor leave a message.
    // Alt+Enter then undoes what F11 did, so both keys work on one state.
    Key(SDLK_F11, true);
    EXPECT_TRUE(backend.IsFullScreen());
    Key(SDLK_F11, false);
    Key(SDLK_RETURN, true, KMOD_LALT);
    Key(SDLK_RETURN, false, KMOD_LALT);
    EXPECT_FALSE(backend.IsFullScreen());
    // F10: the view mode, back and forth.
    EXPECT_EQ(backend.CurrentViewMode(), platform::ViewMode::Integer);
    // Each press flips between the two modes, and a second press returns to Integer. The empty
    // queue at the end covers presses and releases of all the keys in this test.
    Key(SDLK_F10, true);
    Key(SDLK_F10, false);
    EXPECT_EQ(backend.CurrentViewMode(), platform::ViewMode::Fit);
    Key(SDLK_F10, true);
    EXPECT_EQ(backend.CurrentViewMode(), platform::ViewMode::Integer);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlBackendTest, MouseIsTheStylusInDisplayCoordinates) {
    const platform::Letterbox box = backend.CurrentLetterbox();
    ASSERT_EQ(box.scale, 3);         // 960 x 720, no bars
    Mouse(SDL_MOUSEMOTION, 10, 10);  // not pressed: no message
    // Window (0, 0) is view (0, 0), which is display (0, 319): a view point (x, y) lies at display
    // (y, 319 - x). The opposite corner (959, 719) divides by 3 to view (319, 239), hence display
    // (239, 0).
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    Mouse(SDL_MOUSEMOTION, 959, 719);
    // Window (301, 152) is not the corner of its 3 x 3 block, so the division has to round down:
    // view (100, 50), display (50, 219).
    Mouse(SDL_MOUSEBUTTONUP, 3 * 100 + 1, 3 * 50 + 2);
    const auto got = Drain();
    EXPECT_TRUE(Same(got, {{513, 0, platform::MakePoint(0, 319)},
                           {512, 0, platform::MakePoint(239, 0)},
                           {514, 0, platform::MakePoint(50, 219)}}))
        << Show(got);
}

TEST_F(SdlBackendTest, ATouchCountsOnceThoughSdlAlsoSendsAMouseClick) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 4;
    // Finger positions are fractions of the window, so 0.5 by 0.5 is pixel (480, 360), view (160,
    // 120) and display (120, 159).
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    backend.HandleEvent(finger);
    // SDL's made-up click lands at the same place as the finger. Only its mouse id tells it apart
    // from a real one, and counting it would put the stylus down twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 480, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    SDL_Event second = finger;
    second.tfinger.fingerId = 5;  // a second finger is not a second stylus
    backend.HandleEvent(second);
    // The first finger lifts while the second is still down, and that ends the stroke: the stylus
    // belongs to the finger that put it down.
    finger.type = SDL_FINGERUP;
    backend.HandleEvent(finger);
    Mouse(SDL_MOUSEBUTTONUP, 480, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    const auto got = Drain();
    EXPECT_TRUE(Same(
        got, {{513, 0, platform::MakePoint(120, 159)}, {514, 0, platform::MakePoint(120, 159)}}))
        << Show(got);
}

TEST_F(SdlBackendTest, LosingFocusReleasesWhatIsHeldAndStopsTheTimer) {
    // A timer with id 15000, due every 10 ms, so any wait for it below is short.
    ASSERT_TRUE(backend.StartTimer(15000, 10));
    Key(SDLK_UP, true);
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 30);
    // Drops the messages of the two presses, so that the next list holds only what losing the
    // focus causes.
    Drain();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    const auto released = Drain();
    // Let go, and then the application told.
    ASSERT_EQ(released.size(), 4u) << Show(released);
    // The held Up key is released as both of its messages, 257/37 and the view key, then the
    // stylus as 514. kMsgInactive comes last, so the application sees no key or stylus still held
    // when it learns that it is inactive.
    EXPECT_EQ(released[0].message, 257u);
    EXPECT_EQ(released[0].wParam, 37u);
    EXPECT_EQ(released[1].message, platform::kMsgDesktopKeyUp);
    EXPECT_EQ(released[2].message, 514u);
    EXPECT_EQ(released[3].message, platform::kMsgInactive);

    // Paused: nothing but the quit arrives, however long we wait.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const uint32_t start = SDL_GetTicks();
    backend.HandleEvent(quit);
    Message m;
    // GetMessage returns false for the quit but still fills in m, so a caller can tell which
    // message ended its loop.
    EXPECT_FALSE(backend.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgQuit);

    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Getting the focus back queues no message of its own in this state: the next thing read is
    // the timer, with its id in wParam.
    ASSERT_TRUE(backend.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgTimer);
    EXPECT_EQ(m.wParam, 15000u);
    // A generous bound. It does not measure the 10 ms interval but catches a pause or a wait that
    // does not end when the focus returns.
    EXPECT_LT(SDL_GetTicks() - start, 1000u);

    // Kept going for a panel that is to slide in, the timer speaks while inactive.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    // The timer is stopped by the focus loss just above; this call lets it go on although the
    // window stays inactive. Without it the GetMessage that follows would have nothing to return.
    backend.KeepTimerWhileInactive(true);
    ASSERT_TRUE(backend.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgTimer);
    backend.KeepTimerWhileInactive(false);
}

TEST(ViewMapping, LetterboxAndPointerMapping) {
    // An output size and a pointer position, then the expected scale, the box's corner and the
    // view point. For 1000 x 720 the largest whole scale is 3, the picture is 960 wide and (1000 -
    // 960) / 2 leaves bars of 20. Pointer x = 999 gives (999 - 20) / 3 = 326, clamped to 319. At
    // 959.9 the quotient is just under 320 and rounds down to 319.
    struct Case {
        int outW, outH;
        double px, py;
        int scale, boxX, boxY, viewX, viewY;
    } cases[] = {
        {960, 720, 0, 0, 3, 0, 0, 0, 0},
        {960, 720, 959.9, 719.9, 3, 0, 0, 319, 239},
        {1000, 720, 20, 30, 3, 20, 0, 0, 10},  // bars left and right
        {1000, 720, 5, 30, 3, 20, 0, 0, 10},   // in the bar: clamped
        {1000, 720, 999, 30, 3, 20, 0, 319, 10},
        {640, 1000, 100, 0, 2, 0, 260, 50, 0},       // bars above and below, clamped to the top
        {100, 100, 50, 50, 1, -110, -70, 160, 120},  // smaller than the view: still 1x
    };
    // In the last row not even scale 1 fits, so the box starts outside the window: (100 - 320) / 2
    // = -110 and (100 - 240) / 2 = -70. Pointer (50, 50) then falls on view (160, 120), the
    // middle.
    for (const Case& c : cases) {
        const platform::Letterbox box = platform::FitView(c.outW, c.outH);
        EXPECT_EQ(box.scale, c.scale) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.x, c.boxX) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.y, c.boxY) << c.outW << "x" << c.outH;
        const platform::ViewPoint v = platform::ViewPointAt(box, c.px, c.py);
        EXPECT_EQ(v.x, c.viewX) << c.px << "," << c.py;
        EXPECT_EQ(v.y, c.viewY) << c.px << "," << c.py;
    }
    EXPECT_EQ(platform::DisplayPointOf({319, 239}), platform::MakePoint(239, 0));
}

// Reads one pixel of what the window shows, by the path the backend presents through.
uint32_t WindowPixel(const SdlBackend& backend, int x, int y) {
    // Expects the backend's window to have SDL id 1, which holds while it is the first window made
    // since SDL's video was started. A helper window opened earlier would be read instead.
    SDL_Window* window = SDL_GetWindowFromID(1);
    uint32_t argb = 0;
    if (backend.Presenter()->CurrentPath() == platform::WindowPresenter::Path::Renderer) {
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(SDL_GetRenderer(window), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        // Drops the alpha byte, so that both paths return plain 0xRRGGBB.
        return argb & 0xFFFFFF;
    }
    SDL_Surface* s = SDL_GetWindowSurface(window);
    // Copies four bytes, so the window surface must have 32 bits per pixel. The pitch is in bytes
    // and may be more than the width times 4. The surface's own format then decides which bits are
    // which channel.
    std::memcpy(&argb, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(argb, s->format, &r, &g, &b);
    return static_cast<uint32_t>(r) << 16 | g << 8 | b;
}

TEST(SdlPresent, BothPathsShowTheBackBufferTurnedScaledAndLetterboxed) {
    using Present = SdlBackend::Options::Present;
    for (Present present : {Present::Surface, Present::Renderer}) {
        SCOPED_TRACE(present == Present::Surface ? "surface" : "renderer");
        SdlBackend backend{{3, false, true, present}};
        std::string error;
        ASSERT_TRUE(backend.Init(error)) << error;
        ASSERT_TRUE(backend.CreateMainWindow()) << backend.FailureDetail();
        // Makes sure that the requested path is the one in use; after a silent switch to the other
        // path the loop would test the same code twice.
        EXPECT_EQ(backend.Presenter()->CurrentPath() == platform::WindowPresenter::Path::Surface,
                  present == Present::Surface);
        // The background is pure blue in RGB565, which reads back as 0x0000FF, so a wrongly placed
        // or mixed pixel stands out.
        std::vector<uint16_t> pixels(platform::kDisplayWidth * platform::kDisplayHeight, 0x001F);
        // Display (0, 0) is view (319, 0), the window block from 957 to 959 across and 0 to 2
        // down. Two of its corners are read below, and 956 just beside it must still be blue. The
        // other corner pixel fills the block from 0 to 2 across and 717 to 719 down.
        pixels[0] = 0xFFFF;                                    // display (0, 0): top right
        pixels[platform::kDisplayWidth * 319 + 239] = 0xF800;  // display (239, 319): bottom left
        const platform::Rect all{0, 0, platform::kDisplayWidth, platform::kDisplayHeight};
        // The stride is in bytes: 240 pixels of two bytes. The last argument is the number of
        // rectangles.
        backend.Present(pixels.data(), platform::kDisplayWidth * 2, &all, 1);
        // What Present drew is there at once: no vsync wait, nothing left for later.
        EXPECT_EQ(WindowPixel(backend, 957, 0), 0xFFFFFFu);
        EXPECT_EQ(WindowPixel(backend, 959, 2), 0xFFFFFFu);
        EXPECT_EQ(WindowPixel(backend, 956, 0), 0x0000FFu);
        EXPECT_EQ(WindowPixel(backend, 0, 717), 0xFF0000u);
        EXPECT_EQ(WindowPixel(backend, 2, 719), 0xFF0000u);
        EXPECT_EQ(WindowPixel(backend, 480, 360), 0x0000FFu);

        // A dirty rectangle changes only its own pixels.
        pixels[platform::kDisplayWidth * 100 + 50] = 0x07E0;  // display (50, 100): view (219, 50)
        // Rectangles exclude their right and bottom edges, so this one covers the single pixel
        // (50, 100).
        const platform::Rect one{50, 100, 51, 101};
        backend.Present(pixels.data(), platform::kDisplayWidth * 2, &one, 1);
        EXPECT_EQ(WindowPixel(backend, 219 * 3 + 1, 50 * 3 + 1), 0x00FF00u);
        EXPECT_EQ(WindowPixel(backend, 957, 0), 0xFFFFFFu);

        // A wider window: the same view, centred, with black bars.
        SDL_SetWindowSize(SDL_GetWindowFromID(1), 1000, 720);
        // No code here pumps SDL's queue, so the resize is reported by hand. The event carries no
        // size; the backend has to ask the window.
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        backend.HandleEvent(resized);
        EXPECT_EQ(backend.CurrentLetterbox().x, 20);
        // There is no Present call after the resize, so the backend must have redrawn the last
        // frame itself, bars included, while handling the event.
        EXPECT_EQ(WindowPixel(backend, 5, 360), 0x000000u);
        EXPECT_EQ(WindowPixel(backend, 995, 360), 0x000000u);
        EXPECT_EQ(WindowPixel(backend, 20, 719), 0xFF0000u);
        // The box now starts at 20, so the white block that ended at 959 ends at 979.
        EXPECT_EQ(WindowPixel(backend, 979, 0), 0xFFFFFFu);
    }
}

// What the window shows, whole, as 0xRRGGBB.
std::vector<uint32_t> WindowPixels(const SdlBackend& backend, int w, int h) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (backend.Presenter()->CurrentPath() == platform::WindowPresenter::Path::Renderer) {
        // A null rectangle makes SDL read the whole area in one call, so w and h have to be the
        // window's real size or the buffer would not fit.
        SDL_RenderReadPixels(SDL_GetRenderer(window), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                             w * 4);
        for (uint32_t& p : out) p &= 0xFFFFFF;
        return out;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * w + x] = WindowPixel(backend, x, y);
    return out;
}

// Fit mode in a 1400 x 700 window: the view at 933 x 700, centred between black bars, every
// output pixel the fit scaler's by either path, and a few changed pixels sent as small
// rectangles leave the window as a whole redraw of the same frame would, seams included.
TEST(SdlPresent, FitModeShowsTheSharpScaledViewAndKeepsItsSeamsOnEveryUpdate) {
    using Present = SdlBackend::Options::Present;
    using platform::kDisplayHeight;
    using platform::kDisplayWidth;
    // The height limits the scale: 700 / 240 is about 2.917, and 320 times that is 933.3, cut to
    // 933. The left bar is (1400 - 933) / 2 = 233 wide, and the right one starts at 233 + 933 =
    // 1166.
    constexpr int kW = 1400, kH = 700;
    auto resize = [](SdlBackend& backend) {
        SDL_SetWindowSize(SDL_GetWindowFromID(1), kW, kH);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        backend.HandleEvent(resized);
    };
    for (Present present : {Present::Surface, Present::Renderer}) {
        SCOPED_TRACE(present == Present::Surface ? "surface" : "renderer");
        std::vector<uint16_t> pixels(kDisplayWidth * kDisplayHeight);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint16_t>((i * 2654435761u) >> 7);  // no two neighbours alike
        const platform::Rect all{0, 0, kDisplayWidth, kDisplayHeight};
        // Declared outside the block so that it outlives the first backend. That backend has to be
        // gone before the second is made, because the readers look for window id 1.
        std::vector<uint32_t> updated;
        {
            SdlBackend backend{
                {.scale = 3, .mute = true, .present = present, .view = platform::ViewMode::Fit}};
            std::string error;
            ASSERT_TRUE(backend.Init(error)) << error;
            ASSERT_TRUE(backend.CreateMainWindow()) << backend.FailureDetail();
            resize(backend);
            const platform::Letterbox box = backend.CurrentLetterbox();
            EXPECT_EQ(box.x, 233);
            EXPECT_EQ(box.width, 933);
            EXPECT_EQ(box.height, 700);
            backend.Present(pixels.data(), kDisplayWidth * 2, &all, 1);
            const std::vector<uint32_t> first = WindowPixels(backend, kW, kH);
            platform::FitScaler scaler;
            // The same scaler the backend should be using, set to the same sizes. It tells the
            // test which view pixels each output column and row is made from.
            scaler.Configure(platform::kViewWidth, platform::kViewHeight, 933, 700);
            // View (x, y) is display (y, 319 - x). Compared as RGB565: SDL's renderer widens
            // the texture's channels with rounding, not by repeating their top bits.
            auto viewPixel = [&](int vx, int vy) {
                return pixels[static_cast<size_t>(kDisplayHeight - 1 - vx) * kDisplayWidth + vy];
            };
            auto rgb565 = [](uint32_t c) {
                return platform::TruncateToRgb565(static_cast<uint8_t>(c >> 16),
                                                  static_cast<uint8_t>(c >> 8),
                                                  static_cast<uint8_t>(c));
            };
            int pure = 0, wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < 933; ++x) {
                    const platform::FitScaler::Tap &cx = scaler.Column(x), &cy = scaler.Row(y);
                    // A tap with next set mixes two neighbouring view pixels. Such seam pixels
                    // have no single source to compare with, so they are left to the comparison of
                    // whole windows at the end.
                    if (cx.next || cy.next) continue;
                    ++pure;
                    wrong += rgb565(first[static_cast<size_t>(y) * kW + 233 + x]) !=
                             viewPixel(cx.from, cy.from);
                }
            // Keeps the zero count of wrong pixels from passing because nothing was compared. If
            // each of the 319 column seams and 239 row seams blends one output line, 614 x 461
            // pixels stay pure, about 43% of the view, so 40% is a close floor.
            EXPECT_GT(pure, 933 * kH * 4 / 10);
            EXPECT_EQ(wrong, 0);
            // The last column of the left bar; the next line reads the first column of the right
            // bar. A box one pixel off would put picture here.
            EXPECT_EQ(first[350 * kW + 232], 0u);
            EXPECT_EQ(first[350 * kW + 1166], 0u);
            // A few pixels changed, each presented on its own: at the view's corners and inside.
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{239, 319}, std::pair{100, 150},
                                       std::pair{101, 150}, std::pair{100, 151}}) {
                // Flipping all 16 bits changes every channel. Three of the pixels touch one
                // another, so their shared seams are updated more than once. An update that
                // redraws only the blocks of the changed pixel, and not the blended edge it shares
                // with its neighbours, leaves the old colour there.
                pixels[static_cast<size_t>(y) * kDisplayWidth + x] ^= 0xFFFF;
                const platform::Rect one{x, y, x + 1, y + 1};
                backend.Present(pixels.data(), kDisplayWidth * 2, &one, 1);
            }
            updated = WindowPixels(backend, kW, kH);
        }
        // The reference: a new backend that draws the final frame in a single full Present.
        SdlBackend fresh{
            {.scale = 3, .mute = true, .present = present, .view = platform::ViewMode::Fit}};
        std::string error;
        ASSERT_TRUE(fresh.Init(error)) << error;
        ASSERT_TRUE(fresh.CreateMainWindow()) << fresh.FailureDetail();
        resize(fresh);
        fresh.Present(pixels.data(), kDisplayWidth * 2, &all, 1);
        // Compares the whole window, bars and blended seams included, so one stale pixel from the
        // small updates is enough to fail.
        EXPECT_TRUE(WindowPixels(fresh, kW, kH) == updated);
    }
}

TEST_F(SdlBackendTest, F12SavesTheViewInThePicturesFolder) {
    const std::filesystem::path dir = TestTempRoot() / "pictures";
    // Points the save at the test's own folder; it has to be set before F12 is pressed, or the
    // files could land in the real pictures folder.
    setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    std::vector<uint16_t> pixels(platform::kDisplayWidth * platform::kDisplayHeight, 0xF800);
    const platform::Rect all{0, 0, platform::kDisplayWidth, platform::kDisplayHeight};
    backend.Present(pixels.data(), platform::kDisplayWidth * 2, &all, 1);
    // Each save is reported on stderr. Capturing it lets the test count the lines and find both
    // file paths in them.
    testing::internal::CaptureStderr();
    Key(SDLK_F12, true);
    // Not marked as a repeat, so it counts as a press of its own even though no release came
    // between.
    Key(SDLK_F12, true);  // a second one in the same second gets its own name
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_TRUE(Drain().empty());  // the game never sees F12
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry);
    ASSERT_EQ(files.size(), 2u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    for (const auto& file : files) {
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_EQ(file.extension(), ".png");
        // rfind with position 0 can only match at the start, so this is a prefix test. The "20"
        // begins the year.
        EXPECT_EQ(file.filename().string().rfind("starbreak-20", 0), 0u) << file;
        std::ifstream png(file, std::ios::binary);
        char magic[4] = {};
        png.read(magic, 4);
        // A PNG file opens with one non-text byte and then the letters PNG, hence the step over
        // the first byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    }
}

// The game blocks its loop in Sleep (the closing picture holds it 5.6 s): the window must go on
// answering, and what arrives meanwhile is kept, once each and in order, quit included.
TEST_F(SdlBackendTest, SleepKeepsTakingEventsAndLosesNoneOfThem) {
    // At 10 ms the timer falls due several times during the 60 ms sleep, which is what the single
    // timer message at the end is measured against.
    ASSERT_TRUE(backend.StartTimer(15000, 10));
    Drain();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_d;
    // These events go through SDL's own queue, unlike the other tests' events, because the point
    // is that Sleep fetches them. SDL copies the event, so e can be changed and pushed again.
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const uint32_t start = SDL_GetTicks();
    backend.Sleep(60);
    // Events arriving during the sleep must not cut it short.
    EXPECT_GE(SDL_GetTicks() - start, 60u);
    // Taken from SDL during the sleep, not left for the next read.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    Message m;
    ASSERT_TRUE(backend.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgKeyDown);
    // D is code 38, kKeyUp on the turned pad. The key messages and the quit come out in the order
    // they were pushed, ahead of the timer that fell due meanwhile.
    EXPECT_EQ(m.wParam, platform::kKeyUp);
    ASSERT_TRUE(backend.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgKeyUp);
    // The quit is reported once; the next call returns true again, so it does not block what is
    // still waiting behind it.
    EXPECT_FALSE(backend.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgQuit);
    // The timer missed its turns while the loop slept; it owes one message, not a backlog.
    ASSERT_TRUE(backend.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgTimer);
    EXPECT_TRUE(Drain().empty());
}

TEST(ViewMapping, OnlyChangedPixelsAreSentOn) {
    std::vector<uint16_t> frame(platform::kViewWidth * platform::kViewHeight, 0);
    // What was last sent on, in display layout, while frame holds the turned picture in view
    // layout. The function compares new pixels with shown, so the same two buffers must be passed
    // on every call.
    std::vector<uint16_t> shown(platform::kDisplayWidth * platform::kDisplayHeight, 0);
    std::vector<uint16_t> pixels(platform::kDisplayWidth * platform::kDisplayHeight, 7);
    const platform::Rect all{0, 0, platform::kDisplayWidth, platform::kDisplayHeight};
    const int stride = platform::kDisplayWidth * 2;
    // Returns the changed area in view coordinates with right and bottom excluded. All pixels
    // differ from the zeros in shown, so the first call reports the full 320 x 240.
    platform::Rect r =
        platform::TurnChangesIntoView(pixels.data(), stride, all, shown.data(), frame.data());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 240);
    r = platform::TurnChangesIntoView(pixels.data(), stride, all, shown.data(), frame.data());
    EXPECT_GE(r.left, r.right);                     // the same picture again: nothing to send
    pixels[platform::kDisplayWidth * 10 + 20] = 1;  // display (20, 10): view (309, 20)
    pixels[platform::kDisplayWidth * 12 + 25] = 1;  // display (25, 12): view (307, 25)
    r = platform::TurnChangesIntoView(pixels.data(), stride, all, shown.data(), frame.data());
    // One box around both changes: columns 307 to 309 and rows 20 to 25. It covers 18 pixels
    // although only two changed.
    EXPECT_EQ(r.left, 307);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 310);
    EXPECT_EQ(r.bottom, 26);
    EXPECT_EQ(frame[25 * platform::kViewWidth + 307], 1);
}

namespace {

// which is the axis for a motion event and the button otherwise; value matters for an axis alone.
void PadEvent(SdlBackend& backend, Uint32 type, Uint8 which, Sint16 value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.axis = which;
        e.caxis.value = value;
    } else {
        e.cbutton.button = which;
    }
    backend.HandleEvent(e);
}

}  // namespace

TEST_F(SdlBackendTest, PadPointerAimsAndAPressesTheStylusThere) {
    // Held by reference, so the later reads of X and Y follow the pointer as it moves.
    const auto& pointer = backend.Pointer();
    EXPECT_FALSE(backend.Presenter()->PointerShown());  // until the pad is used
    EXPECT_EQ(pointer.X(), 160);
    EXPECT_EQ(pointer.Y(), 120);
    // A slight lean inside the dead zone: nothing moves.
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // 3000 is about 9% of full tilt. Even half a second of it must add up to nothing, or a worn
    // stick would make the pointer drift.
    backend.AdvancePadPointer(500);
    EXPECT_EQ(pointer.X(), 160);
    // Full tilt crosses the whole view within half a second, corner to corner.
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    // Fifty steps of 10 ms stand for the half second without any real waiting. The pointer needs
    // to travel only 160 and 120 pixels here and stops at the edges.
    for (int i = 0; i < 50; ++i) backend.AdvancePadPointer(10);
    EXPECT_EQ(pointer.X(), 0);
    EXPECT_EQ(pointer.Y(), 0);
    EXPECT_TRUE(backend.Presenter()->PointerShown());
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, 0);
    // From 0 to 319 in 500 ms takes a full-tilt speed of about 640 pixels a second, the figure
    // behind the bounds below.
    for (int i = 0; i < 50; ++i) backend.AdvancePadPointer(10);
    EXPECT_EQ(pointer.X(), 319);
    // Half tilt is much slower than half the speed: fine aim.
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -16384);
    backend.AdvancePadPointer(100);
    // Full tilt covers 64 pixels in 100 ms, so a straight response at half tilt would cover 32.
    // The pointer must move less than that, yet more than 5.
    EXPECT_GT(pointer.X(), 319 - 64 / 2);
    EXPECT_LT(pointer.X(), 319 - 5);
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Drain();

    // A: the stylus down where the pointer is, moving with it while held, up on release.
    const int x = pointer.X();
    PadEvent(backend, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    // Moves the pointer down while A is held, which must come out as one 512 at the new place.
    backend.AdvancePadPointer(50);
    const int y = pointer.Y();
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, 0);
    // The mouse cannot lift or drag a stylus the pad holds.
    Mouse(SDL_MOUSEMOTION, 10, 10);
    // The mouse's button-up must be ignored here, or the 514 would arrive early and at the mouse's
    // position instead of the pointer's.
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    PadEvent(backend, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    const auto got = Drain();
    EXPECT_GT(y, 0);
    EXPECT_TRUE(Same(got, {{513, 0, platform::DisplayPointOf({x, 0})},
                           {512, 0, platform::DisplayPointOf({x, y})},
                           {514, 0, platform::DisplayPointOf({x, y})}}))
        << Show(got);
    // The mouse moving hid the pointer.
    EXPECT_FALSE(backend.Presenter()->PointerShown());
}

TEST_F(SdlBackendTest, PadPointerIsDrawnOverTheViewNeverIntoIt) {
    std::vector<uint16_t> pixels(platform::kDisplayWidth * platform::kDisplayHeight, 0x001F);
    const platform::Rect all{0, 0, platform::kDisplayWidth, platform::kDisplayHeight};
    backend.Present(pixels.data(), platform::kDisplayWidth * 2, &all, 1);
    const int cx = 160 * 3 + 1, cy = 120 * 3 + 1;  // the pointer's middle, scaled
    EXPECT_EQ(WindowPixel(backend, cx, cy), 0x0000FFu);
    // Pressing A is enough to bring up the pointer, and the window shows it at once, without the
    // game presenting again.
    PadEvent(backend, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    PadEvent(backend, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(WindowPixel(backend, cx, cy), 0xFFFFFFu);
    // The game presenting under it keeps it on top.
    backend.Present(pixels.data(), platform::kDisplayWidth * 2, &all, 1);
    EXPECT_EQ(WindowPixel(backend, cx, cy), 0xFFFFFFu);
    // A screenshot is the game's view alone.
    const std::filesystem::path dir = TestTempRoot() / "pointer-shot";
    setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    testing::internal::CaptureStderr();
    Key(SDLK_F12, true);
    // The saved file's report is captured and dropped; only the picture matters in this test.
    testing::internal::GetCapturedStderr();
    unsetenv("XDG_PICTURES_DIR");
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        platform::RgbImage image;
        std::string error;
        ASSERT_TRUE(platform::ReadPng(entry.path(), image, error)) << error;
        // Three bytes per pixel, row 120 and column 160: the very spot that is white in the
        // window. In the file it must be the game's blue.
        const uint8_t* p = &image.rgb[(120 * 320 + 160) * 3];
        EXPECT_EQ(p[0] << 16 | p[1] << 8 | p[2], 0x0000FF);
        ++shots;
    }
    // Without this count, a save that wrote no file would skip the loop and pass.
    EXPECT_EQ(shots, 1);
    Mouse(SDL_MOUSEMOTION, 5, 5);
    // Hiding the pointer must also bring back the view beneath it, again without a new Present.
    EXPECT_EQ(WindowPixel(backend, cx, cy), 0x0000FFu);
}

TEST_F(SdlBackendTest, FocusMarkShowsOverTheViewUntilTheMouseMovesAndMuteSaysSo) {
    std::vector<uint16_t> pixels(platform::kDisplayWidth * platform::kDisplayHeight, 0x001F);
    const platform::Rect all{0, 0, platform::kDisplayWidth, platform::kDisplayHeight};
    backend.Present(pixels.data(), platform::kDisplayWidth * 2, &all, 1);
    // Display 100 ... 129 across, 40 ... 59 down: its ring's hot line is view column 259.
    backend.ShowFocusMark({100, 40, 130, 60});
    EXPECT_TRUE(backend.FocusMarkShown());
    // Display rows 40 to 59 turn into view columns 319 - 59 = 260 to 279, so column 259 lies just
    // outside the marked area. Display columns 100 to 129 become view rows, and 110 is among them.
    const int x = 259 * 3 + 1, y = 110 * 3 + 1;
    // Widening repeats the top bits: green F0 is kept as 60, which gives 240 + 3 = F3, and blue C0
    // as 24, which gives 192 + 6 = C6.
    EXPECT_EQ(WindowPixel(backend, x, y), 0xFFF3C6u);  // #FFF0C0 in RGB565, widened
    backend.Present(pixels.data(), platform::kDisplayWidth * 2, &all, 1);
    EXPECT_EQ(WindowPixel(backend, x, y), 0xFFF3C6u);
    Mouse(SDL_MOUSEMOTION, 5, 5);
    EXPECT_FALSE(backend.FocusMarkShown());
    EXPECT_EQ(WindowPixel(backend, x, y), 0x0000FFu);

    // The pad: the ring takes the pointer away, A then is the Action key that presses the
    // focus, and the D-pad leaves the pointer alone; once the stick moves, A is the stylus at
    // the pointer again.
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The stick is let go at once. A single tilt event is enough to show the pointer, with no time
    // passing.
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_TRUE(backend.Presenter()->PointerShown());
    backend.ShowFocusMark({100, 40, 130, 60});
    EXPECT_FALSE(backend.Presenter()->PointerShown());
    PadEvent(backend, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    PadEvent(backend, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // Drops the D-pad's own messages, so that the next list holds A's alone.
    Drain();
    PadEvent(backend, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    PadEvent(backend, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    auto got = Drain();
    // A sends the same 256/13 pair as the space bar and no stylus message, because the focus mark
    // is what the player is using.
    EXPECT_TRUE(Same(got, {{256, 13, 0}, {257, 13, 0}})) << Show(got);
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PadEvent(backend, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_FALSE(backend.FocusMarkShown());
    PadEvent(backend, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    PadEvent(backend, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    got = Drain();
    // ASSERT, since the next line reads the first element.
    ASSERT_EQ(got.size(), 2u) << Show(got);
    EXPECT_EQ(got[0].message, 513u);

    SDL_Window* window = SDL_GetWindowFromID(1);
    // The window title is where the muted state is visible, and switching it off has to restore
    // the plain title.
    backend.SetMuted(true);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Starbreak (muted)");
    backend.SetMuted(false);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Starbreak");
}
