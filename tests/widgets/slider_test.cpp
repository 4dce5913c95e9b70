#include "widgets/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics_fixture.h"
#include "graphics/scene.h"

namespace {

// The options screen's music slider: track 36 x 172 at (63, 25), knob 36 x 22, 0 ... 70, step 6.
constexpr int kX = 63, kY = 25, kTrackW = 36, kTrackH = 172, kKnobW = 36, kKnobH = 22;
constexpr uint16_t kTrackColour = 0x0010, kKnobColour = 0xFFE0, kKey = 0xF81F;

// Keyed pictures: the top-left pixel is the key.
uint16_t Keyed(int x, int y, uint16_t colour) {
    return x == 0 && y == 0 ? kKey : colour;
}

// The knob's y for a value, and the stylus row whose value is v (the knob's centre).
constexpr int KnobY(int v) {
    return kY + kTrackH - 2 * v - kKnobH;
}
constexpr int RowOf(int v) {
    return KnobY(v) + kKnobH / 2;
}

class SliderTest : public GraphicsTest {
  protected:
    SliderTest() {
        InstallPictures({
            {380, MakeTestPicture(kTrackW, kTrackH,
                                  [](int x, int y) { return Keyed(x, y, kTrackColour); })},
            {377, MakeTestPicture(kKnobW, kKnobH,
                                  [](int x, int y) { return Keyed(x, y, kKnobColour); })},
        });
    }

    static CSlider::Options Options(int32_t value) {
        return {.id = 5,
                .x = kX,
                .y = kY,
                .trackWidth = kTrackW,
                .trackHeight = kTrackH,
                .knobWidth = kKnobW,
                .knobHeight = kKnobH,
                .trackFirstPicture = 380,
                .trackLastPicture = 380,
                .knobFirstPicture = 377,
                .knobLastPicture = 377,
                .min = 0,
                .max = 70,
                .value = value,
                .step = 6,
                .keyed = true};
    }

    static InputEvent Event(int32_t type, int y, int x = kX + 10) {
        InputEvent e;
        e.type = type;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return e;
    }

