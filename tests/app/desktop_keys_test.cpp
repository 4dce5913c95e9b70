#include "app/desktop_keys.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/headless/headless_backend.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"

using namespace platform;

namespace {

struct Step {
    int screen;
    bool penDown;
    Message in;
    bool passes;
    Message out;  // when it passes
};

Message Key(uint32_t message, uint32_t key) {
    return {message, key, 0};
}
Message Stylus(uint32_t message, int x, int y) {
    return {message, 0, MakePoint(x, y)};
}

void Play(const char* what, std::initializer_list<Step> steps) {
    SCOPED_TRACE(what);
    CDesktopKeys keys;
    int i = 0;
    for (const Step& s : steps) {
        Message m = s.in;
        EXPECT_EQ(keys.Translate(m, s.screen, s.penDown), s.passes) << "step " << i;
        if (s.passes) {
            EXPECT_EQ(m.message, s.out.message) << "step " << i;
            EXPECT_EQ(m.wParam, s.out.wParam) << "step " << i;
            EXPECT_EQ(m.lParam, s.out.lParam) << "step " << i;
        }
        ++i;
    }
}

constexpr int kTitle = kScreenTitle, kGame = kScreenGame, kPause = kScreenPause,
              kMenu = kScreenMainMenu;

}  // namespace

TEST(DesktopKeys, BoundKeysTapWhereTheirScreenWantsATap) {
    const Message actionDown = Key(kMsgKeyDown, kKeyAction), actionUp = Key(kMsgKeyUp, kKeyAction);
    const Message escDown = Key(kMsgDesktopKeyDown, kDesktopEscape),
                  escUp = Key(kMsgDesktopKeyUp, kDesktopEscape);
    const Message pDown = Key(kMsgDesktopKeyDown, kDesktopPause),
                  pUp = Key(kMsgDesktopKeyUp, kDesktopPause);
    Play("Enter on the title is a tap; its release lifts the stylus on the menu it led to",
         {{kTitle, false, actionDown, true, Stylus(kMsgStylusDown, 120, 160)},
          {kMenu, true, actionUp, true, Stylus(kMsgStylusUp, 120, 160)}});
    Play("Enter elsewhere stays the device's Action key",
         {{kGame, false, actionDown, true, actionDown},
          {kGame, false, actionUp, true, actionUp},
          {kMenu, false, actionDown, true, actionDown}});
    Play("Escape and P in a game tap the pause corner; on the panel they tap Resume",
         {{kGame, false, escDown, true, Stylus(kMsgStylusDown, 226, 306)},
          {kPause, true, escUp, true, Stylus(kMsgStylusUp, 226, 306)},
          {kPause, false, escDown, true, Stylus(kMsgStylusDown, 217, 264)},
          {kPause, true, escUp, true, Stylus(kMsgStylusUp, 217, 264)},
          {kGame, false, pDown, true, Stylus(kMsgStylusDown, 226, 306)},
          {kPause, true, pUp, true, Stylus(kMsgStylusUp, 226, 306)}});
    Play("A desktop key with nothing bound on the screen runs no pass",
         {{kMenu, false, escDown, false, {}},
          {kMenu, false, escUp, false, {}},
          {kTitle, false, pDown, false, {}}});
    Play("No second stylus: not while the mouse holds it, nor while another key does",
         {{kGame, true, escDown, false, {}},
          {kTitle, true, actionDown, true, actionDown},
          {kGame, false, escDown, true, Stylus(kMsgStylusDown, 226, 306)},
          {kGame, true, pDown, false, {}},
          {kGame, true, pUp, false, {}},
          {kGame, true, escUp, true, Stylus(kMsgStylusUp, 226, 306)}});
    Play("The mouse takes the stylus over from a key, whose release then lifts nothing",
         {{kGame, false, escDown, true, Stylus(kMsgStylusDown, 226, 306)},
          {kGame, true, Stylus(kMsgStylusMove, 10, 20), true, Stylus(kMsgStylusMove, 10, 20)},
          {kGame, true, Stylus(kMsgStylusUp, 10, 20), true, Stylus(kMsgStylusUp, 10, 20)},
          {kGame, false, escUp, false, {}}});
    Play("Everything else passes as it is",
         {{kGame, false, {kMsgTimer, 15000, 0}, true, {kMsgTimer, 15000, 0}},
          {kTitle, false, Key(kMsgHotKey, kKeyApp3), true, Key(kMsgHotKey, kKeyApp3)},
          {kTitle, false, Stylus(kMsgStylusDown, 5, 6), true, Stylus(kMsgStylusDown, 5, 6)}});
}

TEST(DesktopKeys, EnterOnTheTitleLeadsOnAsATapDoes) {
    HeadlessBackend backend(5000);
    backend.messageBoxesToStderr = false;
    SetBackend(&backend);
    {
        CApplication app;
        ASSERT_TRUE(app.Init());
        int before = -1, after = -1;
        backend.CallAt(5100, [&] { app.m_viewManager->SwitchTo(kScreenTitle); });
        backend.CallAt(5200, [&] { before = app.m_viewManager->m_current; });
        backend.PostAt(5200, Key(kMsgKeyDown, kKeyAction));
        backend.PostAt(5210, Key(kMsgKeyUp, kKeyAction));
        backend.CallAt(5300, [&] { after = app.m_viewManager->m_current; });
        backend.QuitAt(5300);
        app.Run();
        EXPECT_EQ(before, kScreenTitle);
        EXPECT_EQ(after, kScreenMainMenu);
    }
    SetBackend(nullptr);
}

TEST(DesktopKeys, EscapePausesAGameAndResumesIt) {
    HeadlessBackend backend(100000);
    backend.messageBoxesToStderr = false;
    SetBackend(&backend);
    {
        CApplication app;
        ASSERT_TRUE(app.Init());
        uint64_t t = 100000 + 1500;
        auto tap = [&](int x, int y) {
            backend.PostAt(t, HeadlessBackend::StylusMessage(kMsgStylusDown, x, y));
            backend.PostAt(t, HeadlessBackend::StylusMessage(kMsgStylusUp, x, y));
        };
        auto escape = [&] {
            backend.PostAt(t, Key(kMsgDesktopKeyDown, kDesktopEscape));
            backend.PostAt(t + 30, Key(kMsgDesktopKeyUp, kDesktopEscape));
        };
        std::vector<int> screens;
        auto look = [&] {
            backend.CallAt(t, [&] { screens.push_back(app.m_viewManager->m_current); });
        };
        tap(23, 190);  // SKIP
        t += 1000;
        tap(160, 120);  // the title
        t += 1000;
        tap(40, 23);  // NEW GAME
        t += 1000;
        look();
        escape();
        t += 1000;  // the panel has slid in
        look();
        escape();
        t += 500;
        look();
        backend.QuitAt(t);
        app.Run();
        EXPECT_EQ(screens, (std::vector<int>{kScreenGame, kScreenPause, kScreenGame}));
    }
    SetBackend(nullptr);
}
