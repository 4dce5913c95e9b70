/*
 * Checks CTargetField, which spawns asteroids, aliens and friendly ships, moves them, and turns
 * taps into rewards, labels and hit animations. Most tests run whole passes through Process, and
 * some call the spawning, reward and effect steps directly to get at one stage. Targets and
 * effects sit in tables without gaps, where the last entry takes a freed slot. The field works
 * through pointers to the settings and the explosions, so the fixture sets these up before Init.
 * Draws come from the shared platform generator, which tests reseed or move on by waiting.
 */
#include "game/target_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "assets/assets.h"
#include "game/explosions.h"
#include "game/line_path.h"
#include "game/shuttle_path.h"
#include "game_scene_fixture.h"
#include "platform/platform.h"
#include "storage/settings.h"

namespace {

class TargetFieldTest : public GameSceneTest {
  protected:
    TargetFieldTest() {
        settings = std::make_unique<CSettings>(nullptr);
        settings->m_specialEffects = true;
        // The explosions get their own Init first, because a friendly ship that is hit puts its
        // blast there and not among the field's effects.
        explosions.Init(&scene);
        field.m_settings = settings.get();
        field.m_explosions = &explosions;
        field.Init(&scene);
    }
    ~TargetFieldTest() override {
        // The field goes before the explosions it points to, and both go while the base fixture's
        // scene still exists.
        field.Release();
        explosions.Release();
    }

    // One pass as the game runs it: a timer's worth of time, the field, then the animations.
    TargetReport Pass(const InputEvent& event = {}, bool canShoot = true) {
        Wait(10);
        const TargetReport report = field.Process(event, canShoot);
        animations.TickAll();
        return report;
    }
    static InputEvent Tap(int32_t x, int32_t y) {
        InputEvent e;
        e.type = kEventStylusDown;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return e;
    }
    // The target in slot i, parked at a world point with no path (a parked target never moves).
    CTarget& Park(int32_t i, int32_t x, int32_t y) {
        CTarget& t = *field.m_targets[i];
        // Dropping the path keeps the target on its spot through later passes, so a point worked
        // out once stays valid for a tap.
        t.m_path.reset();
        t.Sprite()->m_x = x;
        t.Sprite()->m_y = y;
        return t;
    }
    // Screen point of an opaque pixel of a parked target.
    std::pair<int32_t, int32_t> OpaquePoint(const CTarget& t) {
        const CPicture* p = t.Sprite()->m_picture;
        for (int y = 0; y < t.m_height; ++y) {
            for (int x = 0; x < t.m_width; ++x) {
                if (p->Pixel(x, y) != t.m_keyColour)
                    return {ScreenX(*t.Sprite()) + x, ScreenY(*t.Sprite()) + y};
            }
        }
        ADD_FAILURE() << "no opaque pixel";
        return {0, 0};
    }
    // Seeds the shared generator so that the asteroid reward's draw comes out as r.
    static void SeedRewardDraw(int32_t r) {
        // Tries seeds from 1 upwards. A raw value of 199, say, gives 199 % 100 = 99 and 99 % 13 =
        // 8. r must be from 0 to 12, or the search has no end.
        for (uint32_t seed = 1;; ++seed) {
            platform::SeedRandom(seed);
            if (platform::NextRandom() % 100 % 13 == r) {
                // The trial used up the draw, so the seed is set again. The reward must then be
                // the next thing to draw from the generator.
                platform::SeedRandom(seed);
                return;
            }
        }
    }
    // Sprites in the scene that show one of the field's label pictures.
    int LabelsShown() {
        int n = 0;
        for (uint32_t i = 0; i < scene.m_sprites.m_count; ++i) {
            const CPicture* p = scene.m_sprites.ItemAt(i)->m_picture;
            for (auto* holder :
                 {&field.m_plusTimePicture, &field.m_plus50Picture, &field.m_plus1Picture,
                  &field.m_bonusPicture, &field.m_minusTimePicture, &field.m_minus50Picture}) {
                n += p != nullptr && p == (*holder)->Picture();
            }
        }
        return n;
    }
    int CountKind(uint8_t kind) const {
        int n = 0;
        for (int i = 0; i < field.m_targetCount; ++i) n += field.m_targets[i]->m_kind == kind;
        return n;
    }

