/*
 * Tests a button's life from press to lift, alone and in a view's list of controls. HandleInput
 * speaks in two ways: it answers 1 when the button took the event, and it may rewrite the event in
 * place, turning a press into kEventNothing and a lift on the button into kEventButtonActivated
 * with the button's id. The tests therefore keep their events in variables and look at them after
 * the call. Between press and lift m_tracking is set, and the button takes what comes, wherever it
 * points. Each test picture is a flat colour, so one pixel tells which frame is showing.
 */
#include "widgets/button.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics_fixture.h"
#include "graphics/scene.h"
#include "screens/view.h"

namespace {

constexpr uint16_t kIdleColour = 0x1111, kPressedColour = 0x2222, kKnobColour = 0x3333;
constexpr int kX = 50, kY = 60, kW = 8, kH = 4;

// Installs the pictures before each test body, because Init looks them up by id: 10 and 11 are the
// idle and pressed frames of a normal button, 20 is the only frame of the knob.
class ButtonTest : public GraphicsTest {
  protected:
    ButtonTest() {
        InstallPictures({
            {10, MakeTestPicture(kW, kH, [](int, int) { return kIdleColour; })},
            {11, MakeTestPicture(kW, kH, [](int, int) { return kPressedColour; })},
            {20, MakeTestPicture(kW, kH, [](int, int) { return kKnobColour; })},
        });
    }

    // The program's usual button: interval 100, mode 65535, no save-under, not keyed.
    static void InitButton(CButton& b, uint16_t id = 7, uint32_t first = 10, uint32_t last = 11,
                           int x = kX, int y = kY) {
        // Of the values after the two picture ids, the second number sets m_visible and the first
        // flag sets keying; the tests for an invisible and for a keyed button call Init directly
        // to change these.
        b.Init(id, x, y, kW, kH, first, last, 0, 1, false, false, 100, 65535, false);
    }

    // Coordinates are narrowed to 16 bits. Key lists and control ids are not set here; a test that
    // needs them fills them in afterwards.
    static InputEvent Event(int32_t type, int x = 0, int y = 0) {
        InputEvent e;
        e.type = type;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return e;
    }

