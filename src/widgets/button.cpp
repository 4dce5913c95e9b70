/*
 * Turns a stylus press and lift on a picture into an activation event. The initialisers build the
 * frame set first, because InitSprite binds the sprite to it. HandleInput then carries the
 * gesture: a press on the button starts tracking, later events go to OnHeld while it is held, and
 * the lift ends tracking and, if still over the button, rewrites the event with the button's id.
 */
#include "widgets/button.h"

void CButton::Init(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t firstId, uint32_t lastId, int32_t state, uint8_t visible, bool keyed,
                   bool blend, int32_t interval, uint32_t mode, bool saveUnder) {
    Release();
    m_frames = std::make_unique<CFrameSet>(firstId, lastId, width, height);
    InitSprite(id, x, y, width, height, state, visible, keyed, blend, interval, mode, saveUnder);
}

void CButton::InitShared(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                         CPicture* const* pictures, int32_t count, int32_t state, uint8_t visible,
                         bool keyed, bool blend, int32_t interval, uint32_t mode, bool saveUnder) {
    Release();
    m_frames = std::make_unique<CFrameSet>();
    m_frames->ShareFrom(pictures, count);
    InitSprite(id, x, y, width, height, state, visible, keyed, blend, interval, mode, saveUnder);
}

void CButton::InitSprite(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t state, uint8_t visible, bool keyed, bool blend, int32_t interval,
                         uint32_t mode, bool saveUnder) {
    m_id = id;
    m_sprite.Init(*m_frames, x, y, saveUnder, keyed, blend, interval, mode,
                  CAnimatedSprite::kKeyFromPicture, 0, 0, false);
    // The idle picture is shown whatever the state, so a button that starts disabled looks idle.
    m_sprite.SetFrame(0);
    m_width = width;
    m_height = height;
    m_state = state;
    m_visible = visible;
    m_tracking = 0;
}

uint8_t CButton::HitTest(int32_t x, int32_t y) {
    return m_sprite.m_x <= x && x <= m_sprite.m_x + m_width && m_sprite.m_y <= y &&
           y <= m_sprite.m_y + m_height;
}

uint8_t CButton::HandleInput(InputEvent& event) {
    uint8_t hit = HitTest(event.x, event.y);
    // A disabled button leaves the event unchanged for other controls.
    if (m_state == kDisabled) return 0;
    switch (event.type) {
        case kEventStylusDown:
            if (!hit) return 0;
            m_tracking = 1;
            if (m_state == kIdle) {
                m_state = kPressed;
                m_sprite.SetFrame(1);
            }
            // Nothing after this button may see the press.
            event.type = kEventNothing;
            return 1;
        case kEventStylusUp:
            // A lift whose press began elsewhere is not this button's to take.
            if (m_tracking != 1) return 0;
            hit = HitTest(event.x, event.y);
            m_state = kIdle;
            m_sprite.SetFrame(0);
            m_tracking = 0;
            // Lifting beside the button cancels: the event stays a stylus-up but still counts as
            // taken.
            if (hit) {
                event.type = kEventButtonActivated;
                event.controlId = m_id;
            }
            return 1;
        default:
            // The position is not tested here, so a press slid off the button stays held until the
            // lift.
            if (m_state == kPressed && m_tracking == 1) {
                OnHeld();
                return 1;
            }
            return 0;
    }
}
