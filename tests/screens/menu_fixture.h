// The main menu and the options screen over the real pack, settings and sound service, with
// stand-ins for the screens they lead to. One pass is 10 ms, as the timer makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "platform/resource_pack.h"
#include "screens/main_menu_view.h"
#include "screens/options_view.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"
#include "store_fixture.h"

// A screen that only counts its visits.
class StandInView : public CView {
  public:
    void Enter() override { ++entered; }
    void Leave() override {}
    int Process(InputEvent&) override { return kConsumed; }
    int entered = 0;
};

// The real service, which also notes what it was asked to play (StopAll as wave 0).
class HeardSound : public CSoundService {
  public:
    struct Call {
        uint32_t wave;
        bool music, loop;
        bool operator==(const Call&) const = default;
    };
    void Play(uint32_t wave, bool music, bool loop) override {
        calls.push_back({wave, music, loop});
        CSoundService::Play(wave, music, loop);
    }
    void StopAll() override {
        calls.push_back({0, false, false});
        CSoundService::StopAll();
    }
    // What was asked since the last look.
    std::vector<Call> Take() { return std::exchange(calls, {}); }
    std::vector<Call> calls;
};
inline std::ostream& operator<<(std::ostream& os, const HeardSound::Call& c) {
    return os << "{" << c.wave << (c.music ? " music" : "") << (c.loop ? " loop" : "") << "}";
}

class MenuScreensTest : public StoreTest {
  protected:
    static constexpr unsigned kStandIns[] = {kScreenGame, kScreenHelp, kScreenNameEntry,
                                             kScreenHiScore, kScreenTitle};

    void SetUp() override {
        StoreTest::SetUp();
        std::string error;
        auto pack = platform::ResourcePack::FromFile(std::getenv("STARBREAK_PACK"), error);
        ASSERT_NE(pack, nullptr) << error;
        platform::InstallResourcePack(std::move(pack));
        g_mainMenuRun = {};
        m_backend.Sleep(5000);
    }

    // Made on first use, so that a test can store settings for the start to find.
    void Start() {
        sound = std::make_unique<HeardSound>();
        settings = std::make_unique<CSettings>(sound.get());
        scene = std::make_unique<CScene>(1, 3, 240, 320);
        const ScreenContext context{.scene = scene.get(),
                                    .views = &views,
                                    .animations = &animations,
                                    .sound = sound.get(),
                                    .settings = settings.get()};
        menu = std::make_unique<CMainMenuView>(context);
        options = std::make_unique<COptionsView>(context);
        Register(menu.get(), kScreenMainMenu);
        Register(options.get(), kScreenOptions);
        for (unsigned n : kStandIns) Register(&standIns[n], n);
    }

    void TearDown() override {
        menu.reset();
        options.reset();
        scene.reset();
        settings.reset();
        sound.reset();
        platform::InstallResourcePack(nullptr);
        StoreTest::TearDown();
    }

    void Register(CView* view, unsigned number) {
        view->m_scene = scene.get();
        view->m_views = &views;
        views.AddView(view, number);
    }

    int Pass(int32_t type = kEventNothing, int x = 0, int y = 0) {
        m_backend.Sleep(10);
        InputEvent e;
        e.type = type;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return views.Process(e);
    }
    // Down, one held pass and up at one point; the result of the lift.
    int Tap(int x, int y) {
        Pass(kEventStylusDown, x, y);
        Pass(kEventStylusHeld, x, y);
        return Pass(kEventStylusUp, x, y);
    }

    // Starts on screen `from` and moves to `to`: the next pass enters it.
    void Arrive(unsigned from, unsigned to) {
        if (!sound) Start();
        views.Start(from);
        views.GoTo(to, 1);
        Pass();
    }
    // Passes until the menu's entries have settled; answers how many it took.
    int Settle(int limit = 500) {
        int passes = 1;  // the entering pass
        while (menu->m_animating && passes < limit) {
            Pass();
            ++passes;
        }
        return passes;
    }

    int PlayingVoices() const {
        int n = 0;
        for (uint32_t h = CMixer::kFirstHandle; h < CMixer::kFirstHandle + CMixer::kVoiceCount; ++h)
            n += sound->Mixer().IsVoicePlaying(h);
        return n;
    }

    CViewManager views;
    CAnimationList animations;
    std::unique_ptr<HeardSound> sound;
    std::unique_ptr<CSettings> settings;
    std::unique_ptr<CScene> scene;
    std::unique_ptr<CMainMenuView> menu;
    std::unique_ptr<COptionsView> options;
    StandInView standIns[CViewManager::kSlots];
};
