// A one-shot animation: plays its frames once, stops on the last and is then taken away by its
// owner. The animation list advances the frames; Update only notices the end.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/animated_sprite.h"
#include "graphics/frame_set.h"

class CEffect {
  public:
    CEffect() = default;
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;
    ~CEffect();

    // Scene coordinates. False (nothing to show) when the frame set has no pictures.
    bool Create(int32_t x, int32_t y, const CFrameSet& frames, int32_t frameTime, bool blended);
    void Update();
    void Release();

    CAnimatedSprite* Sprite() const { return m_sprite.get(); }
    bool Finished() const { return m_finished != 0; }

    std::unique_ptr<CAnimatedSprite> m_sprite;
    int32_t m_height = 0;
    int32_t m_width = 0;
    uint8_t m_finished = 0;
};
