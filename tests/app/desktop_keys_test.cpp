/*
 * Feeds messages to CDesktopKeys and checks how it turns desktop keys and typed characters into
 * stylus taps. The table-driven checks hand Translate a message with a screen number and a pen
 * state and compare what it made of them. The whole-program tests run a CApplication on a
 * HeadlessBackend: posts and callbacks are booked at virtual times before Run plays them, and the
 * callbacks note the current screen or the stored name. There the backend is installed before the
 * application is built and taken away after its scope closes, so the application finds it from
 * construction to destruction.
 */
#include "app/desktop_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "game/game_controller.h"
#include "graphics/scene.h"
#include "platform/headless/headless_backend.h"
#include "screens/name_entry_view.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"
#include "storage/settings.h"
#include "storage/wide_field.h"

using namespace platform;

namespace {

// One call of Translate and what it must give. The pen state is stated by hand for each step, not
// worked out from the steps before, so a row can set up a pen held by the mouse. Where passes is
// false, out is not compared and stays {}.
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
// The position travels packed in lParam with wParam zero, so comparing lParam in Play compares
// both coordinates at once.
Message Stylus(uint32_t message, int x, int y) {
    return {message, 0, MakePoint(x, y)};
}

// One translator lives through all the steps of a call, so a press remembered in one step decides
// what a later release gives. The next call of Play starts with no key held.
void Play(const char* what, std::initializer_list<Step> steps) {
    SCOPED_TRACE(what);
    CDesktopKeys keys;
    int i = 0;
    for (const Step& s : steps) {
        // Translate rewrites its argument in place, and the table's elements are const, so each
        // step works on a copy.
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
              kMenu = kScreenMainMenu, kName = kScreenNameEntry;

// The middle of the name entry's key with that id.
Message NameTap(uint32_t message, uint16_t id) {
    // Taken from the view's own layout, so the expected points follow the keys if they move.
    // Halves are rounded down: a key 21 wide at x 10 is tapped at x 20.
    const CNameEntryView::KeyPlace p = CNameEntryView::PlaceOf(id);
    return Stylus(message, p.x + p.width / 2, p.y + p.height / 2);
}

}  // namespace

TEST(DesktopKeys, BoundKeysTapWhereTheirScreenWantsATap) {
    const Message actionDown = Key(kMsgKeyDown, kKeyAction), actionUp = Key(kMsgKeyUp, kKeyAction);
    const Message escDown = Key(kMsgDesktopKeyDown, kDesktopEscape),
                  escUp = Key(kMsgDesktopKeyUp, kDesktopEscape);
    const Message pDown = Key(kMsgDesktopKeyDown, kDesktopPause),
                  pUp = Key(kMsgDesktopKeyUp, kDesktopPause);
    // By the time Enter is released the menu is current, yet the lift comes at 120, 160, the point
    // of the press. The release therefore depends on the remembered press and not on what the new
    // screen binds to the key.
    Play("Enter on the title is a tap; its release lifts the stylus on the menu it led to",
         {{kTitle, false, actionDown, true, Stylus(kMsgStylusDown, 120, 160)},
          {kMenu, true, actionUp, true, Stylus(kMsgStylusUp, 120, 160)}});
    Play("Enter elsewhere stays the device's Action key",
         {{kGame, false, actionDown, true, actionDown},
          {kGame, false, actionUp, true, actionUp},
          {kMenu, false, actionDown, true, actionDown}});
    // Escape pressed in the game is released on the pause panel: the lift stays at 226, 306 and
    // does not jump to 217, 264, the panel's own point for the same key.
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
    // A refusal takes two forms here. Escape is dropped when the pen is already down, but Enter on
    // the title passes on unchanged as the Action key. While Escape holds the stylus, neither the
    // press nor the release of P gives anything, and Escape's own lift still comes afterwards.
    Play("No second stylus: not while the mouse holds it, nor while another key does",
         {{kGame, true, escDown, false, {}},
          {kTitle, true, actionDown, true, actionDown},
          {kGame, false, escDown, true, Stylus(kMsgStylusDown, 226, 306)},
          {kGame, true, pDown, false, {}},
          {kGame, true, pUp, false, {}},
          {kGame, true, escUp, true, Stylus(kMsgStylusUp, 226, 306)}});
    // After the mouse has moved and lifted, the stylus is already up; a lift from Escape at 226,
    // 306 would be a second one.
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
        // Both start at -1, so a callback that never ran fails the checks below.
        int before = -1, after = -1;
        backend.CallAt(5100, [&] { app.m_viewManager->SwitchTo(kScreenTitle); });
        // Booked ahead of the key press of the same time: it has to see the screen that the press
        // acts on.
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
        // The helpers below hold t by reference and read it when they are called, so each books at
        // the value t has at that point of the script.
        uint64_t t = 100000 + 1500;
        auto tap = [&](int x, int y) {
            backend.PostAt(t, HeadlessBackend::StylusMessage(kMsgStylusDown, x, y));
            backend.PostAt(t, HeadlessBackend::StylusMessage(kMsgStylusUp, x, y));
        };
        // The release is booked 30 ms after the press without moving t, so the next step still
        // counts from the press.
        auto escape = [&] {
            backend.PostAt(t, Key(kMsgDesktopKeyDown, kDesktopEscape));
            backend.PostAt(t + 30, Key(kMsgDesktopKeyUp, kDesktopEscape));
        };
        std::vector<int> screens;
        auto look = [&] {
            // This inner callback runs during Run, when t already has its last value, so it must
            // not read t itself.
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
        // Comparing whole lists also checks the number of looks. They fall at 104500, 105500 and
        // 106000, the first two at the same time as an Escape press and booked before it.
        EXPECT_EQ(screens, (std::vector<int>{kScreenGame, kScreenPause, kScreenGame}));
    }
    SetBackend(nullptr);
}

TEST(DesktopKeys, TypingOnTheNameEntryTapsItsKeys) {
    using Name = CNameEntryView;
    CDesktopKeys keys;
    Message lift;
    EXPECT_FALSE(keys.TakeLift(lift)) << "no lift before a tap";
    // Upper and lower case lead to the same key. Ids count on from the first of their row: J is
    // the tenth letter, so it is kFirstLetterId + 9, and z ends at + 25.
    struct Case {
        char typed;
        uint16_t id;
    } cases[] = {{'J', Name::kFirstLetterId + 9}, {'j', Name::kFirstLetterId + 9},
                 {'0', Name::kFirstDigitId},      {'9', Name::kFirstDigitId + 9},
                 {' ', Name::kSpaceId},           {'z', Name::kFirstLetterId + 25}};
    for (const Case& c : cases) {
        // A typed character is a single message with no release of its own. Translate turns it
        // into the press, and the matching lift has to be fetched with TakeLift.
        Message m = HeadlessBackend::TypedMessage(c.typed);
        ASSERT_TRUE(keys.Translate(m, kName, false)) << c.typed;
        const Message down = NameTap(kMsgStylusDown, c.id), up = NameTap(kMsgStylusUp, c.id);
        EXPECT_EQ(m.message, down.message);
        EXPECT_EQ(m.lParam, down.lParam) << c.typed;
        ASSERT_TRUE(keys.TakeLift(lift)) << c.typed;
        EXPECT_EQ(lift.message, up.message);
        EXPECT_EQ(lift.lParam, up.lParam) << c.typed;
        // Taking the lift uses it up; a second one would raise a stylus that is already up.
        EXPECT_FALSE(keys.TakeLift(lift)) << "one lift per tap";
    }
    // These keys do have a release, so they hold the stylus down until it comes and need no
    // TakeLift.
    Play("Backspace, Enter and Escape hold DEL, OK and CANCEL like a finger",
         {{kName, false, Key(kMsgDesktopKeyDown, kDesktopBackspace), true,
           NameTap(kMsgStylusDown, Name::kDeleteId)},
          {kName, true, Key(kMsgDesktopKeyUp, kDesktopBackspace), true,
           NameTap(kMsgStylusUp, Name::kDeleteId)},
          {kName, false, Key(kMsgDesktopKeyDown, kDesktopEnter), true,
           NameTap(kMsgStylusDown, Name::kOkId)},
          {kName, true, Key(kMsgDesktopKeyUp, kDesktopEnter), true,
           NameTap(kMsgStylusUp, Name::kOkId)},
          {kName, false, Key(kMsgDesktopKeyDown, kDesktopEscape), true,
           NameTap(kMsgStylusDown, Name::kCancelId)},
          {kName, true, Key(kMsgDesktopKeyUp, kDesktopEscape), true,
           NameTap(kMsgStylusUp, Name::kCancelId)}});
    // Enter arrives as the Action key and as kDesktopEnter. On this screen the tap comes from the
    // second, so one press of Enter does not tap OK twice.
    Play("The device keys stay device keys there, and do nothing on the screen",
         {{kName, false, Key(kMsgKeyDown, kKeyAction), true, Key(kMsgKeyDown, kKeyAction)},
          {kName, false, Key(kMsgKeyDown, kKeyDown), true, Key(kMsgKeyDown, kKeyDown)}});
    Play("Typing runs no pass where it types nothing",
         {{kName, false, HeadlessBackend::TypedMessage('#'), false, {}},
          {kMenu, false, HeadlessBackend::TypedMessage('A'), false, {}},
          {kTitle, false, HeadlessBackend::TypedMessage(' '), false, {}},
          {kName, true, HeadlessBackend::TypedMessage('A'), false, {}},  // the mouse is down
          {-1, false, HeadlessBackend::TypedMessage('A'), false, {}},    // a change is under way
          {kMenu, false, Key(kMsgDesktopKeyDown, kDesktopEnter), false, {}}});
    // In the last step the pen is given as up, and the letter is still refused: the translator
    // goes by its own memory of the held Enter, not only by the pen state it is told.
    Play("Nothing typed while Enter holds OK",
         {{kName, false, Key(kMsgDesktopKeyDown, kDesktopEnter), true,
           NameTap(kMsgStylusDown, Name::kOkId)},
          {kName, true, HeadlessBackend::TypedMessage('A'), false, {}},
          {kName, false, HeadlessBackend::TypedMessage('A'), false, {}}});
}

// The whole program: what is typed on the name entry is what it stores.
TEST(DesktopKeys, TheNameEntryStoresWhatIsTyped) {
    // The three marks stand for keys that are posted as desktop key messages instead of typed
    // characters.
    struct Case {
        const char* typed;  // '<' Backspace, '>' Enter, '!' Escape
        std::u16string stored;
    } cases[] = {
        {"jo e>", u"JOaE"},           // lower case types capitals; the space key's "a"
        {"AB<<>", u" "},              // the screen's own delete rule
        {"123456789>", u"12345678"},  // eight at most
        {"XY!", u"NONAME"},           // Escape is CANCEL
        {"Q#>", u"Q"},                // a character without a key does nothing
    };
    HeadlessBackend backend(5000);
    backend.messageBoxesToStderr = false;
    SetBackend(&backend);
    std::u16string stored[std::size(cases)];
    {
        CApplication app;
        ASSERT_TRUE(app.Init());
        // Left before its time, the splash would leave SKIP's sprite in the scene (the program
        // never does that).
        app.m_game->Scene()->m_sprites.Clear();
        // Each case has a window of 100 ms: the first opens the screen at 5100, types at 5150 and
        // is read at 5190, and the second starts at 5200. After five cases t is 5600, the time of
        // the quit.
        uint64_t t = 5100;
        for (size_t i = 0; i < std::size(cases); ++i, t += 100) {
            // The name is put back before each entry, so no case starts from what the one before
            // stored; the Escape case relies on finding NONAME unchanged.
            backend.CallAt(t, [&app] {
                SetField(app.m_settings->m_userName, u"NONAME");
                app.m_viewManager->GoTo(kScreenNameEntry, 1);
            });
            for (const char* c = cases[i].typed; *c; ++c) {
                // Zero means that the character is no mark and is posted as typed.
                const uint32_t named = *c == '<'   ? uint32_t{kDesktopBackspace}
                                       : *c == '>' ? uint32_t{kDesktopEnter}
                                       : *c == '!' ? uint32_t{kDesktopEscape}
                                                   : 0u;
                if (named) {
                    // Enter is the device's Action key as well.
                    if (named == kDesktopEnter)
                        backend.PostAt(t + 50, Key(kMsgKeyDown, kKeyAction));
                    // The messages of a case share one time, so the order of posting counts:
                    // Enter's desktop press and release lie inside those of the Action key.
                    backend.PostAt(t + 50, Key(kMsgDesktopKeyDown, named));
                    backend.PostAt(t + 50, Key(kMsgDesktopKeyUp, named));
                    if (named == kDesktopEnter) backend.PostAt(t + 50, Key(kMsgKeyUp, kKeyAction));
                } else {
                    backend.PostAt(t + 50, HeadlessBackend::TypedMessage(*c));
                }
            }
            // i is copied, because the loop has long ended when Run makes this call; the arrays
            // outlive the run and can be held by reference.
            backend.CallAt(t + 90, [&, i] {
                stored[i] = FieldText(app.m_settings->m_userName);
                EXPECT_EQ(app.m_viewManager->m_current, kScreenMainMenu) << cases[i].typed;
            });
        }
        backend.QuitAt(t);
        app.Run();
    }
    SetBackend(nullptr);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(stored[i], cases[i].stored) << cases[i].typed;
}
