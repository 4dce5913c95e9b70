/*
 * Checks the order in which CDispatcher offers an event to the current screen, then the game, then
 * the animation list, and how their answers end that chain. The fixture fills a CApplication with
 * views and a game that record the event types they get and answer what the test sets, plus a
 * sprite whose frame number shows a tick. Its base installs the backend before the members exist
 * and removes it after they are gone. A separate test checks the answer of the real
 * CGameController.
 */
#include "app/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "game/game_controller.h"
#include "graphics/animation_list.h"
#include "graphics/frame_set.h"
#include "platform/headless/headless_backend.h"
#include "screens/view.h"
#include "screens/view_manager.h"

namespace {

// A screen that gives a preset answer and remembers the type of each event it was offered, as the
// event had it on arrival.
class ScriptedView : public CView {
  public:
    void Enter() override {}
    void Leave() override {}
    int Process(InputEvent& e) override {
        seen.push_back(e.type);
        return result;
    }
    int result = 0;
    std::vector<int> seen;
};

class RecordingGame : public CGameController {
  public:
    using CGameController::CGameController;
    int Process(InputEvent& e) override {
        seen.push_back(e.type);
        return result;
    }
    int result = 0;
    std::vector<int> seen;
};

// The application's objects as CreateSubsystems makes them, with recording stand-ins for the
// screens and the game, and one animated sprite whose frame shows whether the list was ticked.
// Installed before the fixture's members are built: an animated sprite reads the clock.
struct WithBackend {
    WithBackend() { platform::SetBackend(&backend); }
    ~WithBackend() { platform::SetBackend(nullptr); }
    platform::HeadlessBackend backend{1000};
};

class DispatchTest : public WithBackend, public ::testing::Test {
  protected:
    void SetUp() override {
        app.m_animations = std::make_unique<CAnimationList>();
        app.m_viewManager = std::make_unique<CViewManager>();
        app.m_dispatcher = std::make_unique<CDispatcher>(app);
        auto game = std::make_unique<RecordingGame>(*app.m_viewManager, *app.m_animations);
        // A plain pointer is kept because the application takes ownership in the next step. It may
        // be used only as long as app.m_game holds this object.
        this->game = game.get();
        app.m_game = std::move(game);
        app.m_viewManager->AddView(&screen, 1);
        app.m_viewManager->AddView(&other, 0);
        app.m_viewManager->Start(1);

        // Two frames are enough: in a loop of two, a single tick changes m_current.
        for (CPicture& p : pictures) p.Create(2, 2);
        CPicture* frames[] = {&pictures[0], &pictures[1]};
        frameSet.ShareFrom(frames, 2);
        sprite.Init(frameSet, 0, 0, false, false, false, 0, CAnimatedSprite::kLoop, 0, 0, 0, false);
        app.m_animations->Add(&sprite);
    }
    void TearDown() override {
        // Taken down from user to used: the list lets go of the sprite, the frame set of the
        // pictures it shares, and only then are the pictures released.
        app.m_animations->Clear();
        frameSet.Release();
        for (CPicture& p : pictures) p.Release();
        app.Shutdown();
    }

    CApplication app;
    ScriptedView screen, other;
    RecordingGame* game = nullptr;
    CPicture pictures[2];
    CFrameSet frameSet;
    CAnimatedSprite sprite;
};

}  // namespace

// An answer of 0 passes the event on, 1 ends the stages while Dispatch still returns true, and 2
// also makes Dispatch return false. With 0/1 the game sees the event but nothing ticks. With 1/2
// the game is not asked, so its 2 has no effect and Dispatch returns true.
TEST_F(DispatchTest, EachStageRunsOnlyWhenTheOneBeforeLeftTheEvent) {
    struct Case {
        int screenResult, gameResult;
        bool continues, gameSees, animationTicks;
    } cases[] = {
        {0, 0, true, true, true},    {0, 1, true, true, false},  {0, 2, false, true, false},
        {1, 0, true, false, false},  {1, 2, true, false, false}, {2, 0, false, false, false},
        {2, 1, false, false, false},
    };
    for (const Case& c : cases) {
        screen.result = c.screenResult;
        game->result = c.gameResult;
        game->seen.clear();
        const int32_t frameBefore = sprite.m_current;
        InputEvent event;
        EXPECT_EQ(app.m_dispatcher->Dispatch(event), c.continues)
            << c.screenResult << "/" << c.gameResult;
        EXPECT_EQ(!game->seen.empty(), c.gameSees) << c.screenResult << "/" << c.gameResult;
        EXPECT_EQ(sprite.m_current != frameBefore, c.animationTicks)
            << c.screenResult << "/" << c.gameResult;
        if (c.screenResult == 2) app.m_viewManager->Start(1);  // it was left; enter it again
    }
}

// The event goes in as a stylus press, but both the new screen and the game find
// kEventScreenEntered in it, and the screen being left is not offered it. So a press that meets a
// screen change does not act on the new screen.
TEST_F(DispatchTest, ScreenChangeMarksTheEventForTheNewScreenAndTheGame) {
    screen.result = 0;
    other.result = 0;
    app.m_viewManager->SwitchTo(0);
    InputEvent event;
    event.type = kEventStylusDown;
    app.m_dispatcher->Dispatch(event);
    EXPECT_EQ(other.seen, std::vector<int>{kEventScreenEntered});
    EXPECT_EQ(game->seen, std::vector<int>{kEventScreenEntered});
    EXPECT_TRUE(screen.seen.empty());
}

// With view 0 current the answer is 1, which in the dispatcher keeps the animations from ticking;
// with view 1 current it is 0 and they go on.
TEST(GameController, AnswersOneUnlessTheGameScreenIsCurrent) {
    platform::HeadlessBackend backend(0);
    platform::SetBackend(&backend);
    CViewManager views;
    CAnimationList animations;
    CGameController game(views, animations);
    ScriptedView gameScreen, menu;
    views.AddView(&gameScreen, 1);
    views.AddView(&menu, 0);
    InputEvent event;
    views.Start(0);
    EXPECT_EQ(game.Process(event), 1);
    views.Start(1);
    EXPECT_EQ(game.Process(event), 0);
    platform::SetBackend(nullptr);
}
