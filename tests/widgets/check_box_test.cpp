/*
 * Drives a CCheckBox through Init and HandleInput and compares its stored state, the picture on
 * show and the event it rewrites. Both test pictures are one flat colour, so a single pixel tells
 * which frame is displayed. A box has to go through Init before it is given input, since its
 * bounds, id and starting state come from there.
 */
#include "widgets/check_box.h"

#include <gtest/gtest.h>

#include "graphics/graphics_fixture.h"

namespace {

constexpr uint16_t kTicked = 0x07E0, kEmpty = 0xF800;
constexpr int kX = 160, kY = 145, kW = 18, kH = 24;

class CheckBoxTest : public GraphicsTest {
  protected:
    CheckBoxTest() {
        InstallPictures({
            {375, MakeTestPicture(kW, kH, [](int, int) { return kTicked; })},
            {376, MakeTestPicture(kW, kH, [](int, int) { return kEmpty; })},
        });
    }

    // As the options screen makes its boxes.
    static void InitBox(CCheckBox& box, int32_t state) {
        box.Init({.id = 8,
                  .x = kX,
                  .y = kY,
                  .width = kW,
                  .height = kH,
                  .firstPicture = 375,
                  .lastPicture = 376,
                  .state = state});
    }

    static InputEvent Event(int32_t type, int x, int y) {
        InputEvent e;
        e.type = type;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return e;
    }

    // Reads through m_picture, so call it only after Init has given the box a frame.
    static uint16_t Shown(const CCheckBox& b) { return b.m_sprite.m_picture->Pixel(0, 0); }
};

TEST_F(CheckBoxTest, InitShowsTheFrameOfItsState) {
    for (int32_t state : {0, 1}) {
        CCheckBox box;
        InitBox(box, state);
        EXPECT_EQ(box.m_state, state);
        // State is the index into the frames: 0 shows picture 375, the ticked colour, and 1 shows
        // 376.
        EXPECT_EQ(Shown(box), state == 0 ? kTicked : kEmpty);
        EXPECT_EQ(box.m_id, 8);
        EXPECT_NE(box.m_frames, nullptr);
        EXPECT_EQ(box.m_sprite.m_hasSaveUnder, 0);
    }
}

TEST_F(CheckBoxTest, BorrowedFrameSetIsShownButNotOwned) {
    // Declared outside the inner block so that it outlives the box that borrows it.
    CFrameSet frames(375, 376, kW, kH);
    {
        CCheckBox box;
        // With a frame set passed in, no picture numbers are needed; state 1 picks m_frames[1].
        box.Init({.width = kW, .height = kH, .state = 1, .frames = &frames});
        EXPECT_EQ(box.m_frames, nullptr);
        EXPECT_EQ(box.m_sprite.m_picture, frames.m_frames[1]);
        box.Release();
    }
    // Still there after the box is gone.
    ASSERT_NE(frames.m_frames[0], nullptr);
    EXPECT_EQ(frames.m_frames[0]->Pixel(0, 0), kTicked);
}

TEST_F(CheckBoxTest, EachStylusDownFlipsAndReportsTheNewState) {
    CCheckBox box;
    InitBox(box, 0);
    for (int32_t expected : {1, 0, 1}) {
        // Built afresh for each press, because a taken event comes back with its type changed.
        InputEvent e = Event(kEventStylusDown, kX + 5, kY + 5);
        ASSERT_EQ(box.HandleInput(e), 1);
        EXPECT_EQ(e.type, kEventCheckBoxToggled);
        EXPECT_EQ(e.controlId, 8);
        EXPECT_EQ(e.detail, expected);
        EXPECT_EQ(box.m_state, expected);
        EXPECT_EQ(Shown(box), expected == 0 ? kTicked : kEmpty);
        // The rest of the gesture is left for others, and a lift elsewhere undoes nothing.
        for (int32_t type : {kEventStylusHeld, kEventStylusUp}) {
            InputEvent rest = Event(type, kX + 100, kY + 100);
            EXPECT_EQ(box.HandleInput(rest), 0);
            EXPECT_EQ(rest.type, type);
        }
        EXPECT_EQ(box.m_state, expected);
    }
}

TEST_F(CheckBoxTest, OnlyAStylusDownOnTheBoxFlipsIt) {
    CCheckBox box;
    InitBox(box, 0);
    // Held and lifted on the box, keys, timer passes: none flips it.
    for (int32_t type :
         {kEventStylusHeld, kEventStylusUp, kEventNothing, kEventKeys, kEventScreenEntered}) {
        // The point is on the box, so the event type alone decides that it is refused.
        InputEvent e = Event(type, kX + 5, kY + 5);
        EXPECT_EQ(box.HandleInput(e), 0) << type;
        EXPECT_EQ(e.type, type);
    }
    // Inclusive bounds: the right and bottom edges are on the box, one beyond is not.
    struct Case {
        // With x 160 and width 18, column 178 still hits and 179 misses; with y 145 and height 24,
        // row 169 hits and 170 misses.
        int x, y;
        bool hit;
    } cases[] = {{kX, kY, true},      {kX + kW, kY + kH, true}, {kX - 1, kY, false},
                 {kX, kY - 1, false}, {kX + kW + 1, kY, false}, {kX, kY + kH + 1, false}};
    for (const Case& c : cases) {
        // One box serves all the cases, so its state carries over: the two hits take it from 0 to
        // 1 and back to 0.
        const int32_t before = box.m_state;
        InputEvent e = Event(kEventStylusDown, c.x, c.y);
        EXPECT_EQ(box.HandleInput(e), c.hit ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(box.m_state != before, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(CheckBoxTest, AStateOtherThanZeroOrOneIgnoresTaps) {
    // One value on each side of the valid pair. The displayed picture is not checked, as the range
    // holds just frames 0 and 1.
    for (int32_t state : {2, -1}) {
        CCheckBox box;
        InitBox(box, state);
        InputEvent e = Event(kEventStylusDown, kX + 5, kY + 5);
        EXPECT_EQ(box.HandleInput(e), 0);
        EXPECT_EQ(e.type, kEventStylusDown);
        EXPECT_EQ(box.m_state, state);
    }
}

}  // namespace
