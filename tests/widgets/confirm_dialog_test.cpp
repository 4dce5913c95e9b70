/*
 * Runs a CConfirmDialog over a scene by queueing messages in the backend and then calling Run,
 * which works through them until a lift on a button or a quit ends it. OK answers 1, while CANCEL
 * and a quit both answer 0. Back buffer pixels and the list of presented rectangles show what was
 * drawn on the way. The held input and the quit request live outside the dialog, so the fixture
 * sets them up and clears them again.
 */
#include "widgets/confirm_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics_fixture.h"
#include "graphics/scene.h"
#include "input/input_event.h"

namespace {

constexpr uint16_t kScreen = 0x0841, kKey = 0xF81F, kPanel = 0x1234, kOkPressed = 0x0F0F,
                   kCancelPressed = 0x7777;
// Points of the two buttons and of the panel outside both, in display coordinates.
constexpr int kOkX = 157, kOkY = 221, kCancelX = 157, kCancelY = 100, kPanelX = 100, kPanelY = 150;

// For a message that is not a stylus one, x carries the key, character or timer number and y is
// unused.
struct Step {
    uint32_t message;  // a stylus message, or a key, typed or timer message
    int x = 0, y = 0;
};

class ConfirmDialogTest : public GraphicsTest {
  protected:
    ConfirmDialogTest() {
        // The panel's outer three pixels are its key colour, as a rounded panel's corners are.
        InstallPictures({
            {532, MakeTestPicture(140, 264,
                                  [](int x, int y) {
                                      // In a picture of 140 by 264 this makes columns 0 to 2 and
                                      // 137 to 139, and rows 0 to 2 and 261 to 263, the key
                                      // colour.
                                      return x < 3 || y < 3 || x > 136 || y > 260 ? kKey : kPanel;
                                  })},
            {533, MakeTestPicture(30, 118, [](int, int) { return kOkPressed; })},
            {534, MakeTestPicture(30, 118, [](int, int) { return kCancelPressed; })},
        });
        scene.m_renderer.BackBuffer()->Fill(kScreen);
        SetModalInputState(&held);
        // A request left from an earlier test would make the dialog answer 0 without waiting.
        ClearQuitRequest();
    }
    ~ConfirmDialogTest() override {
        // Takes the pointer back before the member it points to is destroyed.
        SetModalInputState(nullptr);
        ClearQuitRequest();
    }

    // Queues all the steps before the dialog opens. Steps that end without a lift on a button give
    // 0, because running out of messages counts as a quit.
    int32_t Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            // Relies on the down message being numbered between move and up.
            const bool stylus =
                s.message >= platform::kMsgStylusMove && s.message <= platform::kMsgStylusUp;
            m_backend.Post({s.message, stylus ? 0u : static_cast<uint32_t>(s.x),
                            stylus ? platform::MakePoint(s.x, s.y) : 0u});
        }
        CConfirmDialog dialog(&scene, nullptr);
        return dialog.Run();
    }
    uint16_t Screen(int x, int y) const { return scene.m_renderer.BackBuffer()->Pixel(x, y); }

    CScene scene{1, 3, 240, 320};
    HeldInputState held;
};

constexpr uint32_t kDown = platform::kMsgStylusDown, kMove = platform::kMsgStylusMove,
                   kUp = platform::kMsgStylusUp;

}  // namespace

// Where the press began does not matter, and a lift on neither button leaves the dialog open for
// the next tap. Row 280 is still OK, but 281 is not, so that case goes on to CANCEL and gives 0
// where a hit would have given 1.
TEST_F(ConfirmDialogTest, TheLiftDecidesTheAnswer) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int32_t answer;
    } cases[] = {
        {"OK", {{kDown, kOkX, kOkY}, {kUp, kOkX, kOkY}}, 1},
        {"CANCEL", {{kDown, kCancelX, kCancelY}, {kUp, kCancelX, kCancelY}}, 0},
        {"pressed on OK, lifted on CANCEL",
         {{kDown, kOkX, kOkY}, {kMove, kCancelX, kCancelY}, {kUp, kCancelX, kCancelY}},
         0},
        {"pressed on CANCEL, lifted on OK", {{kDown, kCancelX, kCancelY}, {kUp, kOkX, kOkY}}, 1},
        {"lifted beside the buttons, then OK",
         {{kDown, kPanelX, kPanelY},
          {kUp, kPanelX, kPanelY},
          {kDown, kOkX, kOkY},
          {kUp, kOkX, kOkY}},
         1},
        {"pressed on OK, lifted outside, then CANCEL",
         {{kDown, kOkX, kOkY},
          {kUp, 20, 20},
          {kDown, kCancelX, kCancelY},
          {kUp, kCancelX, kCancelY}},
         0},
        // Both rectangles take their right and bottom edges in.
        {"OK's bottom-right edge", {{kDown, 172, 280}, {kUp, 172, 280}}, 1},
        {"CANCEL's top-left corner", {{kDown, 142, 41}, {kUp, 142, 41}}, 0},
        {"one past OK's bottom edge, then CANCEL",
         {{kDown, 150, 281},
          {kUp, 150, 281},
          {kDown, kCancelX, kCancelY},
          {kUp, kCancelX, kCancelY}},
         0},
    };
    // The runs share one fixture, so each case must end on a button: a remembered quit would turn
    // the later answers into 0.
    for (const Case& c : cases) EXPECT_EQ(Run(c.steps), c.answer) << c.what;
}