    // What a whole stylus gesture on the slider reported, one entry per event.
    struct Report {
        uint8_t taken;
        InputEvent event;
    };
    static Report Feed(CSlider& s, int32_t type, int y, int x = kX + 10) {
        InputEvent e = Event(type, y, x);
        const uint8_t taken = s.HandleInput(e);
        return {taken, e};
    }
};

TEST_F(SliderTest, InitWorksOutScaleRepeatAndKnob) {
    CSlider s;
    s.Init(Options(64));
    EXPECT_EQ(s.m_pixelsPerUnit, 2);  // 150 / 71
    EXPECT_EQ(s.m_repeatDelay, 2);    // 180 / 71
    EXPECT_EQ(s.m_step, 6);
    EXPECT_EQ(s.m_value, 64);
    EXPECT_EQ(s.m_state, CSlider::kIdle);
    EXPECT_EQ(s.m_knob->m_sprite.m_x, kX);
    EXPECT_EQ(s.m_knob->m_sprite.m_y, 47);
    EXPECT_EQ(s.m_knob->m_sprite.m_hasSaveUnder, 1);
    EXPECT_EQ(s.m_knob->m_id, 0);
    EXPECT_EQ(s.m_sprite.m_picture->Pixel(5, 5), kTrackColour);
    EXPECT_EQ(s.m_knob->m_sprite.m_picture->Pixel(5, 5), kKnobColour);
}

TEST_F(SliderTest, InitialValueOutsideTheRangeStartsAtHalfTheMaximum) {
    struct Case {
        int32_t value;
        int16_t expected;
    } cases[] = {{0, 0},      {35, 35},    {70, 70},     {71, 35},     {-1, 35},
                 {65536, 35}, {65560, 35}, {-65536, 35}, {1 << 30, 35}};
    for (const Case& c : cases) {
        CSlider s;
        s.Init(Options(c.value));
        EXPECT_EQ(s.m_value, c.expected) << c.value;
        EXPECT_EQ(s.m_knob->m_sprite.m_y, KnobY(c.expected)) << c.value;
    }
    CSlider ends;
    ends.Init(Options(0));
    EXPECT_EQ(ends.m_knob->m_sprite.m_y, 175);
    ends.Init(Options(70));
    EXPECT_EQ(ends.m_knob->m_sprite.m_y, 35);
}

TEST_F(SliderTest, OddRangesAndStepsGetTheirFallbacks) {
    struct Case {
        int16_t min, max;
        int8_t step;
        int16_t wantMax;
        int8_t wantStep;
        int8_t wantPixels;
        int16_t wantDelay;
    } cases[] = {
        {0, 70, 0, 70, 3, 2, 1},      // no step
        {0, 70, 71, 70, 3, 2, 1},     // a step past the maximum
        {0, 70, -6, 70, 3, 2, 1},     // a negative step
        {0, -5, 6, 10, 6, 13, 16},    // a negative maximum is 10
        {50, 10, 6, 10, 6, 1, 15},    // min above max: no division by an empty range
        {11, 10, 6, 10, 6, 1, 15},    // an empty range
        {0, 1000, 6, 1000, 6, 1, 0},  // more values than pixels
    };
    for (const Case& c : cases) {
        CSlider s;
        CSlider::Options o = Options(5);
        o.min = c.min;
        o.max = c.max;
        o.step = c.step;
        s.Init(o);
        EXPECT_EQ(s.m_max, c.wantMax) << c.min << ".." << c.max;
        EXPECT_EQ(s.m_step, c.wantStep) << c.min << ".." << c.max;
        EXPECT_EQ(s.m_pixelsPerUnit, c.wantPixels) << c.min << ".." << c.max;
        EXPECT_EQ(s.m_repeatDelay, c.wantDelay) << c.min << ".." << c.max;
    }
}

TEST_F(SliderTest, ShowPutsTheKnobAboveTheTrack) {
    CScene scene(1, 3, 240, 320);
    CSlider s;
    s.Init(Options(64));
    s.Show(scene, 10);
    EXPECT_EQ(scene.m_sprites.Count(), 2);
    EXPECT_EQ(s.m_sprite.m_layer, 10);
    EXPECT_EQ(s.m_knob->m_sprite.m_layer, 11);
    scene.RedrawAll();
    const CDisplaySurface& screen = *scene.m_renderer.BackBuffer();
    // The knob is drawn over the track for the present, then taken off the back buffer again.
    EXPECT_EQ(screen.Pixel(kX + 1, 50), kTrackColour);
    EXPECT_EQ(m_backend.ViewPixel(319 - 50, kX + 1), kKnobColour);
    EXPECT_EQ(m_backend.ViewPixel(319 - 30, kX + 1), kTrackColour);
}

TEST_F(SliderTest, DraggingFollowsTheStylusStopsAtTheEndsAndEndsWithOneRelease) {
    CSlider s;
    s.Init(Options(64));
    // Down on the knob: taken, not rewritten.
    Report r = Feed(s, kEventStylusDown, 50);
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(r.event.type, kEventStylusDown);
    EXPECT_EQ(s.m_state, CSlider::kDragging);
    EXPECT_EQ(s.m_knob->m_state, CButton::kPressed);
    EXPECT_EQ(s.m_knob->m_sprite.m_picture->Pixel(5, 5), kKnobColour);  // one picture

    r = Feed(s, kEventStylusHeld, RowOf(40));
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(r.event.type, kEventSliderMoved);
    EXPECT_EQ(r.event.detail, CSlider::kDragged);
    EXPECT_EQ(r.event.sliderValue, 40);
    EXPECT_EQ(r.event.sliderPrevious, 64);
    EXPECT_EQ(r.event.sliderMin, 0);
    EXPECT_EQ(r.event.sliderMax, 70);
    EXPECT_EQ(r.event.controlId, 5);
    EXPECT_EQ(s.m_knob->m_sprite.m_y, KnobY(40));

    // The same row again changes nothing and reports nothing.
    EXPECT_EQ(Feed(s, kEventStylusHeld, RowOf(40)).taken, 0);

    // Beyond either end: one move to the end, then silence while it stays there.
    for (const auto& [row, end] : {std::pair{400, 0}, std::pair{-200, 70}}) {
        r = Feed(s, kEventStylusHeld, row);
        EXPECT_EQ(r.taken, 1);
        EXPECT_EQ(r.event.sliderValue, end);
        EXPECT_EQ(Feed(s, kEventStylusHeld, row + (end ? -50 : 50)).taken, 0);
        EXPECT_EQ(s.m_value, end);
        EXPECT_EQ(s.m_knob->m_sprite.m_y, KnobY(end));
    }

    r = Feed(s, kEventStylusUp, 0);
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(r.event.type, kEventSliderReleased);
    EXPECT_EQ(s.m_state, CSlider::kIdle);
    EXPECT_EQ(s.m_knob->m_state, CButton::kIdle);
    // Only one release: the next lift is not the slider's.
    r = Feed(s, kEventStylusUp, 0);
    EXPECT_EQ(r.taken, 0);
    EXPECT_EQ(r.event.type, kEventStylusUp);
}

TEST_F(SliderTest, StylusDownOnTheTrackAtTheCurrentValueIsNotTaken) {
    // A knob narrower than its track leaves track beside it at the value's own row.
    CSlider s;
    CSlider::Options narrow = Options(30);
    narrow.knobWidth = 20;
    s.Init(narrow);
    Report r = Feed(s, kEventStylusDown, RowOf(30), kX + 30);
    EXPECT_EQ(r.taken, 0);
    EXPECT_EQ(r.event.type, kEventStylusDown);
    EXPECT_EQ(s.m_value, 30);
    // Off the track altogether: nothing at all.
    CSlider t;
    t.Init(Options(30));
    for (const auto& [x, y] : {std::pair{kX - 1, 100}, std::pair{kX + kTrackW + 1, 100},
                               std::pair{kX + 5, kY - 1}, std::pair{kX + 5, kY + kTrackH + 1}}) {
        r = Feed(t, kEventStylusDown, y, x);
        EXPECT_EQ(r.taken, 0) << x << "," << y;
        EXPECT_EQ(t.m_state, CSlider::kIdle);
    }
}

TEST_F(SliderTest, HoldingTheTrackPagesTowardsThePressWithAPauseEachStep) {
    CSlider s;
    s.Init(Options(64));
    // Below the knob (larger y) at value 20: one step at once.
    Report r = Feed(s, kEventStylusDown, RowOf(20));
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(r.event.type, kEventSliderMoved);
    EXPECT_EQ(r.event.detail, CSlider::kSteppedDown);
    EXPECT_EQ(r.event.sliderValue, 58);
    EXPECT_EQ(r.event.sliderPrevious, 64);
    EXPECT_EQ(s.m_state, CSlider::kTrackPressed);

    // Held: 20 ms of the whole program per event, one step each while above the target, and
    // the stylus moving along the track does not move the target.
    std::vector<int> values;
    for (int i = 0; i < 12; ++i) {
        const uint32_t before = platform::TickCount();
        r = Feed(s, kEventStylusHeld, RowOf(65));
        EXPECT_EQ(platform::TickCount() - before, 20u);
        if (r.taken) {
            EXPECT_EQ(r.event.detail, CSlider::kSteppedDown);
            values.push_back(r.event.sliderValue);
        }
    }
    EXPECT_EQ(s.m_state, CSlider::kTrackHeld);
    // The last step passes the target of 20 by up to 5.
    EXPECT_EQ(values, (std::vector<int>{52, 46, 40, 34, 28, 22, 16}));
    EXPECT_EQ(s.m_knob->m_sprite.m_y, KnobY(16));

    r = Feed(s, kEventStylusUp, RowOf(65));
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(r.event.type, kEventSliderReleased);

    // Upwards, and never past the maximum.
    s.Init(Options(66));
    r = Feed(s, kEventStylusDown, kY + 2);
    EXPECT_EQ(r.event.detail, CSlider::kSteppedUp);
    EXPECT_EQ(r.event.sliderValue, 70);
    EXPECT_EQ(Feed(s, kEventStylusHeld, kY + 2).taken, 0);
    EXPECT_EQ(s.m_value, 70);
}

TEST_F(SliderTest, AStepThatChangesNothingIsNotTakenButTheLiftStillIs) {
    CSlider s;
    CSlider::Options narrow = Options(0);
    narrow.knobWidth = 20;
    s.Init(narrow);
    // The track's far end reads as a value below the minimum: the step down is empty.
    Report r = Feed(s, kEventStylusDown, kY + kTrackH, kX + 30);
    EXPECT_EQ(r.taken, 0);
    EXPECT_EQ(s.m_value, 0);
    EXPECT_EQ(s.m_state, CSlider::kTrackPressed);
    r = Feed(s, kEventStylusUp, kY + kTrackH);
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(r.event.type, kEventSliderReleased);
}

}  // namespace
