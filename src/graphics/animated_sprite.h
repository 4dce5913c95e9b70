// A sprite that steps through up to 30 frames by elapsed time: loop, once, back and forth, or
// back and forth resting on hold frames.
#pragma once

#include <cstdint>

#include "graphics/frame_set.h"
#include "graphics/sprite.h"

// Init copies picture pointers from the frame set into a play sequence, so those pictures must
// outlive the sprite. Tick compares the clock with m_lastTick, moves on when the frame's time is
// up and returns 1 so that the caller can redraw. Init must run first: with m_count at 0, stepping
// changes no picture.
class CAnimatedSprite : public CSprite {
  public:
    static constexpr int32_t kMaxFrames = 30;
    enum Mode : uint32_t { kLoop = 0, kOnce = 1, kBackAndForth = 2, kBackAndForthHold = 3 };

    static constexpr uint16_t kKeyFromPicture = 0xFFFF;

    // Init's values by name, in Init's order.
    struct Options {
        int32_t x = 0, y = 0;
        bool saveUnder = false;
        bool keyed = false;
        bool blend = false;
        int32_t interval = 0;
        uint32_t mode = kLoop;
        uint16_t key = kKeyFromPicture;
        int32_t holdFrame = 0;
        int32_t holdTime = 0;
        bool randomHold = false;
    };

    CAnimatedSprite();

    int32_t Init(const CFrameSet& frames, int32_t x, int32_t y, bool saveUnder, bool keyed,
                 bool blend, int32_t interval, uint32_t mode, uint16_t key, int32_t holdFrame,
                 int32_t holdTime, bool randomHold);
    int32_t Init(const CFrameSet& frames, const Options& o) {
        return Init(frames, o.x, o.y, o.saveUnder, o.keyed, o.blend, o.interval, o.mode, o.key,
                    o.holdFrame, o.holdTime, o.randomHold);
    }
    void Advance();
    void Back();
    void SetFrame(int32_t i);
    int32_t Tick();

    CPicture* m_frames[kMaxFrames] = {};
    int32_t m_current = 0;
    int32_t m_count = 0;
    uint32_t m_lastTick = 0;
    int32_t m_interval = 0;
    uint32_t m_mode = 0;
    // Indexes the play sequence, not the frame set: five frames give an m_count of 10, so 3 rests
    // at positions 3 and 8, both showing frame 2.
    int32_t m_holdFrame = 0;
    int32_t m_holdTime = 0;
    // Keeps random holds from drifting: 3000 gives 750 plus a random part below 4500 each time.
    int32_t m_baseHoldTime = 0;
    uint8_t m_randomHold = 0;

  private:
    void Show();
    bool OnHoldFrame() const;
};
