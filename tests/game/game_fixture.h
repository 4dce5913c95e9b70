// The game as the application wires it, on the generated pack and the headless clock, driven
// one pass at a time the way the dispatcher drives it; the sound service records what it was
// asked to play.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/game_controller.h"
#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "platform/headless/headless_backend.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"

class RecordingSound : public CSoundService {
  public:
    struct Call {
        uint32_t wave;  // 0 for StopAll
        bool music;
        bool loop;
        bool operator==(const Call&) const = default;
    };
    void Play(uint32_t wave, bool music, bool loop) override {
        calls.push_back({wave, music, loop});
    }
    void StopAll() override { calls.push_back({0, false, false}); }
    // The waves asked for (StopAll as 0), and forget them.
    std::vector<uint32_t> Take();
    std::vector<Call> calls;
};

struct GameBackend {
    GameBackend();
    ~GameBackend();
    platform::HeadlessBackend backend;
};

class GameTest : public GameBackend, public ::testing::Test {
  protected:
    GameTest();
    ~GameTest() override;

    InputEvent Event(int32_t type, int x = 0, int y = 0) const;
    InputEvent Keys(std::initializer_list<int32_t> keys) const;
    // One pass 10 ms after the last, as the dispatcher runs it; answers the last stage's result.
    int Pass(InputEvent event);
    int Pass() { return Pass(Event(kEventNothing)); }
    // From the main menu into a new game, as its NEW GAME button does.
    void StartNewGame();
    // A stylus tap: down and up in two passes.
    void Tap(int x, int y);

    CScene& Scene() { return *game->Scene(); }
    CView* Screen(unsigned number) { return views.m_views[number]; }

    CViewManager views;
    CAnimationList animations;
    std::unique_ptr<RecordingSound> sound;
    std::unique_ptr<CGameController> game;
    std::unique_ptr<CSettings> settings;
    InputEvent last;  // the pass's event as the last stage saw it
};
