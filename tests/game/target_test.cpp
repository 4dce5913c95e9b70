/*
 * Checks how a target is created, hit-tested and moved. Each test builds a target from the
 * fixture's shared frame set, then reads the result back through the target's fields and its
 * sprite. Time advances only through the fixture's Wait, so the movement test controls exactly
 * which calls to Step find the move interval elapsed.
 */
#include "game/target.h"

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "game/line_path.h"
#include "game_scene_fixture.h"

namespace {

class TargetTest : public GameSceneTest {
  protected:
    TargetTest() : frames(pic::kAsteroid0.id, pic::kAsteroid2.id, 30, 50) {}
    CFrameSet frames;
};

TEST_F(TargetTest, CreateKeepsTheSpriteSizeKeyAndKind) {
    CTarget target;
    ASSERT_TRUE(target.Create(frames, {.x = 100,
                                       .y = 700,
                                       .frameInterval = 80,
                                       .kind = 1,
                                       .moveInterval = 60,
                                       .mode = CAnimatedSprite::kBackAndForth}));
    const CAnimatedSprite* s = target.Sprite();
    EXPECT_EQ(target.m_width, 30);
    EXPECT_EQ(target.m_height, 50);
    EXPECT_EQ(target.m_keyColour, frames.m_frames[0]->Pixel(0, 0));
    EXPECT_TRUE(s->m_keyed);
    EXPECT_TRUE(s->m_hasSaveUnder);
    EXPECT_FALSE(s->m_blend);
    EXPECT_EQ(s->m_interval, 80);
    EXPECT_EQ(target.m_kind, 1);
    EXPECT_EQ(target.m_moveInterval, 60);
    EXPECT_EQ(target.m_lastMove, 0u);

    CFrameSet empty;
    CTarget nothing;
    EXPECT_FALSE(nothing.Create(empty, {.x = 1, .y = 2}));
    EXPECT_EQ(nothing.Sprite(), nullptr);
    // With no sprite there is no box to hit, so even the creation point itself reports 0.
    EXPECT_EQ(nothing.HitTest(1, 2, 0, 0), 0);
    nothing.Step(scene);
}

TEST_F(TargetTest, HitTestReadsThePictureInsideTheBox) {
    CTarget target;
    ASSERT_TRUE(target.Create(frames, {.x = 100, .y = 700}));
    const int32_t viewY = 639;
    // The screen position of the box is (100, 61).
    const CPicture* p = target.Sprite()->m_picture;
    // The -1 start doubles as "not found": it keeps the outer loop going, and the assertion after
    // the loops fails if the picture is all key colour.
    int opaqueX = -1, opaqueY = -1;
    for (int y = 0; y < 50 && opaqueX < 0; ++y) {
        for (int x = 0; x < 30; ++x) {
            if (p->Pixel(x, y) != target.m_keyColour) {
                opaqueX = x;
                opaqueY = y;
                break;
            }
        }
    }
    ASSERT_GE(opaqueX, 0);
    EXPECT_EQ(target.HitTest(100 + opaqueX, 61 + opaqueY, 0, viewY), 1);
    // The key colour was taken from Pixel(0, 0), so the box's own corner is bound to be a
    // transparent spot.
    EXPECT_EQ(target.HitTest(100, 61, 0, viewY), 2) << "the key colour inside the box";
    // The box is half-open: x runs from 100 to 129 and y from 61 to 110, so 130 and 111 already
    // miss.
    EXPECT_EQ(target.HitTest(99, 61, 0, viewY), 0);
    EXPECT_EQ(target.HitTest(130, 61, 0, viewY), 0);
    EXPECT_EQ(target.HitTest(100, 111, 0, viewY), 0);
    EXPECT_EQ(target.HitTest(100, 60, 0, viewY), 0);
}

TEST_F(TargetTest, StepsAlongItsPathOncePerMoveIntervalUntilThePathEnds) {
    CTarget target;
    ASSERT_TRUE(target.Create(frames, {.x = 0, .y = 700, .moveInterval = 60}));
    scene.AddAnimated(target.Sprite(), 229);
    target.Step(scene);  // no path: nothing
    EXPECT_EQ(target.Sprite()->m_x, 0);

    // Forty pixels at speed 10 give four moves, to 10, 20, 30 and 40.
    target.SetPath(kPathLine, {.startX = 0, .startY = 700, .endX = 40, .endY = 700, .speed = 10});
    target.Step(scene);  // the first step moves at once
    EXPECT_EQ(target.Sprite()->m_x, 10);
    Wait(60);
    target.Step(scene);
    EXPECT_EQ(target.Sprite()->m_x, 10) << "60 ms is not more than the interval";
    Wait(1);
    target.Step(scene);
    EXPECT_EQ(target.Sprite()->m_x, 20);
    for (int i = 0; i < 2; ++i) {
        Wait(61);
        target.Step(scene);
    }
    EXPECT_EQ(target.Sprite()->m_x, 40);
    // Arriving does not finish the path; the next step that is due does.
    EXPECT_FALSE(target.Finished());
    Wait(61);
    target.Step(scene);
    EXPECT_TRUE(target.Finished());
    EXPECT_EQ(target.Sprite()->m_x, 40) << "an ended path moves it no more";

    target.SetPath(99, {});
    EXPECT_EQ(target.m_path, nullptr);
    // The scene was handed this sprite's pointer, so it gives the sprite up before Release drops
    // it.
    scene.RemoveAnimated(target.Sprite());
    target.Release();
    EXPECT_EQ(target.Sprite(), nullptr);
}

}  // namespace
