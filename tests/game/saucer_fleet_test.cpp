/*
 * Flies a CSaucerFleet over the scene fixture and checks launches, hits, near misses, formations
 * and slot upkeep. Tests drive the fleet through Process: Pass and Tap let 10 ms go by first,
 * while Formation runs at the current time. Live ships fill the slots from 0 to Count() - 1, so a
 * newly launched ship is found in the last used slot and a removed ship's place goes to the last
 * one. Several tests reseed the platform generator or compare m_lastMove to see what a pass left
 * untouched.
 */
#include "game/saucer_fleet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "assets/assets.h"
#include "game/line_path.h"
#include "game/zigzag_path.h"
#include "game_fixture.h"
#include "game_scene_fixture.h"
#include "platform/platform.h"

namespace {

class SaucerFleetTest : public GameSceneTest {
  protected:
    // The recorder is attached before Init, so the fleet has its sound from the start.
    SaucerFleetTest() {
        fleet.m_sound = &sound;
        fleet.Init(&scene);
    }
    // Runs before the base fixture's members are destroyed, so the scene still exists when the
    // ships leave it.
    ~SaucerFleetTest() override { fleet.Release(); }

    // One pass 10 ms after the last.
    FleetReport Pass(const InputEvent& event = {}, bool canShoot = true) {
        Wait(10);
        return fleet.Process(event, canShoot, CSaucerFleet::kModePass);
    }
    FleetReport Tap(int32_t x, int32_t y, bool canShoot = true) {
        InputEvent e;
        e.type = kEventStylusDown;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return Pass(e, canShoot);
    }
    FleetReport Formation() { return fleet.Process({}, true, CSaucerFleet::kModeFormation); }
    // Runs idle passes until the fleet holds n ships.
    void LaunchUntil(int n) {
        // The bound turns a fleet that stops launching into a failure instead of an endless loop.
        // The ASSERT below leaves only this helper; the calling test runs on.
        for (int k = 0; k < 20000 && fleet.Count() < n; ++k) Pass();
        ASSERT_EQ(fleet.Count(), n);
    }
    // Puts ship i in the middle of the view, where a tap can reach it.
    CTarget& Bring(int i, int32_t screenX = 100, int32_t screenY = 120) {
        CTarget& ship = *fleet.Ship(i);
        // Sprites live in world coordinates, so the view's origin is added to the wanted screen
        // point. The ship keeps its path and can move on from here when it is next due.
        ship.Sprite()->m_x = scene.ViewX() + screenX;
        ship.Sprite()->m_y = scene.ViewY() + screenY;
        return ship;
    }
    // A screen point on the ship's body (opaque) or on a transparent spot inside its box.
    static bool FindPoint(const CTarget& ship, bool body, int32_t& px, int32_t& py) {
        const CPicture& p = *ship.Sprite()->m_picture;
        // Scans row by row and stops at the first match, leaving px and py as offsets from the
        // picture's top left corner. Callers add the ship's screen position, as in 100 + px and
        // 120 + py after Bring with its defaults.
        for (py = 0; py < p.m_height; ++py) {
            for (px = 0; px < p.m_width; ++px) {
                if ((p.Pixel(px, py) != ship.m_keyColour) == body) return true;
            }
        }
        return false;
    }
    // Reads the speed from whichever of the two path types the ship has. Any other path gives -1,
    // which none of the expected speeds equals.
    static int32_t PathSpeed(const CTarget& ship) {
        if (auto* line = dynamic_cast<CLinePath*>(ship.m_path.get())) return line->m_speed;
        if (auto* zigzag = dynamic_cast<CZigzagPath*>(ship.m_path.get())) return zigzag->m_speed;
        return -1;
    }
    // As PathSpeed, but here 0 stands for an unknown path, since -1 could be mistaken for a
    // coordinate; the tests expect no course to end at 0.
    static int32_t PathEndY(const CTarget& ship) {
        if (auto* line = dynamic_cast<CLinePath*>(ship.m_path.get())) return line->m_endY;
        if (auto* zigzag = dynamic_cast<CZigzagPath*>(ship.m_path.get())) return zigzag->m_endY;
        return 0;
    }
    // Checks both halves of the slot rule: nothing from Count() upwards, and no hole below it.
    void ExpectNoSlotBeyondTheCount() {
        for (int i = fleet.Count(); i < CSaucerFleet::kSlots; ++i) {
            EXPECT_FALSE(fleet.Ship(i)) << "slot " << i;
        }
        for (int i = 0; i < fleet.Count(); ++i) EXPECT_TRUE(fleet.Ship(i)) << "slot " << i;
    }