    static uint16_t Shown(const CButton& b) { return b.m_sprite.m_picture->Pixel(0, 0); }
};

TEST_F(ButtonTest, InitLoadsBothFramesAndStartsIdle) {
    CButton b;
    InitButton(b);
    EXPECT_EQ(b.m_id, 7);
    EXPECT_EQ(b.m_sprite.m_x, kX);
    EXPECT_EQ(b.m_sprite.m_y, kY);
    // The picture range includes both ends: 10 to 11 is two frames.
    EXPECT_EQ(b.m_sprite.m_count, 2);
    EXPECT_EQ(Shown(b), kIdleColour);
    EXPECT_EQ(b.m_state, CButton::kIdle);
    EXPECT_EQ(b.m_tracking, 0);
    EXPECT_EQ(b.m_visible, 1);
    EXPECT_EQ(b.m_sprite.m_keyed, 0);
    EXPECT_EQ(b.m_sprite.m_hasSaveUnder, 0);
}

TEST_F(ButtonTest, KeyedButtonTakesItsKeyFromTheTopLeftPixel) {
    // Only the corner pixel differs from the rest, so a key taken from anywhere else would come
    // out as 0x0101.
    InstallPictures({{30, MakeTestPicture(kW, kH, [](int x, int y) {
                          return static_cast<uint16_t>(x == 0 && y == 0 ? 0xF81F : 0x0101);
                      })}});
    CButton b;
    b.Init(1, 0, 0, kW, kH, 30, 30, 0, 1, true, false, 100, 65535, false);
    EXPECT_EQ(b.m_sprite.m_keyed, 1);
    EXPECT_EQ(b.m_sprite.m_key, 0xF81F);
}

TEST_F(ButtonTest, HitAreaIncludesTheRightAndBottomEdges) {
    CButton b;
    InitButton(b);
    // With the button at (50, 60) and 8 x 4 in size, the hit area runs from 50 to 58 and from 60
    // to 64, both ends included. So (58, 64) is a hit, and 59 or 65 is a miss, although the
    // picture's last pixel is at (57, 63).
    struct Case {
        int x, y;
        uint8_t hit;
    } cases[] = {
        {kX, kY, 1},          {kX + kW, kY + kH, 1}, {kX + kW, kY, 1},
        {kX, kY + kH, 1},     {kX - 1, kY, 0},       {kX, kY - 1, 0},
        {kX + kW + 1, kY, 0}, {kX, kY + kH + 1, 0},  {kX + kW + 1, kY + kH + 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
        // A tap on the edge activates, one past it is left alone.
        InputEvent down = Event(kEventStylusDown, c.x, c.y);
        EXPECT_EQ(b.HandleInput(down), c.hit) << c.x << "," << c.y;
        InputEvent up = Event(kEventStylusUp, c.x, c.y);
        // The lift is also what returns the button to idle, so that the next case starts without a
        // press left over.
        b.HandleInput(up);
        EXPECT_EQ(up.type, c.hit ? kEventButtonActivated : kEventStylusUp) << c.x << "," << c.y;
    }
    // The hit area follows the sprite.
    b.m_sprite.m_x = 0;
    // The sprite now starts at x = 0, so its right edge is x = 8, which is kW. The old place at x
    // = 50 no longer counts.
    EXPECT_EQ(b.HitTest(kW, kY), 1);
    EXPECT_EQ(b.HitTest(kX, kY), 0);
}

TEST_F(ButtonTest, TapOnTheButtonSwallowsThePressAndActivatesOnTheLift) {
    CButton b;
    InitButton(b);
    InputEvent down = Event(kEventStylusDown, kX + 2, kY + 2);
    EXPECT_EQ(b.HandleInput(down), 1);
    EXPECT_EQ(down.type, kEventNothing);  // nothing later sees the press
    EXPECT_EQ(b.m_state, CButton::kPressed);
    EXPECT_EQ(b.m_tracking, 1);
    EXPECT_EQ(Shown(b), kPressedColour);

    InputEvent up = Event(kEventStylusUp, kX + 3, kY + 1);
    // A foreign id is put in first to show that the activation replaces it.
    up.controlId = 99;
    EXPECT_EQ(b.HandleInput(up), 1);
    EXPECT_EQ(up.type, kEventButtonActivated);
    EXPECT_EQ(up.controlId, 7);
    EXPECT_EQ(b.m_state, CButton::kIdle);
    EXPECT_EQ(b.m_tracking, 0);
    EXPECT_EQ(Shown(b), kIdleColour);

    // The lift ends tracking: a second lift belongs to someone else.
    InputEvent again = Event(kEventStylusUp, kX + 3, kY + 1);
    EXPECT_EQ(b.HandleInput(again), 0);
    EXPECT_EQ(again.type, kEventStylusUp);
}

TEST_F(ButtonTest, SlidingOffBeforeTheLiftCancelsButConsumesTheLift) {
    CButton b;
    InitButton(b);
    InputEvent down = Event(kEventStylusDown, kX + 1, kY + 1);
    b.HandleInput(down);
    InputEvent moved = Event(kEventStylusHeld, kX + 40, kY + 40);
    // Far off the button, yet still taken: once a press has begun, tracking decides and not the
    // position.
    EXPECT_EQ(b.HandleInput(moved), 1);
    EXPECT_EQ(Shown(b), kPressedColour);  // the press shows until the lift

    InputEvent up = Event(kEventStylusUp, kX + 40, kY + 40);
    // This id must survive. A cancelled lift is taken but left unchanged, so nobody can read it as
    // an activation of this button.
    up.controlId = 99;
    EXPECT_EQ(b.HandleInput(up), 1);
    EXPECT_EQ(up.type, kEventStylusUp);
    EXPECT_EQ(up.controlId, 99);
    EXPECT_EQ(b.m_state, CButton::kIdle);
    EXPECT_EQ(b.m_tracking, 0);
    EXPECT_EQ(Shown(b), kIdleColour);
}

TEST_F(ButtonTest, PressElsewhereThenLiftOnTheButtonDoesNothing) {
    CButton b;
    InitButton(b);
    // The press misses the button, so tracking does not begin, and neither sliding onto the button
    // nor lifting there can start it.
    const InputEvent sequence[] = {
        Event(kEventStylusDown, 0, 0),
        Event(kEventStylusHeld, kX + 1, kY + 1),
        Event(kEventStylusUp, kX + 1, kY + 1),
    };
    // Taken by copy, since HandleInput may write to the event and the sequence is const.
    for (InputEvent e : sequence) {
        const int32_t type = e.type;
        EXPECT_EQ(b.HandleInput(e), 0) << type;
        EXPECT_EQ(e.type, type);
        EXPECT_EQ(b.m_state, CButton::kIdle);
        EXPECT_EQ(Shown(b), kIdleColour);
    }
}

// Counts the calls of the OnHeld hook, which HandleInput makes for an event swallowed while the
// button is held, other than a press or the lift.
class CountingButton : public CButton {
  public:
    void OnHeld() override { ++held; }
    int held = 0;
};

TEST_F(ButtonTest, HeldButtonSwallowsEveryEventUntilTheLift) {
    CountingButton b;
    InitButton(b);
    InputEvent keys = Event(kEventKeys);
    keys.keyCount = 1;
    keys.keys[0] = kInputUp;
    // Before the press the same events pass by.
    for (InputEvent e : {Event(kEventNothing), Event(kEventStylusHeld, kX, kY), keys,
                         Event(kEventScreenEntered)}) {
        EXPECT_EQ(b.HandleInput(e), 0) << e.type;
    }
    EXPECT_EQ(b.held, 0);

    InputEvent down = Event(kEventStylusDown, kX, kY);
    b.HandleInput(down);
    int expectedHeld = 0;
    // The stylus position is now off the button, and even another control's activation is among
    // the events. Each one is taken with its type unchanged and adds exactly one OnHeld call.
    for (InputEvent e : {Event(kEventNothing), Event(kEventStylusHeld, 0, 0), keys,
                         Event(kEventScreenEntered), Event(kEventButtonActivated)}) {
        const InputEvent before = e;
        EXPECT_EQ(b.HandleInput(e), 1) << before.type;
        EXPECT_EQ(e.type, before.type);
        EXPECT_EQ(b.held, ++expectedHeld);
    }
    // A second press while held is swallowed without a held call.
    InputEvent secondDown = Event(kEventStylusDown, kX, kY);
    EXPECT_EQ(b.HandleInput(secondDown), 1);
    EXPECT_EQ(b.held, expectedHeld);

    // The lift ends the hold without a call of its own: the count checked at the end is still the
    // one from the loop.
    InputEvent up = Event(kEventStylusUp, kX, kY);
    b.HandleInput(up);
    InputEvent after = Event(kEventNothing);
    EXPECT_EQ(b.HandleInput(after), 0);
    EXPECT_EQ(b.held, expectedHeld);
}

TEST_F(ButtonTest, DisabledButtonIgnoresEverythingAndKeepsItsPicture) {
    CButton b;
    InitButton(b);
    InputEvent down = Event(kEventStylusDown, kX, kY);
    b.HandleInput(down);
    b.m_state = CButton::kDisabled;  // disabled while showing the pressed picture
    // The list includes the lift that would normally end the press. The disabled button lets it go
    // by, which is why the pressed picture is still showing afterwards.
    for (InputEvent e :
         {Event(kEventStylusDown, kX, kY), Event(kEventNothing), Event(kEventStylusUp, kX, kY)}) {
        const int32_t type = e.type;
        EXPECT_EQ(b.HandleInput(e), 0) << type;
        EXPECT_EQ(e.type, type);
    }
    EXPECT_EQ(Shown(b), kPressedColour);
    EXPECT_EQ(b.m_state, CButton::kDisabled);

    // Enabled again it works as before; the press it missed never counts.
    b.m_state = CButton::kIdle;
    // The lift went by while the button was disabled, so the test clears the tracking of the first
    // press by hand, together with the state.
    b.m_tracking = 0;
    InputEvent tap = Event(kEventStylusDown, kX, kY);
    EXPECT_EQ(b.HandleInput(tap), 1);
}

TEST_F(ButtonTest, OnePictureKnobLooksTheSameWhenPressed) {
    CButton knob;
    InitButton(knob, 3, 20, 20);
    // First and last picture are the same id, so there is a single frame. A press changes the
    // state but has no other picture to switch to.
    EXPECT_EQ(knob.m_sprite.m_count, 1);
    InputEvent down = Event(kEventStylusDown, kX, kY);
    EXPECT_EQ(knob.HandleInput(down), 1);
    EXPECT_EQ(knob.m_state, CButton::kPressed);
    EXPECT_EQ(Shown(knob), kKnobColour);
}

TEST_F(ButtonTest, InvisibleButtonStillTakesTaps) {
    CButton b;
    // The zero just before the flags makes the button invisible. That affects drawing only: press
    // and lift are handled as usual.
    b.Init(5, kX, kY, kW, kH, 10, 11, 0, 0, false, false, 100, 65535, false);
    EXPECT_EQ(b.m_visible, 0);
    InputEvent down = Event(kEventStylusDown, kX, kY);
    EXPECT_EQ(b.HandleInput(down), 1);
    InputEvent up = Event(kEventStylusUp, kX, kY);
    b.HandleInput(up);
    EXPECT_EQ(up.type, kEventButtonActivated);
    EXPECT_EQ(up.controlId, 5);
}

TEST_F(ButtonTest, ReleaseFreesOwnedPicturesButLeavesSharedOnesAlone) {
    CButton owned;
    InitButton(owned);
    // Init loaded these pictures for the button itself, so Release frees them and clears m_frames;
    // the second call then starts from null.
    owned.Release();
    EXPECT_EQ(owned.m_frames, nullptr);
    owned.Release();  // twice is harmless

    // The unique pointers own the pictures and `raw` is the plain array that InitShared takes.
    // Both are declared outside the block below, so they outlive the button that borrows them.
    std::vector<std::unique_ptr<CPicture>> pictures;
    std::vector<CPicture*> raw;
    for (uint16_t colour : {kIdleColour, kPressedColour}) {
        pictures.push_back(MakePicture(kW, kH, [colour](int, int) { return colour; }));
        raw.push_back(pictures.back().get());
    }
    {
        // Lives in its own block so that the destructor runs too: the pictures have to survive
        // both it and Release.
        CButton shared;
        shared.InitShared(9, kX, kY, kW, kH, raw.data(), 2, 0, 1, false, false, 100, 65535, false);
        EXPECT_EQ(Shown(shared), kIdleColour);
        InputEvent down = Event(kEventStylusDown, kX, kY);
        shared.HandleInput(down);
        EXPECT_EQ(Shown(shared), kPressedColour);
        shared.Release();
    }
    // Still whole after the button is gone.
    for (const auto& p : pictures) {
        ASSERT_NE(p->m_surface, nullptr);
        EXPECT_EQ(p->m_width, kW);
    }
    // Reads the far corner, to show that the pixels are still there and not only the picture's
    // fields.
    EXPECT_EQ(pictures[1]->Pixel(kW - 1, kH - 1), kPressedColour);
}

// The overrides do nothing, so what the tests see is the control handling of CView itself.
class PlainView : public CView {
  public:
    void Enter() override {}
    void Leave() override {}
    int Process(InputEvent&) override { return 0; }
};

// Two buttons over the same spot, A listed before B, offered taps the way screens do.
TEST_F(ButtonTest, InAControlListTheFirstAbleButtonTakesTheTap) {
    struct Case {
        const char* what;
        int32_t stateA;
        uint8_t visibleA;
        // Id of the button that should end up activated: 1 for A, 2 for B.
        uint16_t activated;
    } cases[] = {
        {"overlapping: the first listed wins", CButton::kIdle, 1, 1},
        {"a disabled first button passes the tap on", CButton::kDisabled, 1, 2},
        {"an invisible button still takes the tap", CButton::kIdle, 0, 1},
    };
    for (const Case& c : cases) {
        CScene scene(1, 3, 240, 320);
        PlainView view;
        // ShowControl puts a control's sprite into this scene, so the scene has to be set before
        // the loop below.
        view.m_scene = &scene;
        CButton a, b;
        InitButton(a, 1);
        // B starts at (52, 61) and reaches to (60, 65), while A covers (50, 60) to (58, 64). The
        // tap at (54, 62) lies on both, so only the order in the list and A's state can decide.
        InitButton(b, 2, 10, 11, kX + 2, kY + 1);
        a.m_state = c.stateA;
        a.m_visible = c.visibleA;
        for (CButton* button : {&a, &b}) {
            view.AddControl(button);
            view.ShowControl(button, CView::kControlLayer);
        }
        // An invisible button gets no sprite in the scene, but it stays in the list of controls
        // and can still take the tap.
        EXPECT_EQ(scene.m_sprites.Count(), c.visibleA ? 2 : 1) << c.what;

        InputEvent down = Event(kEventStylusDown, kX + 4, kY + 2);
        EXPECT_EQ(view.OfferToControls(down), 1) << c.what;
        InputEvent up = Event(kEventStylusUp, kX + 4, kY + 2);
        EXPECT_EQ(view.OfferToControls(up), 1) << c.what;
        EXPECT_EQ(up.type, kEventButtonActivated) << c.what;
        EXPECT_EQ(up.controlId, c.activated) << c.what;
        // The button that did not get the tap must not be tracking, or it would go on to swallow
        // the events that follow.
        EXPECT_EQ((c.activated == 1 ? b : a).m_tracking, 0) << c.what;
    }
}

TEST_F(ButtonTest, HeldButtonHidesEveryEventFromTheRestOfTheList) {
    CScene scene(1, 3, 240, 320);
    PlainView view;
    view.m_scene = &scene;
    CButton held, other;
    InitButton(held, 1);
    // Covers (0, 0) to (8, 4), so the held event and the lift at (0, 0) below land on this button
    // and would be its to see if the first one let them through.
    InitButton(other, 2, 10, 11, 0, 0);  // somewhere else
    view.AddControl(&held);
    view.AddControl(&other);

    InputEvent down = Event(kEventStylusDown, kX, kY);
    ASSERT_EQ(view.OfferToControls(down), 1);
    // Sliding over the other button and keys on the way reach nothing else.
    InputEvent keys = Event(kEventKeys, 0, 0);
    keys.keyCount = 1;
    keys.keys[0] = kInputAction;
    for (InputEvent e : {Event(kEventStylusHeld, 0, 0), keys, Event(kEventNothing, 0, 0)}) {
        const int32_t type = e.type;
        EXPECT_EQ(view.OfferToControls(e), 1) << type;
        EXPECT_EQ(e.type, type);
    }
    InputEvent lift = Event(kEventStylusUp, 0, 0);
    EXPECT_EQ(view.OfferToControls(lift), 1);
    EXPECT_EQ(lift.type, kEventStylusUp);  // lifted off the held one: cancelled
    EXPECT_EQ(other.m_tracking, 0);
    // Even a cancelled lift lets go of the list: the next event passes both buttons untaken.
    InputEvent idle = Event(kEventNothing);
    EXPECT_EQ(view.OfferToControls(idle), 0);
}

}  // namespace
