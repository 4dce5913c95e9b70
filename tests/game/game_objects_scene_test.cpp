// Every kind of game object in one view at known places, written as the landscape picture the
// player would see, for a person to look at:
//
//   STARBREAK_SCENE_PNG=/tmp/objects.png build/dev/tests/test_game
//   --gtest_filter='GameObjectsScene*'
//
// Without the variable the picture goes to the test's scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "assets/assets.h"
#include "game/explosions.h"
#include "game/game_clock.h"
#include "game/magazine.h"
#include "game/points_labels.h"
#include "game/saucer_fleet.h"
#include "game/scenery.h"
#include "game/score_counter.h"
#include "game/shot_impacts.h"
#include "game/target_field.h"
#include "game_scene_fixture.h"
#include "test_support.h"

namespace {

class GameObjectsScene : public GameSceneTest {
  protected:
    GameObjectsScene() {
        scenery.Init(&scene);
        fleet.Init(&scene);
        clip.Init(212, 5, &scene, 7);
        impacts.Init(&scene);
        explosions.Init(&scene);
        fighterExplosions.Init(&scene);
        field.m_explosions = &explosions;
        field.Init(&scene);
        font.Load(pic::kGameFont.id, pic::kGameFont.width, pic::kGameFont.height, 48);
        score.Init(3, 10, &scene);
        clock.Init(3, 225, 180, &scene);
        clock.Start();
        labels.Init(&scene, &font);
    }
    ~GameObjectsScene() override {
        fleet.Release();
        scenery.Release();
        clip.Release();
        impacts.Release();
        score.Release();
        clock.Release();
        explosions.Release();
        fighterExplosions.Release();
        labels.Release();
        field.Release();
    }
    // World position of a screen point.
    int32_t WorldX(int32_t x) const { return scene.ViewX() + x; }
    int32_t WorldY(int32_t y) const { return scene.ViewY() + y; }
    // Display point (x, y) is seen at (319 - y, x) in the landscape view.
    void PlaceView(CSprite* sprite, int32_t vx, int32_t vy) {
        sprite->m_x = WorldX(vy);
        sprite->m_y = WorldY(320 - vx - sprite->m_height);
    }
    // Spawns with the spawner until the newest object is of the kind; drops the others.
    CTarget* SpawnKind(void (CTargetField::*spawn)(), uint8_t kind) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            Wait(1);
            const int before = field.TargetCount();
            (field.*spawn)();
            if (field.TargetCount() == before) continue;
            CTarget* t = field.m_targets[field.TargetCount() - 1].get();
            if (t->m_kind == kind) return t;
            field.RemoveTarget(field.TargetCount() - 1);
        }
        return nullptr;
    }
    // Launches until the newest ship is of the kind, and holds that one still (no path).
    CTarget* LaunchKind(uint8_t kind) {
        for (int k = 0; k < 30000; ++k) {
            Wait(10);
            if (fleet.Process({}, false, CSaucerFleet::kModePass).type ==
                    FleetReport::kShipLaunched &&
                fleet.Ship(fleet.Count() - 1)->m_kind == kind) {
                CTarget* ship = fleet.Ship(fleet.Count() - 1);
                ship->SetPath(0, {});
                return ship;
            }
        }
        return nullptr;
    }

    CScenery scenery;
    CSaucerFleet fleet;
    CMagazine clip;
    CShotImpacts impacts;
    CExplosions explosions;
    // The game shows two explosions at most; a second set shows the third kind beside them.
    CExplosions fighterExplosions;
    CTargetField field;
    CFont font;
    CScoreCounter score;
    CGameClock clock;
    CPointsLabels labels;
};

