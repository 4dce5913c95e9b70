// The screens that read and write the settings, on the real art: a data directory of their own,
// the game controller's screens over a CSettings, and passes fed by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/game_controller.h"
#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "platform/resource_pack.h"
#include "screens/view.h"
#include "screens/view_manager.h"
#include "storage/settings.h"
#include "storage/wide_field.h"
#include "store_fixture.h"
#include "widgets/control.h"

// A screen that takes every event and draws nothing: where the tests start and go back to, and
// what stands in for the game screen.
class IdleView : public CView {
  public:
    void Enter() override {}
    void Leave() override {}
    int Process(InputEvent&) override { return kConsumed; }
};

class SettingsScreensTest : public StoreTest {
  protected:
    // A slot no screen of the program takes.
    static constexpr unsigned kHome = CViewManager::kSlots - 1;

    void SetUp() override {
        StoreTest::SetUp();
        std::string error;
        const char* path = std::getenv("STARBREAK_PACK");
        ASSERT_NE(path, nullptr);
        auto pack = platform::ResourcePack::FromFile(path, error);
        ASSERT_NE(pack, nullptr) << error;
        platform::InstallResourcePack(std::move(pack));
        MakeScreens();
    }
    void TearDown() override {
        DropScreens();
        platform::InstallResourcePack(nullptr);
        StoreTest::TearDown();
    }

    // Settings and screens as a start of the program makes them, from what is stored.
    void MakeScreens() {
        settings = std::make_unique<CSettings>(nullptr);
        views = std::make_unique<CViewManager>();
        game = std::make_unique<CGameController>(*views, animations);
        game->m_settings = settings.get();
        game->Setup();
        // Away from the start-up screens, which run once per program. Left before its time,
        // the splash would leave SKIP's sprite in the scene (the program never does that).
        game->Scene()->m_sprites.Clear();
        views->AddView(&home, kHome);
        views->SwitchTo(kHome);
        Pass();
    }
    // Screens first, then the settings, which save everything as at program end.
    void DropScreens() {
        if (game) game->Teardown();
        game.reset();
        settings.reset();
        views.reset();
    }

    int Pass(int32_t type = kEventNothing, int x = 0, int y = 0) {
        m_backend.Sleep(10);
        InputEvent e;
        e.type = type;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        if (type == kEventKeys) {
            e.keyCount = 1;
            e.keys[0] = kInputAction;
        }
        return views->Process(e);
    }
    // Requests the screen and runs the pass that enters it.
    void Open(unsigned number) {
        views->GoTo(number, 1);
        Pass();
        ASSERT_EQ(views->m_current, number);
    }
    const CControl* Control(uint16_t id) const {
        const CView& view = *views->CurrentView();
        for (int i = 0; i < view.m_controlCount; ++i)
            if (view.m_controls[i]->m_id == id) return view.m_controls[i];
        return nullptr;
    }
    // Stylus down and up in the middle of a control, as two passes; answers the second's result.
    int Tap(uint16_t id) {
        const CControl* c = Control(id);
        EXPECT_NE(c, nullptr) << "control " << id;
        if (!c) return -1;
        const int x = c->m_sprite.m_x + c->m_sprite.m_width / 2;
        const int y = c->m_sprite.m_y + c->m_sprite.m_height / 2;
        Pass(kEventStylusDown, x, y);
        return Pass(kEventStylusUp, x, y);
    }
    std::u16string UserName() const { return std::u16string(FieldText(settings->m_userName)); }
    const CDisplaySurface& Screen() const { return *game->Scene()->m_renderer.BackBuffer(); }

    std::unique_ptr<CViewManager> views;
    CAnimationList animations;
    IdleView home;
    std::unique_ptr<CSettings> settings;
    std::unique_ptr<CGameController> game;
};