    // Declared before the fleet and so destroyed after it, which keeps the fleet's pointer to it
    // valid.
    RecordingSound sound;
    CSaucerFleet fleet;
};

TEST_F(SaucerFleetTest, LaunchesFromOutsideTheWorldAtMostSevenAtATime) {
    std::set<int> kinds;
    int launches = 0;
    for (int k = 0; k < 30000; ++k) {
        const FleetReport r = Pass();
        ASSERT_LE(fleet.Count(), CSaucerFleet::kLaunchLimit);
        if (r.type != FleetReport::kShipLaunched) continue;
        ++launches;
        kinds.insert(r.kind);
        // Looked up by Count() - 1, because a launch appends to the used slots.
        const CTarget& ship = *fleet.Ship(fleet.Count() - 1);
        EXPECT_EQ(ship.m_kind, r.kind);
        EXPECT_EQ(ship.Sprite()->m_layer, CSaucerFleet::LayerOf(r.kind));
        EXPECT_TRUE(InScene(ship.Sprite()));
        // Downward kinds start 100 to 199 above the world's zero line and end at 1120. The others
        // start at 960 to 1059 and end at -160, so both courses cross the whole height.
        const bool down = r.kind == CSaucerFleet::kSaucerDown || r.kind == CSaucerFleet::kPodDown;
        if (down) {
            EXPECT_LE(r.y, -100);
            EXPECT_GT(r.y, -200);
            EXPECT_EQ(PathEndY(ship), 1120);
        } else {
            EXPECT_GE(r.y, 960);
            EXPECT_LT(r.y, 1060);
            EXPECT_EQ(PathEndY(ship), -160);
        }
        const int32_t speed = PathSpeed(ship);
        EXPECT_GE(speed, 2);
        EXPECT_LE(speed, 11);
        // Faster ships get a longer interval between moves: speed 2 gives (2 + 40) * 2 = 84, speed
        // 11 gives 102.
        EXPECT_EQ(ship.m_moveInterval, (speed + 40) * 2);
    }
    EXPECT_GT(launches, 20);
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4}));
    ExpectNoSlotBeyondTheCount();
}

TEST_F(SaucerFleetTest, AHitDestroysTheShipAndEndsThePass) {
    LaunchUntil(3);
    int32_t px = 0, py = 0;
    ASSERT_TRUE(FindPoint(Bring(0), true, px, py));
    // Not with an empty clip: the ships only move on.
    EXPECT_NE(Tap(100 + px, 120 + py, false).type, FleetReport::kShipDestroyed);
    // The tap's pass stepped the ships and may have ended one, so the fleet is filled up again.
    LaunchUntil(3);

    // Brought back to the middle, as the passes since may have moved it.
    CTarget& target = Bring(0);
    const int32_t x = target.Sprite()->m_x, y = target.Sprite()->m_y;
    const uint8_t kind = target.m_kind;
    const CTarget* last = fleet.Ship(2);
    // Holds slot 1 first and slot 2 second. After the hit the ship of slot 2 sits in slot 0, so
    // the comparisons below cross over.
    const uint32_t lastMoves[] = {fleet.Ship(1)->m_lastMove, fleet.Ship(2)->m_lastMove};
    Wait(1000);  // every ship is due to move

    // The draw taken right after the tap must equal the first draw of a fresh seed 77. Had the
    // pass drawn even once, next would be the second value or a later one.
    platform::SeedRandom(77);
    const FleetReport r = Tap(100 + px, 120 + py);
    const int next = platform::NextRandom();
    EXPECT_EQ(r.type, FleetReport::kShipDestroyed);
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.kind, kind);
    EXPECT_EQ(fleet.Count(), 2);
    EXPECT_EQ(fleet.Ship(0), last);  // the last ship took the freed slot
    ExpectNoSlotBeyondTheCount();
    // Nothing else was stepped, and no launch was drawn for.
    EXPECT_EQ(fleet.Ship(0)->m_lastMove, lastMoves[1]);
    EXPECT_EQ(fleet.Ship(1)->m_lastMove, lastMoves[0]);
    platform::SeedRandom(77);
    EXPECT_EQ(next, platform::NextRandom());
    EXPECT_TRUE(sound.calls.empty());
}

