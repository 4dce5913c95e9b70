// A two-state picture control that flips on every stylus-down on it and says so at once; the
// screen, not the box, changes the setting it stands for.
#pragma once

#include <cstdint>

#include "widgets/control.h"

class CCheckBox : public CControl {
  public:
    // Init's values by name, in Init's order.
    struct Options {
        uint16_t id = 0;
        int32_t x = 0, y = 0, width = 0, height = 0;
        uint32_t firstPicture = 0, lastPicture = 0;  // frame 0 for state 0, frame 1 for state 1
        int32_t state = 0;
        const CFrameSet* frames = nullptr;  // borrowed instead of loading the pictures
        uint8_t visible = 1;
        bool keyed = false;
        bool blend = false;
        int32_t interval = 100;
        uint32_t mode = 65535;
    };

    CCheckBox() = default;

    // A given frame set is shown but not owned; without one the pictures firstId .. lastId are
    // loaded and owned.
    void Init(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t firstId,
              uint32_t lastId, int32_t state, const CFrameSet* frames, uint8_t visible, bool keyed,
              bool blend, int32_t interval, uint32_t mode);
    void Init(const Options& o) {
        Init(o.id, o.x, o.y, o.width, o.height, o.firstPicture, o.lastPicture, o.state, o.frames,
             o.visible, o.keyed, o.blend, o.interval, o.mode);
    }

    // Takes only a stylus-down on the box; it becomes a toggle notification with the new state.
    uint8_t HandleInput(InputEvent& event) override;
    // Right and bottom bounds are inclusive, as for buttons.
    uint8_t HitTest(int32_t x, int32_t y) override;

    int32_t m_state = 0;  // the frame shown; a box in any other state ignores taps
    int16_t m_width = 0;
    int16_t m_height = 0;
};