TEST_F(GameObjectsScene, EveryKindOfObjectInOneView) {
    // Ships first: launching them draws the scene again and again.
    CTarget* saucerDown = LaunchKind(CSaucerFleet::kSaucerDown);
    CTarget* saucerUp = LaunchKind(CSaucerFleet::kSaucerUp);
    CTarget* podDown = LaunchKind(CSaucerFleet::kPodDown);
    ASSERT_TRUE(saucerDown && saucerUp && podDown);
    const int singles = fleet.Count();
    ASSERT_EQ(fleet.Process({}, true, CSaucerFleet::kModeFormation).type,
              FleetReport::kFormationLaunched);

    CTarget* asteroid = SpawnKind(&CTargetField::SpawnAsteroid, CTargetField::kAsteroid);
    CTarget* asteroid2 = SpawnKind(&CTargetField::SpawnAsteroid, CTargetField::kAsteroid);
    CTarget* alien = SpawnKind(&CTargetField::SpawnAlien, CTargetField::kAlien);
    CTarget* shipDown = SpawnKind(&CTargetField::SpawnShip, CTargetField::kShipDown);
    CTarget* shipUp = SpawnKind(&CTargetField::SpawnShip, CTargetField::kShipUp);
    ASSERT_TRUE(asteroid && asteroid2 && alien && shipDown && shipUp);

    // Ships launched on the way are parked outside the world.
    for (int i = 0; i < singles; ++i) {
        CTarget* ship = fleet.Ship(i);
        if (ship == saucerDown || ship == saucerUp || ship == podDown) continue;
        ship->SetPath(0, {});
        ship->Sprite()->m_y = -500;
    }
    // Places in the landscape view the player sees: (vx, vy) is the sprite's top-left corner
    // there, x to the right, y down.
    const int32_t formationX = 160, formationY = 105;
    const int32_t dx[] = {0, 25, -25, 40, -40}, dy[] = {0, 60, 60, 120, 120};
    const bool up = fleet.Ship(singles)->m_kind == CSaucerFleet::kPodUp;
    for (int i = 0; i < 5; ++i) {
        // The followers trail behind the leader: up the world is to the right of the view.
        const int32_t vx = up ? formationX - dy[i] : formationX - 120 + dy[i];
        PlaceView(fleet.Ship(singles + i)->Sprite(), vx, formationY + dx[i]);
    }
    PlaceView(saucerDown->Sprite(), 228, 62);
    PlaceView(saucerUp->Sprite(), 8, 38);
    PlaceView(podDown->Sprite(), 118, 28);
    PlaceView(asteroid->Sprite(), 15, 72);
    PlaceView(asteroid2->Sprite(), 165, 12);
    asteroid2->Sprite()->SetFrame(1);
    // The alien rests against the bottom edge of the view.
    PlaceView(alien->Sprite(), 132, 240 - alien->m_width);
    PlaceView(shipDown->Sprite(), 15, 185);
    PlaceView(shipUp->Sprite(), 62, 160);

    explosions.Add(WorldX(0), WorldY(0), CSaucerFleet::kSaucerDown);
    explosions.Add(WorldX(0), WorldY(0), CSaucerFleet::kPodDown);
    fighterExplosions.Add(WorldX(0), WorldY(0), 5);
    PlaceView(explosions.m_effects[0]->Sprite(), 230, 105);
    PlaceView(explosions.m_effects[1]->Sprite(), 80, 24);
    PlaceView(fighterExplosions.m_effects[0]->Sprite(), 212, 172);
    explosions.m_effects[0]->Sprite()->SetFrame(3);
    explosions.m_effects[1]->Sprite()->SetFrame(2);
    fighterExplosions.m_effects[0]->Sprite()->SetFrame(2);

    // Green smoke of a shattered asteroid, and the label of an alien hit.
    field.PlayHitEffect(WorldX(0), WorldY(0), CTargetField::kAsteroid);
    CAnimatedSprite* smoke = field.m_effects[field.EffectCount() - 1]->Sprite();
    PlaceView(smoke, 70, 75);
    smoke->SetFrame(2);
    field.Reward(WorldX(0), WorldY(0), CTargetField::kAlien);
    PlaceView(field.m_label.get(), 72, 198);
    // Puffs where shots hit nothing, at three ages.
    const int32_t puffs[][2] = {{15, 112}, {240, 135}, {205, 125}};
    for (int k = 0; k < 3; ++k) {
        impacts.Add(0, 0);
        PlaceView(impacts.m_effects[k]->Sprite(), puffs[k][0], puffs[k][1]);
        impacts.m_effects[k]->Sprite()->SetFrame(k + 1);
    }
    labels.Add(0, 0, CSaucerFleet::kSaucerDown, 10);
    labels.Add(0, 0, CSaucerFleet::kPodDown, 25);
    PlaceView(labels.m_labels[0]->Sprite(), 252, 108);
    PlaceView(labels.m_labels[1]->Sprite(), 84, 55);

    score.AddPoints(1250);
    for (int k = 0; k < 1250; ++k) score.Tick();
    for (int k = 0; k < 3; ++k) {
        Wait(5);
        clip.Fire();
    }
    Wait(1001);
    clock.Tick();

    scene.DrawTiles();

    // Every object is on show.
    for (const CSprite* s : std::initializer_list<const CSprite*>{
             saucerDown->Sprite(), saucerUp->Sprite(), podDown->Sprite(), asteroid->Sprite(),
             alien->Sprite(), shipDown->Sprite(), shipUp->Sprite(), clip.Sprite(),
             clock.m_pauseIcon.get(), clock.m_text->Sprite(), score.m_label->Sprite(),
             field.m_label.get(), labels.m_labels[1]->Sprite()}) {
        EXPECT_TRUE(InScene(s));
    }
    EXPECT_EQ(fleet.Count(), singles + 5);
    EXPECT_EQ(explosions.Count(), 2);
    EXPECT_EQ(impacts.Count(), 3);

    const char* wanted = std::getenv("STARBREAK_SCENE_PNG");
    const std::filesystem::path path =
        wanted ? std::filesystem::path(wanted) : TestTempRoot() / "game_objects.png";
    std::string error;
    EXPECT_TRUE(m_backend.SaveViewPng(path, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
