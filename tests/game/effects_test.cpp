/*
 * Exercises one-shot sprite effects and the two owners that keep them in slot arrays, CExplosions
 * and CShotImpacts, against the fixture's scene and animation list. Time moves a sprite's frames
 * through the animation list, while an effect's or owner's Update notices the last frame, so tests
 * call Pass and Update separately. Live effects fill the slots from index 0 without gaps, and many
 * tests look straight into those slots. Release or a repeated Init must leave both shared lists
 * empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/assets.h"
#include "game/effect.h"
#include "game/explosions.h"
#include "game/shot_impacts.h"
#include "game_scene_fixture.h"

namespace {

class EffectsTest : public GameSceneTest {
  protected:
    // One pass as the game runs it: time goes by, the animation list steps its sprites.
    void Pass(uint32_t ms) {
        // The clock has to move before the tick, since a sprite steps only once its interval has
        // gone by.
        Wait(ms);
        animations.TickAll();
    }
    // Compares addresses without reading through s, so it can also be asked about a sprite that
    // has already been destroyed.
    bool Animated(const CSprite* s) {
        for (uint32_t i = 0; i < animations.m_sprites.m_count; ++i) {
            if (animations.m_sprites.ItemAt(i) == s) return true;
        }
        return false;
    }
    // True if either list still holds the sprite, so expecting false demands that it has left
    // both.
    bool Listed(const CSprite* s) { return InScene(s) || Animated(s); }
};

TEST_F(EffectsTest, AnEffectPlaysOnceAndEndsOnItsLastFrame) {
    CFrameSet frames(pic::kImpact0.id, pic::kImpact4.id, pic::kImpact0.width, pic::kImpact0.height);
    CEffect effect;
    ASSERT_TRUE(effect.Create(30, 700, frames, 75, true));
    EXPECT_EQ(effect.m_width, pic::kImpact0.width);
    EXPECT_EQ(effect.m_height, pic::kImpact0.height);
    EXPECT_TRUE(effect.Sprite()->m_blend);
    EXPECT_TRUE(effect.Sprite()->m_hasSaveUnder);
    // The effect does not enter the scene by itself here: the test adds the sprite, so the test
    // also removes it at the end.
    scene.AddAnimated(effect.Sprite(), 244);
    // Five pictures need four steps. Each round checks 74 ms, one short of the interval, then adds
    // the last one, so the fourth round ends on frame 4 and the next Update finishes the effect.
    for (int frame = 0; frame < 4; ++frame) {
        effect.Update();
        EXPECT_FALSE(effect.Finished()) << "frame " << frame;
        EXPECT_EQ(effect.Sprite()->m_current, frame);
        Pass(74);
        EXPECT_EQ(effect.Sprite()->m_current, frame) << "before its interval";
        Pass(1);
    }
    effect.Update();
    EXPECT_TRUE(effect.Finished());
    Pass(500);
    EXPECT_EQ(effect.Sprite()->m_current, 4) << "stays on the last frame";
    scene.RemoveAnimated(effect.Sprite());
}

// A failed Create leaves no sprite, and Update must cope with that; the effect also never counts
// as finished.
TEST_F(EffectsTest, AnEffectWithoutPicturesIsNotMade) {
    CFrameSet empty;
    CEffect effect;
    EXPECT_FALSE(effect.Create(0, 0, empty, 90, false));
    EXPECT_EQ(effect.Sprite(), nullptr);
    effect.Update();
    EXPECT_FALSE(effect.Finished());
}

struct ExplosionCase {
    int32_t kind;
    // Index into the sets array that the test builds from the owner's frame sets, so both must
    // keep this order.
    int set;  // saucer, pod, second pod, fighter, other fighter
    // Shift from the position given to Add to the sprite's corner: kind 3 added at (100, 700)
    // lands at (96, 688).
    int32_t dx, dy;
    uint8_t layer;
    int32_t frames;
};

class ExplosionKinds : public EffectsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionKinds, PictureOffsetAndLayerFollowTheKind) {
    const ExplosionCase c = GetParam();
    CExplosions explosions;
    explosions.Init(&scene);
    explosions.Add(100, 700, c.kind);
    ASSERT_EQ(explosions.Count(), 1);
    const CAnimatedSprite* s = explosions.m_effects[0]->Sprite();
    EXPECT_EQ(s->m_x, 100 + c.dx);
    EXPECT_EQ(s->m_y, 700 + c.dy);
    EXPECT_EQ(s->m_layer, c.layer);
    EXPECT_EQ(s->m_count, c.frames);
    EXPECT_EQ(s->m_interval, 90);
    EXPECT_FALSE(s->m_blend);
    EXPECT_TRUE(InScene(s));
    EXPECT_TRUE(Animated(s));
    const CFrameSet* sets[] = {explosions.m_saucerFrames.get(), explosions.m_podFrames.get(),
                               explosions.m_pod2Frames.get(), explosions.m_fighterFrames.get(),
                               explosions.m_fighter2Frames.get()};
    // Sharing the first picture proves which set was used; frame counts alone could not, as four
    // of the kinds have five frames.
    EXPECT_EQ(s->m_frames[0], sets[c.set]->m_frames[0]);
    explosions.Release();
    EXPECT_FALSE(Listed(s));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExplosionKinds,
    ::testing::Values(ExplosionCase{0, 0, 0, -25, 131, 7}, ExplosionCase{2, 0, 0, -25, 131, 7},
                      ExplosionCase{3, 1, -4, -12, 51, 5}, ExplosionCase{4, 2, -4, -12, 51, 5},
                      ExplosionCase{5, 3, -4, -12, 41, 5}, ExplosionCase{6, 4, -4, -12, 41, 5}));

TEST_F(EffectsTest, AtMostTwoExplosionsAtOnce) {
    CExplosions explosions;
    explosions.Init(&scene);
    explosions.Add(50, 700, 3);
    // Puts the two explosions out of step, the pod being 30 ms older than the saucer.
    Pass(30);
    explosions.Add(80, 700, 0);
    explosions.Add(110, 700, 5);  // a third ship while two burn: no explosion
    EXPECT_EQ(explosions.Count(), 2);
    EXPECT_EQ(explosions.m_effects[2], nullptr);
    explosions.Add(110, 700, 99);  // no such kind
    EXPECT_EQ(explosions.Count(), 2);
    EXPECT_NE(Stats().find("explosions 2\n"), std::string::npos);

    // The pod's five frames end first; the saucer's seven burn on.
    for (int i = 0; i < 5; ++i) {
        // The pod needs four steps to reach frame 4, its last. The saucer gets only to frame 5 of
        // 0 to 6 in these five passes, so it is still burning.
        Pass(90);
        explosions.Update();
    }
    ASSERT_EQ(explosions.Count(), 1);
    EXPECT_EQ(explosions.m_effects[0]->Sprite()->m_count, 7) << "the last one moved down";
    EXPECT_EQ(explosions.m_effects[1], nullptr);
    // The same kind that was refused above is accepted now that a place is free.
    explosions.Add(110, 700, 5);
    EXPECT_EQ(explosions.Count(), 2);
    explosions.Release();
    // With nothing live the line is left out altogether, not written with a zero.
    EXPECT_EQ(Stats().find("explosions"), std::string::npos);
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
}

TEST_F(EffectsTest, ImpactsSitOnTheTapAndStopAtTwentyNine) {
    CShotImpacts impacts;
    impacts.Init(&scene);
    // Taps are in view coordinates and sprites in scene coordinates, so the scroll of 300 is
    // added: y is 300 + 160 - 15 = 445.
    scene.SetView(0, 300);
    impacts.Add(120, 160);
    const CAnimatedSprite* first = impacts.m_effects[0]->Sprite();
    EXPECT_EQ(first->m_x, 120 - 14);
    EXPECT_EQ(first->m_y, 300 + 160 - 15);
    EXPECT_EQ(first->m_layer, 244);
    EXPECT_TRUE(first->m_blend);
    EXPECT_EQ(first->m_interval, 75);
    // Together with the first this makes thirty attempts; the last one is dropped and index 29
    // stays empty.
    for (int i = 1; i < 30; ++i) impacts.Add(4 * i, 100);
    EXPECT_EQ(impacts.Count(), 29);
    EXPECT_EQ(impacts.m_effects[29], nullptr);
    EXPECT_NE(Stats().find("impacts 29\n"), std::string::npos);
    impacts.Release();
    EXPECT_EQ(impacts.Count(), 0);
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
    EXPECT_EQ(Stats().find("impacts"), std::string::npos);
}

TEST_F(EffectsTest, RemovingFromTheMiddleMovesTheLastLiveEffectDown) {
    CShotImpacts impacts;
    impacts.Init(&scene);
    for (int i = 0; i < 5; ++i) impacts.Add(20 * i, 100);
    // Kept to recognise the effect by address after it has changed slots.
    CEffect* last = impacts.m_effects[4].get();
    const CAnimatedSprite* removed = impacts.m_effects[1]->Sprite();
    // Slot 1 reaches its last frame first; the others are held back one step.
    impacts.m_effects[1]->Sprite()->SetFrame(4);
    for (int j : {0, 2, 3, 4}) impacts.m_effects[j]->Sprite()->SetFrame(3);
    impacts.Update();
    EXPECT_EQ(impacts.Count(), 4);
    EXPECT_EQ(impacts.m_effects[1].get(), last);
    for (int j = 4; j < CShotImpacts::kSlots; ++j) EXPECT_EQ(impacts.m_effects[j], nullptr);
    EXPECT_FALSE(Listed(removed));

    // The moved effect was not looked at again in that call: at its last frame now, it goes
    // on the next one.
    last->Sprite()->SetFrame(4);
    // Finished reports what the last Update saw, so setting the last frame does not change it
    // until Update runs again.
    EXPECT_FALSE(last->Finished());
    impacts.Update();
    EXPECT_EQ(impacts.Count(), 3);
    // Slot 1 is filled again, this time from slot 3; the old pointer is only compared, not
    // followed.
    EXPECT_NE(impacts.m_effects[1].get(), last);

    // Release destroys the three left exactly once (the sanitizer build would catch more).
    std::set<const CSprite*> live;
    for (int j = 0; j < 3; ++j) live.insert(impacts.m_effects[j]->Sprite());
    impacts.Release();
    for (const CSprite* s : live) EXPECT_FALSE(Listed(s));
}

// The finished effect is itself the last live one, so there is nothing to move into its place and
// the slot must simply become empty. One live effect is the extreme case, where the first slot is
// also the last.
TEST_F(EffectsTest, AFinishedPuffInTheLastLiveSlotIsDestroyed) {
    for (const int live : {1, 3}) {
        SCOPED_TRACE(live);
        CShotImpacts impacts;
        impacts.Init(&scene);
        for (int i = 0; i < live; ++i) impacts.Add(20 * i, 100);
        const CSprite* lastSprite = impacts.m_effects[live - 1]->Sprite();
        for (int j = 0; j < live - 1; ++j) impacts.m_effects[j]->Sprite()->SetFrame(3);
        impacts.m_effects[live - 1]->Sprite()->SetFrame(4);
        impacts.Update();
        EXPECT_EQ(impacts.Count(), live - 1);
        EXPECT_EQ(impacts.m_effects[live - 1], nullptr) << "the slot is emptied";
        EXPECT_FALSE(Listed(lastSprite));
        impacts.Release();
    }
}

TEST_F(EffectsTest, ExplosionsFreedFromTheMiddleAreReleasedOnce) {
    CExplosions explosions;
    explosions.Init(&scene);
    explosions.Add(10, 700, 3);
    explosions.Add(60, 700, 1);
    // Frame 4 is the last of kind 3's five, so slot 0 is freed and the explosion at x 60 moves
    // down into it.
    explosions.m_effects[0]->Sprite()->SetFrame(4);
    explosions.Update();
    ASSERT_EQ(explosions.Count(), 1);
    EXPECT_EQ(explosions.m_effects[0]->Sprite()->m_x, 60);
    explosions.Release();
    explosions.Release();  // a second release finds nothing left
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
}

TEST_F(EffectsTest, AnExplosionThatCannotBeMadeTakesNoSlot) {
    CExplosions explosions;
    explosions.Init(&scene);
    // Swapped after Init, which loads the sets; kind 3 draws on this one, so its effect cannot be
    // created.
    explosions.m_podFrames = std::make_unique<CFrameSet>();  // no pictures
    explosions.Add(10, 700, 3);
    EXPECT_EQ(explosions.Count(), 0);
    explosions.Add(10, 700, 0);
    ASSERT_EQ(explosions.Count(), 1);
    // The saucer's seven frames take six steps; the bound of eight leaves some room and keeps a
    // stuck explosion from looping forever.
    for (int i = 0; i < 8 && explosions.Count() > 0; ++i) {
        Pass(90);
        explosions.Update();
    }
    EXPECT_EQ(explosions.Count(), 0);
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
}

TEST_F(EffectsTest, NothingIsAddedBeforeInitOrAfterRelease) {
    CExplosions explosions;
    CShotImpacts impacts;
    explosions.Add(10, 10, 0);
    impacts.Add(10, 10);
    explosions.Update();
    impacts.Update();
    EXPECT_EQ(explosions.Count() + impacts.Count(), 0);
    impacts.Init(&scene);
    impacts.Release();
    impacts.Add(10, 10);
    EXPECT_EQ(impacts.Count(), 0);

    // A new game over one never released starts clean.
    impacts.Init(&scene);
    explosions.Init(&scene);
    impacts.Add(10, 10);
    explosions.Add(10, 700, 0);
    // Init on an owner with live effects must first take their sprites out of the scene, or the
    // lists would keep pointing at them.
    impacts.Init(&scene);
    explosions.Init(&scene);
    EXPECT_EQ(explosions.Count() + impacts.Count(), 0);
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
}

}  // namespace
