/*
 * Plays a frame set once through a CAnimatedSprite it owns: Create builds the sprite, Update
 * watches for the last frame, and the owner polls Finished before taking the effect away.
 */
#include "game/effect.h"

CEffect::~CEffect() {
    Release();
}

bool CEffect::Create(int32_t x, int32_t y, const CFrameSet& frames, int32_t frameTime,
                     bool blended) {
    m_sprite = std::make_unique<CAnimatedSprite>();
    const int32_t made = m_sprite->Init(frames, {.x = x,
                                                 .y = y,
                                                 .saveUnder = true,
                                                 .keyed = true,
                                                 .blend = blended,
                                                 .interval = frameTime,
                                                 .mode = CAnimatedSprite::kOnce});
    m_finished = 0;
    if (!made) {
        Release();
        return false;
    }
    m_height = m_sprite->m_height;
    m_width = m_sprite->m_width;
    return true;
}

void CEffect::Update() {
    // Frames are counted from 0: with five, the flag is set once m_current is 4, and only Create
    // clears it again.
    if (m_sprite && m_sprite->m_current == m_sprite->m_count - 1) m_finished = 1;
}

void CEffect::Release() {
    if (!m_sprite) return;
    m_sprite->Release();
    m_sprite.reset();
}
