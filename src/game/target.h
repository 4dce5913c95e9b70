// A moving game object: an animated sprite carried along a motion path at a fixed pace, with a
// hit test for the stylus. The target field and the saucer fleet both fly them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/motion_path.h"
#include "graphics/animated_sprite.h"
#include "graphics/frame_set.h"

class CLayeredScene;

class CTarget {
  public:
    // Create's values by name, in Create's order after the frame set.
    struct Options {
        int32_t x = 0, y = 0;
        int32_t frameInterval = 0;
        uint8_t kind = 0;
        uint16_t moveInterval = 0;
        uint32_t mode = CAnimatedSprite::kLoop;
        int32_t holdFrame = 0;
        int32_t holdTime = 0;
        bool randomHold = false;
    };

    CTarget() = default;
    CTarget(const CTarget&) = delete;
    CTarget& operator=(const CTarget&) = delete;
    virtual ~CTarget();

    // The sprite keyed with its picture's top-left colour, with save-under; false (and no sprite)
    // when it cannot be made.
    bool Create(int32_t x, int32_t y, const CFrameSet& frames, int32_t frameInterval, uint8_t kind,
                uint16_t moveInterval, uint32_t mode, int32_t holdFrame, int32_t holdTime,
                bool randomHold);
    bool Create(const CFrameSet& frames, const Options& o) {
        return Create(o.x, o.y, frames, o.frameInterval, o.kind, o.moveInterval, o.mode,
                      o.holdFrame, o.holdTime, o.randomHold);
    }
    // Replaces the path; a kind that names no path leaves none.
    void SetPath(int32_t kind, const PathParameters& parameters);
    // 0 outside the sprite's box, 1 on the object, 2 on a transparent pixel inside the box; (x, y)
    // on the screen.
    int32_t HitTest(int32_t x, int32_t y, int32_t viewX, int32_t viewY) const;
    // Moves to the path's next point once the move interval has passed.
    void Step(CLayeredScene& scene);
    void Release();

    CAnimatedSprite* Sprite() const { return m_sprite.get(); }
    // "KIND X Y": the kind and the sprite's scene position, for the statdump.
    std::string Placement() const;
    bool Finished() const { return m_finished != 0; }

    uint32_t m_lastMove = 0;
    std::unique_ptr<CAnimatedSprite> m_sprite;
    std::unique_ptr<CMotionPath> m_path;
    uint16_t m_keyColour = 0;
    int32_t m_height = 0;
    int32_t m_width = 0;
    uint8_t m_finished = 0;
    uint8_t m_kind = 0;
    uint16_t m_moveInterval = 0;
};
