#include "app/keyboard_focus.h"

#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "app/headless_runner.h"
#include "platform/headless/headless_backend.h"
#include "platform/statdump.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"

using namespace platform;

namespace {

// A target at a view rectangle (x, y, w, h as the player sees it).
FocusTarget At(int x, int y, int w, int h, FocusTarget::Kind kind = FocusTarget::kButton,
               bool back = false) {
    static int identities[64];
    static int next = 0;
    FocusTarget t;
    t.identity = &identities[next++ % 64];
    // View (x, y) is display (y, 319 - x).
    t.rect = {y, kDisplayHeight - (x + w), y + h, kDisplayHeight - x};
    t.kind = kind;
    t.back = back;
    return t;
}

Message Down(uint32_t message, uint32_t key) {
    return {message, key, 0};
}

uint32_t MiddleOf(const FocusTarget& t) {
    return MakePoint((t.rect.left + t.rect.right) / 2, (t.rect.top + t.rect.bottom) / 2);
}

}  // namespace

TEST(KeyboardFocus, ReadingOrderFollowsTheLandscapeViewInRows) {
    // A column of entries as the main menu has them, listed out of order, a button beside the
    // second and a row whose middles are a little apart (the name entry's wavy rows).
    const std::vector<FocusTarget> targets = {
        At(0, 80, 100, 30),    // 0: third entry
        At(0, 8, 130, 30),     // 1: first
        At(0, 41, 110, 30),    // 2: second
        At(200, 45, 40, 24),   // 3: beside the second, a few rows lower
        At(10, 150, 24, 24),   // 4: wavy row: lower middle, further left
        At(40, 140, 24, 24),   // 5
        At(70, 150, 24, 24),   // 6
        At(10, 200, 300, 30),  // 7: last
    };
    EXPECT_EQ(ReadingOrder(targets), (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 7}));
}

