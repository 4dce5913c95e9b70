// The whole program with nothing but a gamepad: SDL's virtual joystick drives the real SDL
// backend (dummy video) in real time from the title, through the main menu into a game, fires a
// shot with the pad's pointer and pauses with Start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/application.h"
#include "platform/resource_pack.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/statdump.h"

namespace {

using namespace std::chrono_literals;

// The statdump value of name, or -1.
int Stat(const std::string& dump, const std::string& name) {
    const size_t at = dump.find("\n" + name + " ");
    const size_t start =
        at == std::string::npos ? (dump.rfind(name + " ", 0) == 0 ? 0 : at) : at + 1;
    if (start == std::string::npos) return -1;
    return std::atoi(dump.c_str() + start + name.size() + 1);
}

class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Starbreak test pad";
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        if (m_index >= 0) m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualPad() {
        if (m_joystick) SDL_JoystickClose(m_joystick);
        if (m_index >= 0) SDL_JoystickDetachVirtual(m_index);
    }
    bool Ready() const { return m_joystick != nullptr; }
    void Stick(double x, double y) {
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(x * 32767));
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTY,
                                   static_cast<Sint16>(y * 32767));
    }
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(m_joystick, button, 1);
        std::this_thread::sleep_for(80ms);
        SDL_JoystickSetVirtualButton(m_joystick, button, 0);
        std::this_thread::sleep_for(80ms);
    }
    // Leans the stick for a while, then lets it go.
    void Lean(double x, double y, std::chrono::milliseconds time) {
        Stick(x, y);
        std::this_thread::sleep_for(time);
        Stick(0, 0);
        std::this_thread::sleep_for(50ms);
    }

  private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

}  // namespace

TEST(GamepadRun, TitleMenuGameShotAndPauseWithThePadAlone) {
    std::string error;
    auto pack = platform::ResourcePack::FromFile(STARBREAK_TEST_PACK, error);
    ASSERT_TRUE(pack) << error;
    platform::InstallResourcePack(std::move(pack));
    // The dummy video driver gives no window the focus, and SDL drops pad events without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    platform::SdlBackend backend({1, false, true});
    ASSERT_TRUE(backend.Init(error)) << error;
    platform::SetBackend(&backend);
    std::string dump;
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.Ready()) << SDL_GetError();
        CApplication app;
        std::thread player([&] {
            // The splash runs its course (about 4 s) and the title shows.
            std::this_thread::sleep_for(6500ms);
            pad.Press(SDL_CONTROLLER_BUTTON_A);   // the title: a tap anywhere
            std::this_thread::sleep_for(1500ms);  // the menu slides in
            // The pointer starts in the middle; into the top-left corner, then onto NEW GAME
            // (view 0 ... 137 across, 8 ... 37 down) at a gentle lean.
            pad.Lean(-1, -1, 700ms);
            pad.Lean(0.35, 0.35, 300ms);  // about (23, 23)
            pad.Press(SDL_CONTROLLER_BUTTON_A);
            std::this_thread::sleep_for(1500ms);
            // Aim into the scene and fire.
            pad.Lean(1, 1, 150ms);
            pad.Press(SDL_CONTROLLER_BUTTON_A);
            std::this_thread::sleep_for(300ms);
            pad.Press(SDL_CONTROLLER_BUTTON_START);  // the pause shortcut
            std::this_thread::sleep_for(800ms);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        EXPECT_EQ(app.Main(), 0);
        player.join();
        dump = CapturedStats();
    }
    platform::SetBackend(nullptr);
    platform::InstallResourcePack(nullptr);
    EXPECT_EQ(Stat(dump, "screen"), 5) << dump;  // paused
    EXPECT_EQ(Stat(dump, "game_running"), 1) << dump;
    EXPECT_EQ(Stat(dump, "shots_fired"), 1) << dump;
}