// A near miss is a tap inside the ship's box but on a key-coloured pixel. The ship is then
// replaced where it stands by one of the same sort flying the other way.
TEST_F(SaucerFleetTest, ANearMissLaunchesTheOppositeCourseAtSpeedFifteen) {
    const struct {
        uint8_t kind, fleeKind;
        int32_t endY;
    } cases[] = {{CSaucerFleet::kSaucerDown, CSaucerFleet::kSaucerUp, -160},
                 {CSaucerFleet::kSaucerUp, CSaucerFleet::kSaucerDown, 1120},
                 {CSaucerFleet::kPodDown, CSaucerFleet::kPodUp, -160},
                 {CSaucerFleet::kPodUp, CSaucerFleet::kPodDown, 1120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Starts each case with an empty fleet, so ships of the previous case cannot fill it up.
        fleet.Release();
        fleet.Init(&scene);
        // Launch until a ship of the kind flies.
        int found = -1;
        for (int k = 0; k < 30000 && found < 0; ++k) {
            if (Pass().type == FleetReport::kShipLaunched &&
                fleet.Ship(fleet.Count() - 1)->m_kind == c.kind) {
                found = fleet.Count() - 1;
            }
        }
        ASSERT_GE(found, 0);
        CTarget& ship = Bring(found);
        const int32_t x = ship.Sprite()->m_x, y = ship.Sprite()->m_y;
        const int before = fleet.Count();
        int32_t px = 0, py = 0;
        ASSERT_TRUE(FindPoint(ship, false, px, py));
        // Drops earlier calls, so the size check below counts this tap's sound alone.
        sound.calls.clear();

        const FleetReport r = Tap(100 + px, 120 + py);
        EXPECT_EQ(r.type, FleetReport::kNearMiss);
        // The count stays the same while the fleeing ship is in the last slot: one ship left and
        // one was added.
        EXPECT_EQ(fleet.Count(), before);
        const CTarget& fleeing = *fleet.Ship(fleet.Count() - 1);
        EXPECT_EQ(r.kind, c.fleeKind);
        EXPECT_EQ(fleeing.m_kind, c.fleeKind);
        EXPECT_EQ(r.x, x);
        EXPECT_EQ(r.y, y);
        EXPECT_EQ(fleeing.Sprite()->m_x, x);
        EXPECT_EQ(fleeing.Sprite()->m_y, y);
        // Fixed at 95 for a fleeing ship; the launch rule would have given (15 + 40) * 2 = 110.
        EXPECT_EQ(fleeing.m_moveInterval, 95);
        EXPECT_EQ(fleeing.Sprite()->m_interval, 65);
        EXPECT_EQ(PathSpeed(fleeing), 15);
        EXPECT_EQ(PathEndY(fleeing), c.endY);
        EXPECT_EQ(fleeing.Sprite()->m_layer, CSaucerFleet::LayerOf(c.fleeKind));
        ASSERT_EQ(sound.calls.size(), 1u);
        // Either of the two near-miss waves is accepted.
        EXPECT_TRUE(sound.calls[0].wave == wav::kNearMiss.id ||
                    sound.calls[0].wave == wav::kNearMissCopy.id);
        EXPECT_FALSE(sound.calls[0].music);
    }
    ExpectNoSlotBeyondTheCount();
}

TEST_F(SaucerFleetTest, AFinishedShipLeavesItsSlotToTheLastWhichWaitsForTheNextPass) {
    LaunchUntil(3);
    // Points at the ship itself, so it stays good when the ship changes slots.
    CTarget* last = fleet.Ship(2);
    // Start and end together: the path has ended at its first question.
    const int32_t x = fleet.Ship(0)->Sprite()->m_x, y = fleet.Ship(0)->Sprite()->m_y;
    fleet.Ship(0)->SetPath(kPathLine, {.startX = x, .startY = y, .endX = x, .endY = y, .speed = 1});
    Wait(1000);  // every ship is due to move
    const uint32_t lastMove = last->m_lastMove;
    const uint32_t middleMove = fleet.Ship(1)->m_lastMove;
    // Called directly so that no more time passes. The ship moved into slot 0 is still overdue
    // afterwards, and the Pass below steps it.
    fleet.Process({}, true, CSaucerFleet::kModePass);
    ASSERT_EQ(fleet.Ship(0), last);
    EXPECT_EQ(last->m_lastMove, lastMove);
    EXPECT_NE(fleet.Ship(1)->m_lastMove, middleMove);
    Pass();
    EXPECT_NE(last->m_lastMove, lastMove);
}

TEST_F(SaucerFleetTest, FormationsOfFiveWithTheFollowersTrailing) {
    std::set<uint8_t> directions;
    // The direction is drawn, so rounds repeat until both have been seen, 40 at most.
    for (int round = 0; round < 40 && directions.size() < 2; ++round) {
        fleet.Release();
        fleet.Init(&scene);
        Wait(7);  // another tick, another draw
        ASSERT_EQ(Formation().type, FleetReport::kFormationLaunched);
        ASSERT_EQ(fleet.Count(), 5);
        const uint8_t kind = fleet.Ship(0)->m_kind;
        directions.insert(kind);
        const bool down = kind == CSaucerFleet::kPodDown;
        // The leader's x is drawn and has to be read back; its starting y is fixed by the
        // direction.
        const int32_t bx = fleet.Ship(0)->Sprite()->m_x;
        const int32_t by = down ? -240 : 1280;
        // Sign of "behind" on the y axis. For a downward formation, pod 3 starts at -240 - 120 =
        // -360 and 40 to the right of the leader.
        const int32_t trail = down ? -1 : 1;
        const int32_t dx[] = {0, 25, -25, 40, -40}, dy[] = {0, 60, 60, 120, 120};
        for (int i = 0; i < 5; ++i) {
            const CTarget& pod = *fleet.Ship(i);
            EXPECT_EQ(pod.m_kind, kind);
            EXPECT_EQ(pod.Sprite()->m_x, bx + dx[i]);
            EXPECT_EQ(pod.Sprite()->m_y, by + trail * dy[i]);
            EXPECT_EQ(pod.Sprite()->m_layer, 5);
            EXPECT_EQ(PathSpeed(pod), 15);
            // The end is shifted by the same offset as the start, so the courses are equally long:
            // -240 to 1280 and -360 to 1160 are both 1520.
            EXPECT_EQ(PathEndY(pod), (down ? 1280 : -320) + trail * dy[i]);
        }
        if (down) {
            EXPECT_GE(bx, 20);
            EXPECT_LT(bx, 120);
        } else {
            EXPECT_LT(bx, 80);
        }
        // Flying, the leader stays ahead of the four behind it.
        for (int k = 0; k < 30; ++k) {
            Wait(100);
            // Steps the pods directly instead of through Process, so no launch or removal can
            // change the slots meanwhile.
            for (int i = 0; i < 5; ++i) fleet.Ship(i)->Step(scene);
        }
        const int32_t leaderY = fleet.Ship(0)->Sprite()->m_y;
        EXPECT_NE(leaderY, by);
        for (int i = 1; i < 5; ++i) {
            // Multiplying by trail makes the distance positive in both directions, and equality
            // with dy shows that the formation kept its shape.
            const int32_t behind = (fleet.Ship(i)->Sprite()->m_y - leaderY) * trail;
            EXPECT_EQ(behind, dy[i]);
        }
    }
    EXPECT_EQ(directions.size(), 2u);
}

TEST_F(SaucerFleetTest, NoLaunchFromSevenUpButFormationsUpToThirtyThree) {
    LaunchUntil(3);
    // Three single ships and six formations of five: 3 + 6 * 5 = 33. The limit of seven holds for
    // single launches only.
    const int counts[] = {8, 13, 18, 23, 28, 33};
    for (int expected : counts) {
        EXPECT_EQ(Formation().type, FleetReport::kFormationLaunched);
        EXPECT_EQ(fleet.Count(), expected);
    }
    EXPECT_EQ(Formation().type, FleetReport::kFormationRefused);
    EXPECT_EQ(fleet.Count(), 33);
    ExpectNoSlotBeyondTheCount();
    EXPECT_NE(Stats().find("saucers 33\n"), std::string::npos);
    for (int k = 0; k < 300; ++k) {
        ASSERT_NE(Pass().type, FleetReport::kShipLaunched);
        ASSERT_LE(fleet.Count(), 33);
    }
}

TEST_F(SaucerFleetTest, ShipsThatCannotBeMadeTakeNoSlot) {
    LaunchUntil(2);
    CTarget* first = fleet.Ship(0);
    CTarget* second = fleet.Ship(1);
    // Without their frames no pod can be made. The request still reports a launch, yet the count
    // stays at the two ships already flying.
    fleet.m_downPodFrames->Release();
    fleet.m_upPodFrames->Release();
    EXPECT_EQ(Formation().type, FleetReport::kFormationLaunched);
    EXPECT_EQ(fleet.Count(), 2);
    ExpectNoSlotBeyondTheCount();
    // The live ships still move and are released.
    const uint32_t moved = second->m_lastMove;
    Wait(1000);
    fleet.Process({}, false, CSaucerFleet::kModePass);
    EXPECT_NE(second->m_lastMove, moved);
    EXPECT_EQ(fleet.Ship(0), first);
    fleet.Release();
    EXPECT_EQ(fleet.Count(), 0);
    // Release has to empty both lists, the scene's and the animations', since a ship's sprite is
    // in each.
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
}

TEST_F(SaucerFleetTest, HideAndShowKeepEveryShipOnItsLayer) {
    LaunchUntil(2);
    Formation();
    fleet.Hide();
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    fleet.Show();
    // Two single ships and a formation of five.
    ASSERT_EQ(scene.m_sprites.m_count, 7u);
    for (int i = 0; i < fleet.Count(); ++i) {
        EXPECT_TRUE(InScene(fleet.Ship(i)->Sprite()));
        // The single ships came first and hold slots 0 and 1 on the layer of their kind; the pods
        // behind them share layer 5.
        EXPECT_EQ(fleet.Ship(i)->Sprite()->m_layer,
                  i < 2 ? CSaucerFleet::LayerOf(fleet.Ship(i)->m_kind) : 5);
    }
    fleet.Release();
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    EXPECT_EQ(Stats().find("saucers"), std::string::npos);
}

}  // namespace
