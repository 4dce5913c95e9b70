/*
 * Joins an animated sprite to a motion path and reports taps on it. Create makes the sprite and
 * SetPath supplies the course; until both exist, Step does nothing. Each Step asks the path
 * whether it has ended, then moves the sprite if enough time has passed. The end is only flagged
 * through Finished, and the sprite stays until the owner releases it.
 */
#include "game/target.h"

#include "graphics/layered_scene.h"
#include "platform/platform.h"

CTarget::~CTarget() {
    Release();
}

bool CTarget::Create(int32_t x, int32_t y, const CFrameSet& frames, int32_t frameInterval,
                     uint8_t kind, uint16_t moveInterval, uint32_t mode, int32_t holdFrame,
                     int32_t holdTime, bool randomHold) {
    m_sprite = std::make_unique<CAnimatedSprite>();
    const int32_t made = m_sprite->Init(frames, {.x = x,
                                                 .y = y,
                                                 .saveUnder = true,
                                                 .keyed = true,
                                                 .blend = false,
                                                 .interval = frameInterval,
                                                 .mode = mode,
                                                 .holdFrame = holdFrame,
                                                 .holdTime = holdTime,
                                                 .randomHold = randomHold});
    if (!made) {
        m_sprite->Release();
        m_sprite.reset();
        return false;
    }
    m_keyColour = m_sprite->m_key;
    m_height = m_sprite->m_height;
    m_width = m_sprite->m_width;
    m_finished = 0;
    m_kind = kind;
    m_moveInterval = moveInterval;
    return true;
}

void CTarget::SetPath(int32_t kind, const PathParameters& parameters) {
    m_path.reset();
    m_path = MakeMotionPath(kind, parameters);
}

int32_t CTarget::HitTest(int32_t x, int32_t y, int32_t viewX, int32_t viewY) const {
    if (!m_sprite) return 0;
    const int32_t sx = m_sprite->m_x - viewX;
    const int32_t sy = m_sprite->m_y - viewY;
    // The box is half open: a sprite at scene x 300 with the view at 100 and a width of 40 takes
    // taps from 200 to 239.
    if (x < sx || x >= sx + m_width || y < sy || y >= sy + m_height) return 0;
    const CPicture* picture = m_sprite->m_picture;
    const int32_t px = x - sx, py = y - sy;
    // A frame smaller than the first has nothing to read there: that is a transparent spot.
    if (!picture || !picture->m_surface || px >= picture->m_width || py >= picture->m_height) {
        return 2;
    }
    return picture->Pixel(px, py) == m_keyColour ? 2 : 1;
}

void CTarget::Step(CLayeredScene& scene) {
    if (!m_path || !m_sprite) return;
    // Asked on every call, before the pace check, so a path that counts these questions waits in
    // calls and not in move intervals.
    if (m_path->IsDone()) {
        m_finished = 1;
        return;
    }
    const uint32_t now = platform::TickCount();
    // Unsigned subtraction stays right when the tick count wraps. The interval must be exceeded:
    // with 40, a move comes after 41 ticks at the earliest.
    if (now - m_lastMove <= m_moveInterval) return;
    m_lastMove = now;
    const PathPoint p = m_path->Next();
    m_sprite->m_x = p.x;
    m_sprite->m_y = p.y;
    scene.MarkChanged(m_sprite.get());
}

std::string CTarget::Placement() const {
    if (!m_sprite) return std::to_string(m_kind);
    return std::to_string(m_kind) + " " + std::to_string(m_sprite->m_x) + " " +
           std::to_string(m_sprite->m_y);
}

void CTarget::Release() {
    m_path.reset();
    if (m_sprite) m_sprite->Release();
    m_sprite.reset();
}