    std::unique_ptr<CSettings> settings;
    CExplosions explosions;
    // Declared last and so destroyed first, while the settings and explosions it points to are
    // still there.
    CTargetField field;
};

TEST_F(TargetFieldTest, SpawnsAtMostNineObjectsAndOneAlienWhileEverythingFlies) {
    std::set<int> kinds;
    int most = 0;
    for (int pass = 0; pass < 30000; ++pass) {
        Pass();
        ASSERT_LE(field.m_targetCount, 9);
        ASSERT_LE(CountKind(CTargetField::kAlien), 1);
        // The flag must agree with the table on every pass, also after an alien has left on its
        // own.
        ASSERT_EQ(field.AlienPresent(), CountKind(CTargetField::kAlien) == 1) << pass;
        for (int i = 0; i < CTargetField::kTargetSlots; ++i) {
            // Filled slots are exactly those below the count.
            ASSERT_EQ(field.m_targets[i] != nullptr, i < field.m_targetCount) << "no gaps";
            if (field.m_targets[i]) kinds.insert(field.m_targets[i]->m_kind);
        }
        most = std::max<int>(most, field.m_targetCount);
    }
    // The limit is not only kept but reached.
    EXPECT_EQ(most, 9);
    EXPECT_EQ(kinds, (std::set<int>{1, 5, 6, 7}));
}

TEST_F(TargetFieldTest, NoAsteroidsWithSpecialEffectsOff) {
    // Switched off after Init, so the field has to look at the setting while it runs.
    settings->m_specialEffects = false;
    std::set<int> kinds;
    for (int pass = 0; pass < 30000; ++pass) {
        Pass();
        ASSERT_EQ(CountKind(CTargetField::kAsteroid), 0) << pass;
        for (int i = 0; i < field.m_targetCount; ++i) kinds.insert(field.m_targets[i]->m_kind);
    }
    EXPECT_EQ(kinds, (std::set<int>{5, 6, 7}));
}

TEST_F(TargetFieldTest, SpawnedObjectsStartWhereTheyShould) {
    // Called in this order on an empty field, the three land in slots 0, 1 and 2.
    field.SpawnAsteroid();
    field.SpawnAlien();
    field.SpawnShip();
    ASSERT_EQ(field.m_targetCount, 3);

    const CTarget& rock = *field.m_targets[0];
    EXPECT_EQ(rock.m_kind, CTargetField::kAsteroid);
    EXPECT_EQ(rock.Sprite()->m_x, -50);
    EXPECT_EQ(rock.Sprite()->m_layer, 229);
    EXPECT_EQ(rock.m_moveInterval, 60);
    EXPECT_EQ(rock.Sprite()->m_interval, 80);
    EXPECT_EQ(rock.Sprite()->m_mode, CAnimatedSprite::kBackAndForth);
    const auto* line = dynamic_cast<const CLinePath*>(rock.m_path.get());
    ASSERT_NE(line, nullptr);
    // The rock crosses from -50 to 290 and climbs 200 on the way, whatever its starting height.
    EXPECT_EQ(line->m_endX, 290);
    EXPECT_EQ(line->m_endY, rock.Sprite()->m_y - 200);
    EXPECT_TRUE(line->m_speed == 2 || line->m_speed == 3);

    const CTarget& alien = *field.m_targets[1];
    EXPECT_TRUE(field.AlienPresent());
    EXPECT_EQ(alien.Sprite()->m_x, 240);
    // With the view's top at 639, the alien appears 28 to 319 below it.
    EXPECT_GE(alien.Sprite()->m_y, 639 + 28);
    EXPECT_LT(alien.Sprite()->m_y, 639 + 320);
    EXPECT_EQ(alien.m_moveInterval, 200);
    const auto* shuttle = dynamic_cast<const CShuttlePath*>(alien.m_path.get());
    ASSERT_NE(shuttle, nullptr);
    // It starts at x 240 and comes in by exactly its own width, 10 to the left at each step.
    EXPECT_EQ(shuttle->m_endX, 240 - pic::kAlien.width);
    EXPECT_EQ(shuttle->m_xStep, -10);
    EXPECT_EQ(shuttle->m_wait, 10);

    const CTarget& ship = *field.m_targets[2];
    EXPECT_EQ(ship.Sprite()->m_layer, 40);
    EXPECT_EQ(ship.Sprite()->m_mode, CAnimatedSprite::kBackAndForthHold);
    EXPECT_EQ(ship.Sprite()->m_holdFrame, 3);
    EXPECT_EQ(ship.Sprite()->m_baseHoldTime, 3000);
    EXPECT_TRUE(ship.Sprite()->m_randomHold);
    const auto* course = dynamic_cast<const CLinePath*>(ship.m_path.get());
    ASSERT_NE(course, nullptr);
    // The direction is drawn, so either course is accepted, each with its own start and end.
    if (ship.m_kind == CTargetField::kShipDown) {
        EXPECT_LE(ship.Sprite()->m_y, -75);
        EXPECT_EQ(course->m_endY, 1035);
    } else {
        EXPECT_EQ(ship.m_kind, CTargetField::kShipUp);
        EXPECT_GE(ship.Sprite()->m_y, 960);
        EXPECT_EQ(course->m_endY, -75);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(InScene(field.m_targets[i]->Sprite()));
    }
}

TEST_F(TargetFieldTest, AFriendlyShipWithSpeedZeroEndsOnItsFirstPassAndFreesItsSlot) {
    // Ships are drawn anew until one gets the speed 0 draw.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Moves the clock on, so that the next ship gets a different draw.
        Wait(1);
        field.SpawnShip();
        if (static_cast<const CLinePath*>(field.m_targets[0]->m_path.get())->m_speed == 0) break;
        // Frees slot 0 again, where the loop looks for each new ship.
        field.RemoveTarget(0);
    }
    ASSERT_EQ(field.m_targetCount, 1);
    const CTarget* ship = field.m_targets[0].get();
    ASSERT_EQ(static_cast<const CLinePath*>(ship->m_path.get())->m_speed, 0);
    settings->m_specialEffects = false;  // fewer newcomers to tell apart
    Pass();
    // The ship is gone by now, so its old address is only compared and not followed.
    for (int i = 0; i < field.m_targetCount; ++i) EXPECT_NE(field.m_targets[i].get(), ship);
}

