/*
 * Flips between two frames on a stylus-down and reports the new state in the same event. The state
 * doubles as the frame number, so Init and HandleInput pass it straight to the sprite. No gesture
 * is tracked, and lifts and held events pass through.
 */
#include "widgets/check_box.h"

void CCheckBox::Init(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t firstId, uint32_t lastId, int32_t state, const CFrameSet* frames,
                     uint8_t visible, bool keyed, bool blend, int32_t interval, uint32_t mode) {
    Release();
    // With a borrowed set m_frames stays null after the Release above, so a later Release leaves
    // the caller's pictures alone.
    if (!frames) {
        m_frames = std::make_unique<CFrameSet>(firstId, lastId, width, height);
        frames = m_frames.get();
    }
    m_sprite.Init(*frames, x, y, false, keyed, blend, interval, mode,
                  CAnimatedSprite::kKeyFromPicture, 0, 0, false);
    m_width = static_cast<int16_t>(width);
    m_height = static_cast<int16_t>(height);
    m_state = state;
    m_visible = visible;
    m_id = id;
    m_sprite.SetFrame(m_state);
}

uint8_t CCheckBox::HitTest(int32_t x, int32_t y) {
    return m_sprite.m_x <= x && x <= m_sprite.m_x + m_width && m_sprite.m_y <= y &&
           y <= m_sprite.m_y + m_height;
}

uint8_t CCheckBox::HandleInput(InputEvent& event) {
    if (event.type != kEventStylusDown) return 0;
    if (!HitTest(event.x, event.y)) return 0;
    if (m_state == 0) {
        m_state = 1;
    } else if (m_state == 1) {
        m_state = 0;
    } else {
        return 0;
    }
    m_sprite.SetFrame(m_state);
    event.type = kEventCheckBoxToggled;
    event.controlId = m_id;
    event.detail = m_state;
    return 1;
}