// The tap on OK would give 1 if it counted, so the 0 shows it was passed over. The key has to be
// up again before the closing tap on CANCEL, or that tap would be ignored too.
TEST_F(ConfirmDialogTest, KeysAndTypingDoNothing) {
    // A tap while a key is held reads as a keys event in the dialog: it answers nothing.
    EXPECT_EQ(Run({{platform::kMsgKeyDown, platform::kKeyAction},
                   {kDown, kOkX, kOkY},
                   {kUp, kOkX, kOkY},
                   {platform::kMsgKeyUp, platform::kKeyAction},
                   {platform::kMsgHotKey, platform::kKeyApp1},
                   {platform::kMsgKeyUp, platform::kKeyApp1},
                   {platform::kMsgTyped, 'A'},
                   {platform::kMsgDesktopKeyDown, platform::kDesktopEnter},
                   {platform::kMsgDesktopKeyUp, platform::kDesktopEnter},
                   {platform::kMsgTimer, 1},
                   {kDown, kCancelX, kCancelY},
                   {kUp, kCancelX, kCancelY}}),
              0);
    // Tells CANCEL's 0 apart from the 0 of a quit.
    EXPECT_FALSE(QuitRequested());
}

TEST_F(ConfirmDialogTest, PressedLooksAreTakenBackWithoutTouchingTheScreenAround) {
    // Nothing follows the lift outside: the dialog meets the end of the messages as a quit.
    EXPECT_EQ(Run({{kDown, kOkX, kOkY}, {kMove, kPanelX, kPanelY}, {kUp, kPanelX, kPanelY}}), 0);
    EXPECT_EQ(Screen(kOkX, kOkY), kPanel);
    EXPECT_EQ(Screen(kPanelX, kPanelY), kPanel);
    // The panel's key-coloured margin never covers the screen, not even after the take-back.
    EXPECT_EQ(Screen(55, 26), kScreen);
    // The panel starts at column 55, so 56 lies in its key margin, while 54 is just outside the
    // panel.
    EXPECT_EQ(Screen(56, 150), kScreen);
    EXPECT_EQ(Screen(54, 150), kScreen);
    const auto& presents = m_backend.presents;
    // One present each for opening, pressing and taking back; the lift outside adds none. The
    // count is asserted first because the next lines index the list.
    ASSERT_EQ(presents.size(), 3u);
    // The panel at (55, 26) plus its size, 140 by 264, gives 195 and 290.
    EXPECT_EQ(presents[0], std::vector{R(55, 26, 195, 290)});
    EXPECT_EQ(presents[1], std::vector{R(142, 162, 172, 280)});  // OK pressed
    // Taking the pressed look back presents the whole panel, not just the button.
    EXPECT_EQ(presents[2], std::vector{R(55, 26, 195, 290)});
}

TEST_F(ConfirmDialogTest, PressShowsThePressedLookUntilTheLift) {
    m_backend.Post({kDown, 0, platform::MakePoint(kCancelX, kCancelY)});
    // Zero is none of the test colours, so a callback that never ran would fail the check.
    uint16_t whilePressed = 0;
    // Queued between the press and the lift, so it reads the pixel while Run is still going; once
    // Run returns, the panel is back.
    m_backend.CallAt(m_backend.Now(), [&] { whilePressed = Screen(kCancelX, kCancelY); });
    m_backend.Post({kUp, 0, platform::MakePoint(kCancelX, kCancelY)});
    CConfirmDialog dialog(&scene, nullptr);
    EXPECT_EQ(dialog.Run(), 0);
    EXPECT_EQ(whilePressed, kCancelPressed);
    EXPECT_EQ(Screen(kCancelX, kCancelY), kPanel);
}

TEST_F(ConfirmDialogTest, ClosingTheWindowAnswersCancelAndIsRemembered) {
    m_backend.Post({kDown, 0, platform::MakePoint(kOkX, kOkY)});
    // Falls between the press and the lift on OK, so the quit ends the dialog before that lift
    // could answer 1.
    m_backend.QuitAt(m_backend.Now() + 50);
    m_backend.PostAt(m_backend.Now() + 100, {kUp, 0, platform::MakePoint(kOkX, kOkY)});
    CConfirmDialog dialog(&scene, nullptr);
    EXPECT_EQ(dialog.Run(), 0);
    EXPECT_TRUE(QuitRequested());
    // A dialog opened after the quit does not wait at all.
    EXPECT_EQ(Run({{kDown, kOkX, kOkY}, {kUp, kOkX, kOkY}}), 0);
}
