/*
 * Checks frame order, timing and size limits of animated sprites, and the list that ticks several
 * of them together. Frames are single-colour pictures, so one pixel tells which frame a sprite
 * shows. The headless backend's Sleep moves the clock, which makes each Tick due or not due by
 * exact milliseconds. Redraws are counted through the presents that the backend records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/animated_sprite.h"
#include "graphics/animation_list.h"
#include "graphics/frame_set.h"
#include "graphics/layered_scene.h"
#include "graphics_fixture.h"

namespace {

class AnimationTest : public GraphicsTest {
  protected:
    // n one-colour 4 x 4 frames; frame k is coloured k + 1.
    void MakeFrames(int n) {
        pictures.clear();
        for (int k = 0; k < n; ++k) {
            pictures.push_back(MakePicture(4, 4, [k](int, int) { return uint16_t(k + 1); }));
        }
        // The set gets raw pointers while the pictures vector keeps ownership, so the vector has
        // to live as long as the set is used.
        std::vector<CPicture*> raw;
        for (auto& p : pictures) raw.push_back(p.get());
        set.ShareFrom(raw.data(), n);
    }
    // Frame colours start at 1, which leaves 0 free to mean that no picture is shown.
    int Shown(const CAnimatedSprite& s) const { return s.m_picture ? s.m_picture->Pixel(0, 0) : 0; }
    void Wait(uint32_t ms) { m_backend.Sleep(ms); }

    std::vector<std::unique_ptr<CPicture>> pictures;
    CFrameSet set;
};

TEST_F(AnimationTest, ModeOnceStopsOnTheLastFrame) {
    MakeFrames(3);
    CAnimatedSprite s;
    ASSERT_EQ(
        s.Init(set, 0, 0, false, false, false, 100, CAnimatedSprite::kOnce, 0xFFFF, 0, 0, false),
        1);
    EXPECT_EQ(Shown(s), 1);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        Wait(100);
        // Tick still reports 1 once the last frame is reached, though the picture no longer
        // changes.
        EXPECT_EQ(s.Tick(), 1);
        seen.push_back(Shown(s) - 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 2, 2}));
    Wait(99);
    EXPECT_EQ(s.Tick(), 0);
}

TEST_F(AnimationTest, BackAndForthRestsTwiceOnTheEnds) {
    MakeFrames(3);  // A, B, C
    CAnimatedSprite s;
    s.Init(set, 0, 0, false, false, false, 50, CAnimatedSprite::kBackAndForth, 0xFFFF, 0, 0, false);
    // Three frames make six positions, A A B C C B, and position 0 follows position 5.
    EXPECT_EQ(s.m_count, 6);
    std::string played(1, static_cast<char>('A' + Shown(s) - 1));
    for (int i = 0; i < 8; ++i) {
        Wait(50);
        s.Tick();
        played += static_cast<char>('A' + Shown(s) - 1);
    }
    EXPECT_EQ(played, "AABCCBAAB");
    // Eight advances from position 0 end at 8 mod 6 = 2, which is B; one back is position 1, which
    // is A.
    s.Back();
    EXPECT_EQ(Shown(s), 1);
    s.SetFrame(9);  // 9 mod 6 = 3: C
    EXPECT_EQ(Shown(s), 3);
}

TEST_F(AnimationTest, HoldFramesUseTheHoldTime) {
    MakeFrames(3);
    CAnimatedSprite s;
    s.Init(set, 0, 0, false, false, false, 10, CAnimatedSprite::kBackAndForthHold, 0xFFFF, 3, 500,
           false);
    ASSERT_EQ(s.m_count, 6);
    std::vector<int> waits;  // ms each position waited before it advanced
    int since = 0;
    // The six waits add up to 1040 ms, so the 2000 ms limit only ends the loop if a position never
    // advances.
    for (int ms = 0; ms < 2000 && waits.size() < 6; ms += 10) {
        Wait(10);
        since += 10;
        if (s.Tick()) {
            waits.push_back(since);
            since = 0;
        }
    }
    // Positions 0, 1, 2 use the interval; 3 and 4 (6 + 1 - 3) hold; 5 uses the interval.
    EXPECT_EQ(waits, (std::vector<int>{10, 10, 10, 500, 500, 10}));
}

TEST_F(AnimationTest, RandomHoldTimesStayInTheirRange) {
    MakeFrames(2);
    CAnimatedSprite s;
    s.Init(set, 0, 0, false, false, false, 1, CAnimatedSprite::kBackAndForthHold, 0xFFFF, 1, 3000,
           true);
    int low = 1 << 30, high = 0;
    for (int i = 0; i < 400; ++i) {
        // Forces a holding position each round, so the wait that counts is the current random hold
        // time and not the 1 ms interval.
        s.m_current = 1;
        Wait(static_cast<uint32_t>(s.m_holdTime));
        ASSERT_EQ(s.Tick(), 1);
        low = std::min(low, s.m_holdTime);
        high = std::max(high, s.m_holdTime);
    }
    // For a hold time of 3000 the accepted range is 750 to 5249. The two checks after these need
    // draws near both ends, so a constant hold time would fail.
    EXPECT_GE(low, 750);
    EXPECT_LE(high, 5249);
    EXPECT_LT(low, 1000);
    EXPECT_GT(high, 5000);
}

TEST_F(AnimationTest, AWrappingTickCountRestartsTheTiming) {
    MakeFrames(2);
    m_backend.Sleep(0xFFFFFFF0u);  // the tick count is near its wrap
    CAnimatedSprite s;
    s.Init(set, 0, 0, false, false, false, 100, CAnimatedSprite::kLoop, 0xFFFF, 0, 0, false);
    Wait(0x20);  // now 0x10, smaller than the last change
    // The count going backwards does not advance the frame; it makes 0x10 the new starting point,
    // and a full 100 ms must pass from there.
    EXPECT_EQ(s.Tick(), 0);
    EXPECT_EQ(s.m_lastTick, 0x10u);
    Wait(99);
    EXPECT_EQ(s.Tick(), 0);
    Wait(1);
    EXPECT_EQ(s.Tick(), 1);
}

TEST_F(AnimationTest, OversizedFrameSetsStayInBounds) {
    // Back-and-forth play doubles the positions: 14 frames give 28 and 15 give 30. Twenty would
    // give 40, and the hold mode is expected to stop at 29.
    struct Case {
        int frames;
        uint32_t mode;
        int count;
    } cases[] = {
        {30, CAnimatedSprite::kLoop, 30},
        {14, CAnimatedSprite::kBackAndForth, 28},
        {15, CAnimatedSprite::kBackAndForth, 30},
        {20, CAnimatedSprite::kBackAndForthHold, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        MakeFrames(c.frames);
        CAnimatedSprite s;
        s.Init(set, 0, 0, false, false, false, 1, c.mode, 0xFFFF, 0, 0, false);
        EXPECT_EQ(s.m_count, c.count);
        // Two full rounds take the sprite past its last position and back to the first, where a
        // wrong bound would show as a null picture.
        for (int i = 0; i < 2 * c.count; ++i) {
            s.Advance();
            ASSERT_NE(s.m_picture, nullptr);
        }
    }
    // A run of 40 resources keeps 30 frames.
    CFrameSet big(100, 139, 2, 2);
    EXPECT_EQ(big.m_count, 30);
    EXPECT_NE(big.m_frames[29], nullptr);
    CFrameSet empty;
    CAnimatedSprite none;
    // Init reports 0 for a set without frames, and Advance and Tick must still cope with a sprite
    // left in that state.
    EXPECT_EQ(none.Init(empty, 0, 0, false, false, false, 1, 0, 0xFFFF, 0, 0, false), 0);
    none.Advance();
    EXPECT_EQ(none.Tick(), 0);
}

// A scene whose view stays at the origin, so sprite positions equal screen positions.
class CountingScene : public CLayeredScene {
  public:
    int32_t ViewX() const override { return 0; }
    int32_t ViewY() const override { return 0; }
};

TEST_F(AnimationTest, TickAllRedrawsOnceWhenAnythingChanged) {
    MakeFrames(2);
    CountingScene scene;
    CAnimationList list;
    list.SetScene(&scene);
    list.TickAll();  // empty: nothing at all
    CAnimatedSprite a, b;
    a.Init(set, 0, 0, false, false, false, 100, CAnimatedSprite::kLoop, 0xFFFF, 0, 0, false);
    b.Init(set, 50, 0, false, false, false, 300, CAnimatedSprite::kLoop, 0xFFFF, 0, 0, false);
    scene.AddSprite(&a, 3);
    scene.AddSprite(&b, 4);
    list.Add(&a);
    list.Add(&b);
    Wait(100);
    list.TickAll();
    EXPECT_EQ(m_backend.presents.size(), 1u);
    EXPECT_EQ(Shown(a), 2);
    EXPECT_EQ(Shown(b), 1);
    // At 150 ms sprite a is 50 ms into its interval and b has not reached 300, so nothing changes
    // and no present is added.
    Wait(50);
    list.TickAll();
    EXPECT_EQ(m_backend.presents.size(), 1u);
    // At 350 ms both sprites would be due. Only b is still in the list, so a keeps frame 2 and the
    // present comes from b alone.
    list.Remove(&a);
    Wait(200);
    list.TickAll();
    EXPECT_EQ(m_backend.presents.size(), 2u);
    EXPECT_EQ(Shown(a), 2);
    EXPECT_EQ(Shown(b), 2);
}

}  // namespace
