/*
 * Maps a value to a knob position on a vertical track and stylus events to value changes. Init
 * fixes the range and the pixels per unit and creates the knob, so it must precede the other
 * calls. A press on the knob starts a drag, which follows ValueAt; a press on the track sets a
 * target that StepTowardsTarget approaches on each held event. Changes move the knob through
 * PlaceKnob and rewrite the event through Notify, and the lift returns the slider to idle.
 */
#include "widgets/slider.h"

#include <algorithm>
#include <limits>

#include "platform/platform.h"

namespace {

// Limits instead of wrapping: for int8_t, 200 becomes 127 rather than -56.
template <typename T>
T Narrow(int32_t v) {
    return static_cast<T>(
        std::clamp<int32_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

}  // namespace

void CSlider::Init(uint16_t id, int32_t x, int32_t y, int32_t trackWidth, int32_t trackHeight,
                   int32_t knobWidth, int32_t knobHeight, uint32_t trackFirstId,
                   uint32_t trackLastId, uint32_t knobFirstId, uint32_t knobLastId, int16_t min,
                   int16_t max, int32_t value, int8_t step, uint8_t visible, bool keyed, bool blend,
                   int32_t interval, uint16_t key) {
    Release();
    m_id = id;
    m_frames = std::make_unique<CFrameSet>(trackFirstId, trackLastId, trackWidth, trackHeight);
    m_sprite.Init(*m_frames, x, y, false, keyed, blend, interval, CAnimatedSprite::kLoop, key, 0, 0,
                  false);
    m_sprite.SetFrame(0);

    m_min = min;
    // The maximum is settled first because the step and the value are checked against it: a max of
    // -1 becomes 10, and a step of 12 then falls back to 3.
    m_max = max < 0 ? 10 : max;
    m_step = step > 0 && step <= m_max ? step : 3;
    m_value = value >= 0 && value <= m_max ? static_cast<int16_t>(value)
                                           : static_cast<int16_t>(m_max / 2);

    // Both ends count: 0 to 9 is 10 values. A track 120 high with a knob 20 high gives (120 - 20)
    // / 10 = 10 pixels per unit, and a step of 3 gives a repeat delay of 3 * 30 / 10 = 9.
    const int32_t n = m_max - m_min + 1;
    // An empty range (min above max) would divide by zero; it gets the smallest scale.
    const int32_t pixels = n > 0 ? (trackHeight - knobHeight) / n : 1;
    m_pixelsPerUnit = Narrow<int8_t>(std::max<int32_t>(pixels, 1));
    m_repeatDelay = n > 0 ? Narrow<int16_t>(m_step * 30 / n) : 15;

    m_knob = std::make_unique<CButton>();
    m_knob->Init(0, x, y + trackHeight - m_value * m_pixelsPerUnit - knobHeight, knobWidth,
                 knobHeight, knobFirstId, knobLastId, CButton::kIdle, 1, keyed, blend, interval,
                 key, true);

    m_trackHeight = trackHeight;
    m_trackWidth = trackWidth;
    m_visible = visible;
    m_state = kIdle;
}

void CSlider::Show(CLayeredScene& scene, uint8_t layer) {
    scene.AddSprite(&m_sprite, layer);
    scene.AddSprite(&m_knob->m_sprite, static_cast<uint8_t>(layer + 1));
    scene.MarkChanged(&m_sprite);
    scene.MarkChanged(&m_knob->m_sprite);
}

uint8_t CSlider::HitTest(int32_t x, int32_t y) {
    return m_sprite.m_x <= x && x <= m_sprite.m_x + m_trackWidth && m_sprite.m_y <= y &&
           y <= m_sprite.m_y + m_trackHeight;
}

// Value 0 rests the knob on the track's bottom. With a track 120 high, a knob 20 high and 10
// pixels per unit, value 4 puts its top 120 - 40 - 20 = 60 below the track's top.
void CSlider::PlaceKnob() {
    m_knob->m_sprite.m_x = m_sprite.m_x;
    m_knob->m_sprite.m_y =
        m_sprite.m_y + m_trackHeight - m_value * m_pixelsPerUnit - m_knob->m_sprite.m_height;
}

// The inverse of PlaceKnob, measured at the knob's centre: in the same example row 70 gives (120 -
// 10 - 70) / 10 = 4. The result can lie outside the range, so callers must limit it.
int32_t CSlider::ValueAt(int32_t y) const {
    return (m_sprite.m_y + m_trackHeight - m_knob->m_sprite.m_height / 2 - y) / m_pixelsPerUnit;
}

void CSlider::Notify(InputEvent& event, int32_t reason, int16_t previous) const {
    // A release changes the type alone; the value and id fields keep what the event already held.
    if (reason == kReleased) {
        event.type = kEventSliderReleased;
        return;
    }
    event.type = kEventSliderMoved;
    event.detail = reason;
    event.sliderMin = m_min;
    event.sliderMax = m_max;
    event.sliderValue = m_value;
    event.sliderPrevious = previous;
    event.controlId = m_id;
}

uint8_t CSlider::StepDown() {
    // The last step is cut short at the end of the range: from 2 with step 3 and minimum 0 it goes
    // to 0. Further calls return 0.
    const int16_t v = static_cast<int16_t>(std::max<int32_t>(m_value - m_step, m_min));
    if (v == m_value) return 0;
    m_value = v;
    PlaceKnob();
    return 1;
}

uint8_t CSlider::StepUp() {
    const int16_t v = static_cast<int16_t>(std::min<int32_t>(m_value + m_step, m_max));
    if (v == m_value) return 0;
    m_value = v;
    PlaceKnob();
    return 1;
}

// The direction stays as the press set it, so a step past the target ends the paging instead of
// swinging back: from 2 with step 3 and target 4 the value becomes 5 and stays there.
uint8_t CSlider::StepTowardsTarget(InputEvent& event) {
    const int16_t before = m_value;
    uint8_t changed = 0;
    if (m_direction == 0 && m_target < m_value) changed = StepDown();
    if (m_direction == 1 && m_target > m_value) changed = StepUp();
    if (!changed) return 0;
    Notify(event, m_direction == 0 ? kSteppedDown : kSteppedUp, before);
    return 1;
}

uint8_t CSlider::HandleInput(InputEvent& event) {
    switch (event.type) {
        case kEventStylusDown:
            // The knob is tested before the track it lies on; otherwise pressing it would page
            // instead of drag.
            if (m_knob->HitTest(event.x, event.y)) {
                // The knob's own HandleInput is never used: the slider drives it.
                m_state = kDragging;
                m_sprite.SetFrame(1);
                m_knob->m_sprite.SetFrame(1);
                m_knob->m_state = CButton::kPressed;
                return 1;
            }
            if (!HitTest(event.x, event.y)) return 0;
            m_target = Narrow<int16_t>(ValueAt(event.y));
            m_state = kTrackPressed;
            // The track counts as pressed even when there is nothing to move, so the lift still
            // sends a release.
            if (m_target == m_value) return 0;
            m_direction = m_target < m_value ? 0 : 1;
            return StepTowardsTarget(event);
        case kEventStylusUp:
            if (m_state == kIdle) return 0;
            if (m_state != kTrackPressed) m_sprite.SetFrame(0);
            if (m_knob->m_state == CButton::kPressed) {
                m_knob->m_sprite.SetFrame(0);
                m_knob->m_state = CButton::kIdle;
            }
            m_state = kIdle;
            Notify(event, kReleased, m_value);
            return 1;
        case kEventStylusHeld:
            switch (m_state) {
                case kDragging: {
                    // Not std::clamp: a range with min above max must not be undefined.
                    const int16_t v = static_cast<int16_t>(
                        std::max<int32_t>(std::min<int32_t>(ValueAt(event.y), m_max), m_min));
                    // Movement within one unit sends no notification.
                    if (v == m_value) return 0;
                    const int16_t before = m_value;
                    m_value = v;
                    PlaceKnob();
                    Notify(event, kDragged, before);
                    return 1;
                }
                case kTrackPressed:
                    m_state = kTrackHeld;
                    [[fallthrough]];
                case kTrackHeld:
                    // The wait comes before the step, so the first repeat is also delayed after
                    // the press; a delay of 9 sleeps 90 ms.
                    platform::Sleep(static_cast<uint32_t>(std::max<int16_t>(m_repeatDelay, 0)) *
                                    10);
                    return StepTowardsTarget(event);
                default:
                    return 0;
            }
        default:
            return 0;
    }
}
