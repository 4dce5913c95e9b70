/*
 * Fires, reloads, hides and releases one clip of seven shots in the shared scene and checks the
 * shots left against the frame its sprite shows. The two can drift apart: a shot lowers the number
 * at once, while the frame steps only when time has passed. So the tests let the virtual clock run
 * before a shot unless the gap itself is under test.
 */
#include "game/magazine.h"

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "game_scene_fixture.h"

namespace {

class MagazineTest : public GameSceneTest {
  protected:
    MagazineTest() { clip.Init(212, 5, &scene, 7); }
    // Runs before the base class destroys the scene, so the clip can still take its sprite out of
    // it.
    ~MagazineTest() override { clip.Release(); }
    int32_t Frame() const { return clip.Sprite()->m_current; }
    // The controller fires at most once a pass; passes are at least a millisecond apart here.
    void FireLater() {
        Wait(10);
        clip.Fire();
    }

    CMagazine clip;
};

TEST_F(MagazineTest, StartsFullOnTheHudLayerAtItsScreenPlace) {
    EXPECT_EQ(clip.ShotsLeft(), 7);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(clip.Sprite()->m_count, 9);
    EXPECT_TRUE(InScene(clip.Sprite()));
    EXPECT_EQ(clip.Sprite()->m_layer, CMagazine::kLayer);
    EXPECT_EQ(ScreenX(*clip.Sprite()), 212);
    EXPECT_EQ(ScreenY(*clip.Sprite()), 5);
    EXPECT_EQ(clip.Sprite()->m_width, pic::kMagazine0.width);
    EXPECT_EQ(clip.Sprite()->m_height, pic::kMagazine0.height);
}

TEST_F(MagazineTest, SevenShotsShowFramesOneToSevenAndAnEighthChangesNothing) {
    for (int k = 1; k <= 7; ++k) {
        FireLater();
        EXPECT_EQ(Frame(), k);
        EXPECT_EQ(clip.ShotsLeft(), 7 - k);
        // A right frame number with the picture of another frame would fail here.
        EXPECT_EQ(clip.Sprite()->m_picture, clip.m_frames->m_frames[k]);
    }
    FireLater();
    EXPECT_EQ(Frame(), CMagazine::kEmptyFrame);
    EXPECT_EQ(clip.ShotsLeft(), 0);

    clip.Reload();
    EXPECT_EQ(clip.ShotsLeft(), 7);
    EXPECT_EQ(Frame(), 0);
}

TEST_F(MagazineTest, ReloadOfAPartClipFillsIt) {
    FireLater();
    FireLater();
    clip.Reload();
    EXPECT_EQ(clip.ShotsLeft(), 7);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(clip.Sprite()->m_picture, clip.m_frames->m_frames[0]);
}

// Seven less two is five, but the frame stays at 1 because no virtual time passes between the two
// calls.
TEST_F(MagazineTest, TwoShotsInOneMillisecondStepTheFrameOnce) {
    FireLater();
    clip.Fire();
    EXPECT_EQ(clip.ShotsLeft(), 5);
    EXPECT_EQ(Frame(), 1);
}

TEST_F(MagazineTest, HideAndShowKeepTheFrameAndTheLayer) {
    FireLater();
    FireLater();
    FireLater();
    clip.Hide();
    EXPECT_FALSE(InScene(clip.Sprite()));
    clip.Show();
    EXPECT_TRUE(InScene(clip.Sprite()));
    EXPECT_EQ(clip.Sprite()->m_layer, CMagazine::kLayer);
    EXPECT_EQ(Frame(), 3);
}

TEST_F(MagazineTest, StatdumpCarriesTheShotsLeft) {
    FireLater();
    FireLater();
    EXPECT_NE(Stats().find("shots_left 5\n"), std::string::npos);
    // The fixture's destructor releases the clip again, so Release has to bear a second call.
    clip.Release();
    EXPECT_EQ(Stats().find("shots_left"), std::string::npos);
    EXPECT_FALSE(clip.Sprite());
    EXPECT_FALSE(clip.m_frames);
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
}

}  // namespace