TEST_F(TargetFieldTest, ARemovedObjectsSlotTakesTheLastOneWhichIsNotSteppedAgain) {
    for (int i = 0; i < 3; ++i) field.SpawnAsteroid();
    // Slot 0 ends now; slot 2 moves into its place.
    field.m_targets[0]->SetPath(kPathLine, {.startX = 5, .startY = 5, .endX = 5, .endY = 5});
    CTarget* middle = field.m_targets[1].get();
    CTarget* last = field.m_targets[2].get();
    const int32_t lastX = last->Sprite()->m_x;
    // Longer than the asteroids' move interval of 60, so all three are due.
    Wait(100);
    settings->m_specialEffects = false;  // nothing new may come in meanwhile
    // Process alone, without the extra 10 ms and the animation tick of Pass.
    field.Process({}, true);
    ASSERT_GE(field.m_targetCount, 2);
    EXPECT_EQ(field.m_targets[0].get(), last);
    EXPECT_EQ(field.m_targets[1].get(), middle);
    EXPECT_EQ(last->Sprite()->m_x, lastX) << "moved, not stepped";
    // -50 is where asteroids start, so any other x means a step was taken.
    EXPECT_NE(middle->Sprite()->m_x, -50) << "stepped";
    Wait(100);
    field.Process({}, true);
    EXPECT_NE(last->Sprite()->m_x, lastX) << "stepped on the next pass";
}

TEST_F(TargetFieldTest, ATapHitsTheFirstObjectInSlotOrderEvenOnATransparentPixel) {
    field.SpawnAsteroid();
    field.SpawnAsteroid();
    CTarget& first = Park(0, 100, 700);
    // Both rocks lie on the same spot, so only the slot order can decide which one is hit.
    CTarget& second = Park(1, 100, 700);
    CTarget* survivor = &second;
    // The box's corner carries the key colour: a transparent spot, still a hit.
    const int32_t sx = 100, sy = 700 - 639;
    // Makes sure beforehand that the point is a transparent one, for which HitTest gives 2.
    ASSERT_EQ(first.HitTest(sx, sy, 0, 639), 2);

    const TargetReport missed = Pass(Tap(sx, sy), false);
    EXPECT_EQ(missed.type, TargetReport::kNothing) << "no shot in the clip";
    EXPECT_EQ(field.m_targetCount, 2);

    const TargetReport hit = Pass(Tap(sx, sy), true);
    EXPECT_NE(hit.type, TargetReport::kNothing);
    ASSERT_EQ(field.m_targetCount, 1);
    EXPECT_EQ(field.m_targets[0].get(), survivor);
    ASSERT_EQ(field.m_effectCount, 1);
    const CAnimatedSprite* smoke = field.m_effects[0]->Sprite();
    EXPECT_EQ(smoke->m_x, 100);
    EXPECT_EQ(smoke->m_y, 700);
    // One layer below the asteroids' 229, while the label is on 229 itself.
    EXPECT_EQ(smoke->m_layer, 228);
    EXPECT_TRUE(smoke->m_blend);
    ASSERT_NE(field.m_label, nullptr);
    // The label stands 20 to the right of the target and 10 above it: 100 + 20 and 700 - 10.
    EXPECT_EQ(field.m_label->m_x, 120);
    EXPECT_EQ(field.m_label->m_y, 690);
    EXPECT_EQ(field.m_label->m_layer, 229);
    EXPECT_TRUE(InScene(field.m_label.get()));
    // Still the full 400, so the pass with the hit does not count against the label's time.
    EXPECT_EQ(field.m_labelTimer, 400);
}

