// A value in a range, chosen by dragging a knob along a track or by holding the stylus on the
// track beside it, which steps the knob towards the stylus with a repeat. The value grows
// towards smaller y.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/layered_scene.h"
#include "widgets/button.h"
#include "widgets/control.h"

class CSlider : public CControl {
  public:
    enum State : int32_t { kIdle = 0, kDragging = 1, kTrackPressed = 2, kTrackHeld = 3 };
    // Why a notification was made; the last one ends the gesture.
    enum Reason : int32_t { kDragged = 0, kSteppedDown = 1, kSteppedUp = 2, kReleased = 3 };

    // Init's values by name, in Init's order.
    struct Options {
        uint16_t id = 0;
        int32_t x = 0, y = 0;
        int32_t trackWidth = 0, trackHeight = 0;
        int32_t knobWidth = 0, knobHeight = 0;
        uint32_t trackFirstPicture = 0, trackLastPicture = 0;
        uint32_t knobFirstPicture = 0, knobLastPicture = 0;
        int16_t min = 0, max = 0;
        int32_t value = 0;  // wider than the field: a stored value out of range must not wrap in
        int8_t step = 0;
        uint8_t visible = 1;
        bool keyed = false;
        bool blend = false;
        int32_t interval = 100;
        uint16_t key = CAnimatedSprite::kKeyFromPicture;
    };

    CSlider() = default;

    // A value outside 0 ... max starts at max / 2; a step outside 1 ... max is 3.
    void Init(uint16_t id, int32_t x, int32_t y, int32_t trackWidth, int32_t trackHeight,
              int32_t knobWidth, int32_t knobHeight, uint32_t trackFirstId, uint32_t trackLastId,
              uint32_t knobFirstId, uint32_t knobLastId, int16_t min, int16_t max, int32_t value,
              int8_t step, uint8_t visible, bool keyed, bool blend, int32_t interval, uint16_t key);
    void Init(const Options& o) {
        Init(o.id, o.x, o.y, o.trackWidth, o.trackHeight, o.knobWidth, o.knobHeight,
             o.trackFirstPicture, o.trackLastPicture, o.knobFirstPicture, o.knobLastPicture, o.min,
             o.max, o.value, o.step, o.visible, o.keyed, o.blend, o.interval, o.key);
    }

    // The track at the layer, the knob above it; both marked changed.
    void Show(CLayeredScene& scene, uint8_t layer);

    // Screens call this themselves: sliders are in no control list. Holding the stylus on the
    // track sleeps the whole program for the repeat delay on every event.
    uint8_t HandleInput(InputEvent& event) override;
    // The track, bounds inclusive.
    uint8_t HitTest(int32_t x, int32_t y) override;
    // One step towards the smaller or larger end; 1 when the value changed.
    uint8_t StepDown();
    uint8_t StepUp();

    int32_t m_state = kIdle;
    int32_t m_trackWidth = 0;
    int32_t m_trackHeight = 0;
    std::unique_ptr<CButton> m_knob;  // in no control list
    int8_t m_step = 0;
    int16_t m_value = 0;
    int16_t m_min = 0;
    int16_t m_max = 0;
    int8_t m_pixelsPerUnit = 1;
    int16_t m_target = 0;
    int16_t m_repeatDelay = 0;  // in 10 ms
    int32_t m_direction = 0;    // 0 towards smaller values, 1 towards larger ones

  private:
    void PlaceKnob();
    // The value whose knob centre lies at display row y.
    int32_t ValueAt(int32_t y) const;
    void Notify(InputEvent& event, int32_t reason, int16_t previous) const;
    // Steps towards the target in the paging direction; 1 (with a notification) on a change.
    uint8_t StepTowardsTarget(InputEvent& event);
};
