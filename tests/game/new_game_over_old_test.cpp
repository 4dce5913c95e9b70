// A game started over one that was never released: every object gives its old sprites back
// before it makes new ones, so the scene lists each once and nothing freed.
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "game/game_clock.h"
#include "game/magazine.h"
#include "game/points_labels.h"
#include "game/saucer_fleet.h"
#include "game/scenery.h"
#include "game/score_counter.h"
#include "game_scene_fixture.h"

namespace {

class NewGameOverOld : public GameSceneTest {
  protected:
    void InitAll() {
        scenery.Init(&scene);
        fleet.Init(&scene);
        clip.Init(212, 5, &scene, 7);
        score.Init(3, 10, &scene);
        clock.Init(3, 225, 180, &scene);
        labels.Init(&scene, &font);
        fleet.Process({}, true, CSaucerFleet::kModeFormation);
        labels.Add(100, 700, CSaucerFleet::kPodUp, 25);
    }

    CFont font;
    CScenery scenery;
    CSaucerFleet fleet;
    CMagazine clip;
    CScoreCounter score;
    CGameClock clock;
    CPointsLabels labels;
};

TEST_F(NewGameOverOld, EveryObjectStartsCleanWithoutARelease) {
    font.Load(pic::kGameFont.id, pic::kGameFont.width, pic::kGameFont.height, 48);
    InitAll();
    const uint32_t sprites = scene.m_sprites.m_count;
    const uint32_t animated = animations.m_sprites.m_count;
    EXPECT_EQ(sprites, 11u + 5u + 1u + 1u + 2u + 1u);
    InitAll();
    EXPECT_EQ(scene.m_sprites.m_count, sprites);
    EXPECT_EQ(animations.m_sprites.m_count, animated);
    // The redraw reads every listed sprite: none of them may be a freed one.
    scene.DrawTiles();
    EXPECT_TRUE(m_backend.MessageBoxes().empty());

    scenery.Release();
    fleet.Release();
    clip.Release();
    score.Release();
    clock.Release();
    labels.Release();
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
}

}  // namespace
