/*
 * Builds a complete game without a window and runs it one pass at a time. GameBackend is the first
 * base of GameTest, so the platform and the resource pack are in place before any game object is
 * made and outlive them all. In a pass the event goes to the views, then to the controller, then
 * the animations tick; a stage that consumes it ends the pass.
 */
#include "game_fixture.h"

#include <cstdlib>

#include "app/headless_runner.h"
#include "platform/resource_pack.h"
#include "screens/view.h"

std::vector<uint32_t> RecordingSound::Take() {
    std::vector<uint32_t> waves;
    for (const Call& c : calls) waves.push_back(c.wave);
    calls.clear();
    return waves;
}

GameBackend::GameBackend() : backend(kScriptStartTick) {
    platform::SetBackend(&backend);
    backend.messageBoxesToStderr = false;
    const char* path = std::getenv("STARBREAK_PACK");
    std::string error;
    auto pack = path ? platform::ResourcePack::FromFile(path, error) : nullptr;
    // A fatal assertion cannot be used in a constructor, so the failure is recorded and set-up
    // goes on with a null pack.
    if (!pack) ADD_FAILURE() << "no pack: " << error;
    platform::InstallResourcePack(std::move(pack));
}

GameBackend::~GameBackend() {
    platform::InstallResourcePack(nullptr);
    platform::SetBackend(nullptr);
}

GameTest::GameTest() {
    sound = std::make_unique<RecordingSound>();
    game = std::make_unique<CGameController>(views, animations);
    settings = std::make_unique<CSettings>(sound.get());
    settings->SetDefaults();
    game->m_sound = sound.get();
    game->m_settings = settings.get();
    // Comes last, once the sound and the settings are wired in.
    game->Setup();
}

GameTest::~GameTest() {
    // Done while all members are alive: they are destroyed in reverse order, the settings before
    // the game.
    views.m_views[views.m_current]->Leave();
    animations.Clear();
    game->Teardown();
}

InputEvent GameTest::Event(int32_t type, int x, int y) const {
    InputEvent e;
    e.type = type;
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    return e;
}

InputEvent GameTest::Keys(std::initializer_list<int32_t> keys) const {
    InputEvent e = Event(kEventKeys);
    for (int32_t k : keys) e.keys[e.keyCount++] = k;
    return e;
}

int GameTest::Pass(InputEvent event) {
    // Time moves first, so every stage of the pass sees the new time.
    backend.Sleep(10);
    int result = views.Process(event);
    if (result == kNotConsumed) {
        result = game->Process(event);
        if (result == kNotConsumed) animations.TickAll();
    }
    last = event;
    return result;
}

void GameTest::StartNewGame() {
    // The splash takes its SKIP button out of the scene itself only when it moves on.
    views.CurrentView()->ClearControls();
    views.SwitchTo(kScreenMainMenu);
    Pass();
    views.GoTo(kScreenGame, 1);
    Pass();
    ASSERT_EQ(views.m_current, kScreenGame);
    sound->calls.clear();
}

void GameTest::Tap(int x, int y) {
    Pass(Event(kEventStylusDown, x, y));
    Pass(Event(kEventStylusUp, x, y));
}