// One row of the reward table: what was hit and drawn, and the report and label expected for it.
struct RewardCase {
    uint8_t kind;
    int32_t draw;  // the asteroid's reward draw
    int32_t type;
    int16_t value;
    // Id of the label's picture asset; the test maps it to the holder in the field.
    uint32_t picture;
};

class Rewards : public TargetFieldTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, EachHitHasItsReportAndLabel) {
    const RewardCase c = GetParam();
    // Has to come right before Reward, since any draw in between would change the outcome.
    SeedRewardDraw(c.draw);
    const TargetReport report = field.Reward(50, 800, c.kind);
    EXPECT_EQ(report.type, c.type);
    EXPECT_EQ(report.value, c.value);
    ASSERT_NE(field.m_label, nullptr);
    const CPicture* shown = field.m_label->m_picture;
    // Stays null for an id that none of the lines below knows, which makes the comparison fail for
    // a label that has a picture.
    const CPicture* wanted = nullptr;
    if (c.picture == pic::kLabelPlusTime.id) wanted = field.m_plusTimePicture->Picture();
    if (c.picture == pic::kLabelMinusTime.id) wanted = field.m_minusTimePicture->Picture();
    if (c.picture == pic::kLabelBonus.id) wanted = field.m_bonusPicture->Picture();
    if (c.picture == pic::kLabelPlus1.id) wanted = field.m_plus1Picture->Picture();
    if (c.picture == pic::kLabelPlus50.id) wanted = field.m_plus50Picture->Picture();
    if (c.picture == pic::kLabelMinus50.id) wanted = field.m_minus50Picture->Picture();
    EXPECT_EQ(shown, wanted);
}

// Draws 0, 1 and 2 each have a reward of their own; 3 and 12 are the two ends of the range worth
// one point. For the alien and the ships the draw has no effect, as the second ship row shows with
// 5.
INSTANTIATE_TEST_SUITE_P(
    Table, Rewards,
    ::testing::Values(
        RewardCase{CTargetField::kAlien, 0, TargetReport::kPoints, 50, pic::kLabelPlus50.id},
        RewardCase{CTargetField::kShipDown, 0, TargetReport::kPoints, -50, pic::kLabelMinus50.id},
        RewardCase{CTargetField::kShipUp, 5, TargetReport::kPoints, -50, pic::kLabelMinus50.id},
        RewardCase{CTargetField::kAsteroid, 0, TargetReport::kTime, 30, pic::kLabelPlusTime.id},
        RewardCase{CTargetField::kAsteroid, 1, TargetReport::kTime, -30, pic::kLabelMinusTime.id},
        RewardCase{CTargetField::kAsteroid, 2, TargetReport::kBonus, 0, pic::kLabelBonus.id},
        RewardCase{CTargetField::kAsteroid, 3, TargetReport::kPoints, 1, pic::kLabelPlus1.id},
        RewardCase{CTargetField::kAsteroid, 12, TargetReport::kPoints, 1, pic::kLabelPlus1.id}));

TEST_F(TargetFieldTest, EverySixthBonusDrawGivesTheBonus) {
    std::string seen;
    for (int draw = 0; draw < 13; ++draw) {
        // Forces the bonus draw each time, so what varies is only the field's own count of such
        // draws.
        SeedRewardDraw(2);
        seen +=
            field.Reward(50, 800, CTargetField::kAsteroid).type == TargetReport::kBonus ? 'B' : '1';
        // If this draw were counted too, the second B would come at draw 5 instead of 6.
        if (draw == 4) {
            // Other draws between bonus draws leave the count alone.
            SeedRewardDraw(7);
            EXPECT_EQ(field.Reward(50, 800, CTargetField::kAsteroid).value, 1);
        }
    }
    // The first bonus draw pays at once, the next five give one point each, and the seventh pays
    // again.
    EXPECT_EQ(seen, "B11111B11111B");
}