TEST(KeyboardFocus, ArrowsGoToTheNearestControlLinedUpThatWay) {
    // Options-like: two wide sliders, two boxes under the second, two buttons at the bottom.
    const std::vector<FocusTarget> t = {
        At(125, 60, 170, 30, FocusTarget::kSlider),    // 0
        At(125, 105, 170, 30, FocusTarget::kSlider),   // 1
        At(150, 155, 25, 25, FocusTarget::kCheckBox),  // 2
        At(270, 155, 25, 25, FocusTarget::kCheckBox),  // 3
        At(138, 205, 115, 30),                         // 4
        At(260, 205, 50, 30),                          // 5
    };
    struct Case {
        int from;
        uint32_t key;
        int to;
    } cases[] = {
        {0, kDesktopViewDown, 1}, {1, kDesktopViewDown, 2}, {2, kDesktopViewRight, 3},
        {3, kDesktopViewDown, 5}, {2, kDesktopViewDown, 4}, {5, kDesktopViewLeft, 4},
        {4, kDesktopViewUp, 2},   {0, kDesktopViewUp, -1},  {3, kDesktopViewRight, -1},
        {5, kDesktopViewUp, 3},   {1, kDesktopViewUp, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestToward(t, c.from, c.key), c.to) << c.from << " key " << c.key;
}

TEST(KeyboardFocus, KeysRevealMoveAndPressTheFocusAsTaps) {
    const std::vector<FocusTarget> t = {
        At(10, 10, 100, 30),                              // 0
        At(10, 60, 200, 30, FocusTarget::kSlider),        // 1
        At(10, 200, 60, 30, FocusTarget::kButton, true),  // 2: the way back
    };
    CKeyboardFocus focus;
    focus.SetTargets(kScreenOptions, t, false);
    Message m = Down(kMsgKeyDown, kKeyAction);
    // Nothing shows yet: Enter shows the first control instead of pressing anything, and its
    // release is not the game's either.
    EXPECT_FALSE(focus.Translate(m, false, false));
    EXPECT_EQ(focus.MarkRect().left, t[0].rect.left);
    m = Down(kMsgKeyUp, kKeyAction);
    EXPECT_FALSE(focus.Translate(m, false, false));
    // Enter: the stylus down in the middle, up when it is let go.
    m = Down(kMsgKeyDown, kKeyAction);
    ASSERT_TRUE(focus.Translate(m, false, false));
    EXPECT_EQ(m.message, kMsgStylusDown);
    EXPECT_EQ(m.lParam, MiddleOf(t[0]));
    m = Down(kMsgDesktopKeyDown, kDesktopTab);  // nothing moves while a key holds the stylus
    EXPECT_TRUE(focus.Translate(m, true, false));
    m = Down(kMsgKeyUp, kKeyAction);
    ASSERT_TRUE(focus.Translate(m, true, false));
    EXPECT_EQ(m.message, kMsgStylusUp);
    EXPECT_EQ(m.lParam, MiddleOf(t[0]));

    // Tab to the slider: Right taps its track's top end (the larger values), then lifts.
    m = Down(kMsgDesktopKeyDown, kDesktopTab);
    EXPECT_FALSE(focus.Translate(m, false, false));
    EXPECT_EQ(focus.MarkRect().top, t[1].rect.top);
    m = Down(kMsgDesktopKeyDown, kDesktopViewRight);
    ASSERT_TRUE(focus.Translate(m, false, false));
    EXPECT_EQ(m.message, kMsgStylusDown);
    EXPECT_EQ(m.lParam, MakePoint((t[1].rect.left + t[1].rect.right) / 2, t[1].rect.top));
    ASSERT_TRUE(focus.TakeLift(m));
    EXPECT_EQ(m.message, kMsgStylusUp);
    EXPECT_FALSE(focus.TakeLift(m));
    m = Down(kMsgDesktopKeyDown, kDesktopViewLeft);
    ASSERT_TRUE(focus.Translate(m, false, false));
    EXPECT_EQ(m.lParam, MakePoint((t[1].rect.left + t[1].rect.right) / 2, t[1].rect.bottom - 1));
    focus.TakeLift(m);
    // Enter on a slider presses nothing.
    m = Down(kMsgKeyDown, kKeyAction);
    EXPECT_FALSE(focus.Translate(m, false, false));
    m = Down(kMsgKeyUp, kKeyAction);
    EXPECT_FALSE(focus.Translate(m, false, false));

    // Shift+Tab from the first wraps to the last; Escape taps the way back wherever the focus is.
    m = Down(kMsgDesktopKeyDown, kDesktopBackTab);
    focus.Translate(m, false, false);
    focus.Translate(m, false, false);
    EXPECT_EQ(focus.MarkRect().top, t[2].rect.top);
    m = Down(kMsgDesktopKeyDown, kDesktopEscape);
    ASSERT_TRUE(focus.Translate(m, false, false));
    EXPECT_EQ(m.message, kMsgStylusDown);
    EXPECT_EQ(m.lParam, MiddleOf(t[2]));
    m = Down(kMsgDesktopKeyUp, kDesktopEscape);
    ASSERT_TRUE(focus.Translate(m, true, false));
    EXPECT_EQ(m.message, kMsgStylusUp);

    // The mouse took the mark away: the next key shows it again where it was.
    focus.HideMark();
    EXPECT_EQ(focus.MarkRect().right, 0);
    m = Down(kMsgDesktopKeyDown, kDesktopViewDown);
    EXPECT_FALSE(focus.Translate(m, false, false));
    EXPECT_EQ(focus.MarkRect().top, t[2].rect.top);
}

TEST(KeyboardFocus, LayersStartUnfocusedAndADialogGivesTheFocusBack) {
    const std::vector<FocusTarget> screen = {At(10, 10, 50, 30), At(100, 10, 50, 30)};
    const std::vector<FocusTarget> dialog = {At(50, 100, 80, 30),
                                             At(150, 100, 80, 30, FocusTarget::kButton, true)};
    CKeyboardFocus focus;
    focus.SetTargets(kScreenHiScore, screen, false);
    Message m = Down(kMsgDesktopKeyDown, kDesktopTab);
    focus.Translate(m, false, false);
    focus.Translate(m, false, false);
    EXPECT_EQ(focus.MarkRect().left, screen[1].rect.left);
    // Opened from the keyboard, the dialog shows its safe answer at once; closed, the screen's
    // focus comes back.
    focus.SetTargets(kScreenHiScore, dialog, true);
    EXPECT_EQ(focus.MarkRect().left, dialog[1].rect.left);
    focus.SetTargets(kScreenHiScore, screen, false);
    EXPECT_EQ(focus.MarkRect().left, screen[1].rect.left);
    // A control replaced by another at its place keeps the focus there (STATS and SCORE).
    std::vector<FocusTarget> replaced = screen;
    replaced[1].identity = &replaced;
    focus.SetTargets(kScreenHiScore, replaced, false);
    EXPECT_EQ(focus.MarkRect().left, screen[1].rect.left);
    // Another screen: nothing shows until a key.
    focus.SetTargets(kScreenHelp, screen, false);
    EXPECT_EQ(focus.MarkRect().right, 0);
    // On the name entry, Enter and Space type while nothing shows.
    focus.SetTargets(kScreenNameEntry, screen, false);
    m = Down(kMsgKeyDown, kKeyAction);
    EXPECT_TRUE(focus.Translate(m, false, true));
    EXPECT_EQ(m.message, kMsgKeyDown);
}
