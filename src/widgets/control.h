// Base of the picture controls a screen keeps in its control list.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/animated_sprite.h"
#include "graphics/frame_set.h"
#include "input/input_event.h"

class CControl {
  public:
    CControl() = default;
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;
    // A control deleted without Release still gives its pictures back.
    virtual ~CControl();

    // 1 when the control took the event (and may have rewritten it into a notification).
    virtual uint8_t HandleInput(InputEvent& event) = 0;
    // 1 when the display point lies on the control.
    virtual uint8_t HitTest(int32_t x, int32_t y) = 0;
    // Releases and deletes the frame set; a shared set leaves its pictures to their owner.
    virtual void Release();

    CAnimatedSprite m_sprite;  // its position is the control's
    std::unique_ptr<CFrameSet> m_frames;
    uint16_t m_id = 0;
    uint8_t m_visible = 1;  // only 1 puts the sprite into the scene
};