TEST_F(TargetFieldTest, ALabelStaysFourHundredPassesAndANewHitReplacesIt) {
    settings->m_specialEffects = false;
    field.Reward(50, 800, CTargetField::kAlien);
    const CSprite* first = field.m_label.get();
    // Half the label's life, so that a second hit which failed to restart the count would show
    // below.
    for (int pass = 0; pass < 200; ++pass) Pass();
    ASSERT_EQ(field.m_label.get(), first);
    field.Reward(60, 800, CTargetField::kShipUp);
    ASSERT_NE(field.m_label, nullptr);
    // The new label belongs to the new hit: 60 + 20.
    EXPECT_EQ(field.m_label->m_x, 80);
    EXPECT_EQ(LabelsShown(), 1) << "the old label is gone at once";
    EXPECT_EQ(field.m_labelTimer, 400);
    // After 399 of the 400 passes the label must still be there; the one that follows takes it
    // away.
    for (int pass = 0; pass < 399; ++pass) Pass();
    ASSERT_NE(field.m_label, nullptr) << "the count started again";
    Pass();
    EXPECT_EQ(field.m_label, nullptr);
    EXPECT_EQ(field.m_labelTimer, 0);
    EXPECT_EQ(LabelsShown(), 0);
}

TEST_F(TargetFieldTest, HitsBeyondTheTenAnimationSlotsStillCount) {
    settings->m_specialEffects = false;
    int reported = 0;
    // Four hits more than there are effect slots.
    for (int hit = 0; hit < 14; ++hit) {
        field.SpawnAsteroid();
        // The rock just spawned is in the last used slot.
        CTarget& rock = Park(field.m_targetCount - 1, 20 + 10 * hit, 700);
        const auto [x, y] = OpaquePoint(rock);
        const int before = field.m_targetCount;
        // All within one smoke puff's life: 14 passes of 1 ms.
        m_backend.Sleep(1);
        const TargetReport r = field.Process(Tap(x, y), true);
        reported += r.type != TargetReport::kNothing;
        // Down by exactly one, so a pass that hits something brings in no newcomer.
        EXPECT_EQ(field.m_targetCount, before - 1);
        // Grows to ten and stays there; later hits get their report but no animation.
        EXPECT_EQ(field.m_effectCount, std::min(hit + 1, 10));
    }
    EXPECT_EQ(reported, 14);
    for (int j = 0; j < CTargetField::kEffectSlots; ++j) EXPECT_NE(field.m_effects[j], nullptr);
    // The puffs end and leave the table as they should.
    for (int pass = 0; pass < 100 && field.m_effectCount > 0; ++pass) Pass();
    EXPECT_EQ(field.m_effectCount, 0);
    for (const auto& effect : field.m_effects) EXPECT_EQ(effect, nullptr);
}

TEST_F(TargetFieldTest, TheAlienAndTheFriendlyShipsWhenHit) {
    field.SpawnAlien();
    // Parked at an x away from the ships' 60 used further down.
    CTarget& alien = Park(0, 170, 700);
    const auto [ax, ay] = OpaquePoint(alien);
    const TargetReport a = Pass(Tap(ax, ay));
    EXPECT_EQ(a.type, TargetReport::kPoints);
    EXPECT_EQ(a.value, 50);
    EXPECT_FALSE(field.AlienPresent());
    ASSERT_EQ(field.m_effectCount, 1);
    // Unlike an asteroid's smoke, this animation is on layer 229 and is not blended.
    EXPECT_EQ(field.m_effects[0]->Sprite()->m_layer, 229);
    EXPECT_FALSE(field.m_effects[0]->Sprite()->m_blend);
    EXPECT_EQ(field.m_effects[0]->Sprite()->m_interval, 100);

    int kinds[2] = {};
    // Which ship comes is drawn, so the loop goes on until one of each direction has been shot.
    while (kinds[0] == 0 || kinds[1] == 0) {
        Wait(1);
        field.SpawnShip();
        CTarget& ship = Park(field.m_targetCount - 1, 60, 720);
        const uint8_t kind = ship.m_kind;
        // The old value is tested and then raised: the first ship of a kind is shot, and a repeat
        // is removed and skipped.
        if (kinds[kind - CTargetField::kShipDown]++) {
            field.RemoveTarget(field.m_targetCount - 1);
            continue;
        }
        const auto [sx, sy] = OpaquePoint(ship);
        const int before = explosions.Count();
        const TargetReport s = Pass(Tap(sx, sy));
        EXPECT_EQ(s.type, TargetReport::kPoints);
        EXPECT_EQ(s.value, -50);
        ASSERT_EQ(explosions.Count(), before + 1);
        // The new blast is appended, so its index is the count from before the tap.
        const CAnimatedSprite* blast = explosions.m_effects[before]->Sprite();
        EXPECT_EQ(blast->m_layer, 41);
        // The blast is set 4 to the left of the ship and 12 above it: 60 - 4 and 720 - 12.
        EXPECT_EQ(blast->m_x, 56);
        EXPECT_EQ(blast->m_y, 708);
        // The first frame tells which of the two blast sets was used, one for each direction.
        EXPECT_EQ(blast->m_frames[0], kind == CTargetField::kShipDown
                                          ? explosions.m_fighterFrames->m_frames[0]
                                          : explosions.m_fighter2Frames->m_frames[0]);
    }
}

TEST_F(TargetFieldTest, HideShowReleaseAndTheStatdumpLines) {
    field.SpawnAsteroid();
    field.SpawnAlien();
    field.SpawnShip();
    field.Reward(10, 700, CTargetField::kAlien);
    field.PlayHitEffect(10, 700, CTargetField::kAsteroid);
    const std::string stats = Stats();
    EXPECT_NE(stats.find("targets 3\nalien 1\neffects 1\n"), std::string::npos) << stats;

    // The pointers are collected before Hide, so Show has to bring back the very same sprites.
    std::vector<const CSprite*> sprites = {field.m_label.get(), field.m_effects[0]->Sprite()};
    for (int i = 0; i < 3; ++i) sprites.push_back(field.m_targets[i]->Sprite());
    field.Hide();
    for (const CSprite* s : sprites) EXPECT_FALSE(InScene(s));
    field.Show();
    for (const CSprite* s : sprites) EXPECT_TRUE(InScene(s));
    // The friendly ship must return to its own layer, not to that of the other targets.
    EXPECT_EQ(field.m_targets[2]->Sprite()->m_layer, 40);

    field.Release();
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
    // Both counts have to be zero, provided that neither is negative.
    EXPECT_EQ(field.m_targetCount + field.m_effectCount, 0);
    EXPECT_EQ(Stats().find("targets"), std::string::npos);
    // A new game over one never released starts clean.
    field.Init(&scene);
    field.SpawnAsteroid();
    field.Reward(10, 700, CTargetField::kAlien);
    field.Init(&scene);
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    // The second Init must take the old rock and label out of both lists, or their sprites would
    // stay behind.
    EXPECT_EQ(animations.m_sprites.m_count, 0u);
    field.Release();
    // A pass without a game does nothing.
    EXPECT_EQ(field.Process(Tap(10, 10), true).type, TargetReport::kNothing);
    // Spawning without a scene must leave the table empty.
    field.SpawnRandom();
    EXPECT_EQ(field.m_targetCount, 0);
}

TEST_F(TargetFieldTest, WhatCannotBeMadeLeavesNoGapInItsTable) {
    // Frame sets without pictures: nothing can be made of them.
    field.m_asteroidFrames = std::make_unique<CFrameSet>();
    field.m_smokeFrames = std::make_unique<CFrameSet>();
    field.SpawnShip();
    field.SpawnAsteroid();
    field.SpawnAlien();
    // Three spawns but two targets: the failed asteroid uses no slot, and the alien follows the
    // ship directly.
    ASSERT_EQ(field.m_targetCount, 2);
    EXPECT_EQ(field.m_targets[1]->m_kind, CTargetField::kAlien);
    EXPECT_EQ(field.m_targets[2], nullptr);

    field.PlayHitEffect(10, 700, CTargetField::kAsteroid);
    // Asteroid hits use the smoke frames emptied above, so no effect is stored. The alien's
    // animation has other frames and still works.
    EXPECT_EQ(field.m_effectCount, 0);
    field.PlayHitEffect(10, 700, CTargetField::kAlien);
    ASSERT_EQ(field.m_effectCount, 1);
    // The live animation is stepped to its end and leaves.
    for (int pass = 0; pass < 100 && field.m_effectCount > 0; ++pass) Pass();
    EXPECT_EQ(field.m_effectCount, 0);
    EXPECT_EQ(field.m_effects[0], nullptr);
}

}  // namespace
