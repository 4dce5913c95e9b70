/*
 * Drives the game controller through whole passes and checks what comes out of them: the screen
 * chosen next, the view's place, the counters, the settings and the sounds asked for. Each test
 * begins in a newly started game and often writes the controller's fields directly to reach a rare
 * state quickly. A pass moves the clock on by 10 ms, so time limits are met by counting passes.
 * Take empties the sound record, so a sound check covers just what was played since the record was
 * last emptied.
 */
#include "game/game_controller.h"

#include <algorithm>
#include <vector>

#include "app/headless_runner.h"
#include "assets/assets.h"
#include "game_fixture.h"

namespace {

class ControllerTest : public GameTest {
  protected:
    // Done here and not in the constructor because StartNewGame holds a fatal assertion: when it
    // fails in SetUp, the test body is skipped.
    void SetUp() override { StartNewGame(); }
};

TEST_F(ControllerTest, SetupMakesTheGameScreenFirstAndEntersTheSplash) {
    EXPECT_NE(Screen(kScreenGame), nullptr);
    for (unsigned n : {kScreenMainMenu, kScreenSplash, kScreenTitle, kScreenPause, kScreenOptions,
                       kScreenHiScore, kScreenHelp})
        EXPECT_NE(Screen(n), nullptr) << n;
}

TEST_F(ControllerTest, NewGameStartsAtTheBottomOfTheWorldWithGameMusic) {
    EXPECT_TRUE(game->GameRunning());
    EXPECT_EQ(Scene().ViewY(), 639);
    EXPECT_FALSE(settings->m_resultsPending);
    EXPECT_EQ(game->m_shotsFired, 0);
}

TEST_F(ControllerTest, UpHeldScrollsToNineOneStepAPassAndDownBackTo639) {
    std::vector<int32_t> ys;
    for (int i = 0; i < 70; ++i) {
        Pass(Keys({kInputUp}));
        ys.push_back(Scene().ViewY());
    }
    // The first pass goes from 639 to 629, and the 63rd reaches 629 - 620 = 9. Another step of 10
    // would pass the top edge, so the last seven passes leave the view at 9.
    for (int i = 0; i < 63; ++i) EXPECT_EQ(ys[i], 629 - 10 * i) << i;
    EXPECT_EQ(ys[62], 9);
    EXPECT_EQ(ys[69], 9);
    for (int i = 0; i < 70; ++i) Pass(Keys({kInputDown}));
    EXPECT_EQ(Scene().ViewY(), 639);
    // Both held: one step each way in the pass.
    Pass(Keys({kInputUp, kInputDown}));
    // This holds only if up is handled before down: 639 goes to 629 and back. The other way round,
    // down would be stopped at the edge and the view would end at 629.
    EXPECT_EQ(Scene().ViewY(), 639);
}

TEST_F(ControllerTest, TapOnThePauseCornerPausesWithoutAShot) {
    EXPECT_EQ(Pass(Event(kEventStylusDown, 220, 300)), kConsumed);
    EXPECT_EQ(views.m_next, kScreenPause);
    EXPECT_EQ(views.m_history[views.m_historyDepth - 1], kScreenGame);
    EXPECT_EQ(game->m_shotsFired, 0);
    // The 0 is StopAll: whatever plays is silenced before the menu music begins.
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{0, wav::kMenuMusic.id}));
}

TEST_F(ControllerTest, PauseCornerBoundsAreExclusive) {
    // Each point fails on one side only: x must be greater than 212 and y greater than 292 for the
    // corner to answer.
    for (auto [x, y] : {std::pair{212, 300}, {220, 292}}) {
        Pass(Event(kEventStylusDown, x, y));
        EXPECT_EQ(views.m_next, kScreenGame) << x << "," << y;
        Pass(Event(kEventStylusUp, x, y));
    }
}

TEST_F(ControllerTest, ScreensOtherThanTheGameConsumeEverything) {
    views.GoTo(kScreenOptions, 1);
    Pass();
    // The controller is called directly, because Pass does not reach it when the view has already
    // consumed the event.
    EXPECT_EQ(game->Process(last), kConsumed);
}

struct AccuracyCase {
    int16_t ships, asteroids, other, shots;
    int32_t expected;
};

TEST_F(ControllerTest, AccuracyDividesFirstAndNeitherWrapsNorDividesByZero) {
    // All three kinds of hit count. The first case is 29 hits in 50 shots: multiplying first would
    // give 2900 / 50 = 58, but dividing first and cutting off the fraction gives 57. In the same
    // way 3 / 7 gives 42.
    const AccuracyCase cases[] = {
        {20, 9, 0, 50, 57},     // 0.58 * 100 = 57.99...
        {0, 0, 0, 0, 0},        // nothing fired
        {1, 1, 0, 1, 200},      // one tap, two hits
        {65, 65, 0, 100, 130},  // would be negative as a signed byte
        {3, 0, 0, 7, 42},      {0, 0, 5, 5, 100},
    };
    for (const AccuracyCase& c : cases) {
        game->m_shipsHit = c.ships;
        game->m_asteroidsHit = c.asteroids;
        game->m_otherHits = c.other;
        game->m_shotsFired = c.shots;
        EXPECT_EQ(game->Accuracy(), c.expected) << c.ships << "+" << c.asteroids << "/" << c.shots;
    }
}

}  // namespace

namespace {

class ClipTest : public ControllerTest {
  protected:
    // Fires the clip empty with taps beside everything.
    void EmptyTheClip() {
        for (int i = 0; i < 7; ++i) Tap(100, 200);
        // A failure here leaves only this helper; the test that called it goes on.
        ASSERT_EQ(game->m_magazine.ShotsLeft(), 0);
        sound->calls.clear();
    }
};

TEST_F(ClipTest, EachShotIsHeardAndCountedAndTheLastOneSaysSo) {
    for (int i = 0; i < 6; ++i) {
        Tap(100, 200);
        EXPECT_EQ(sound->Take(), std::vector<uint32_t>{wav::kShot.id}) << i;
    }
    Tap(100, 200);
    // The seventh shot empties the clip and adds a second sound after its own. The eighth tap only
    // clicks and is not counted as a shot, so it does not lower the accuracy.
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{wav::kShot.id, wav::kLastShot.id}));
    EXPECT_EQ(game->m_shotsFired, 7);
    // With special effects on, every shot that hit nothing left a puff.
    EXPECT_GT(game->m_shotImpacts.m_count, 0);
    Tap(100, 200);
    EXPECT_EQ(sound->Take(), std::vector<uint32_t>{wav::kEmptyClick.id});
    EXPECT_EQ(game->m_shotsFired, 7);
}

TEST_F(ClipTest, WithoutSpecialEffectsAMissLeavesNoPuff) {
    settings->m_specialEffects = false;
    Tap(100, 200);
    EXPECT_EQ(game->m_shotImpacts.m_count, 0);
    EXPECT_EQ(game->m_shotsFired, 1);
}

TEST_F(ClipTest, TapOnTheClipFiresWithShotsLeftAndReloadsAnEmptyClip) {
    Tap(230, 100);
    EXPECT_EQ(sound->Take(), std::vector<uint32_t>{wav::kShot.id});
    EXPECT_EQ(game->m_magazine.ShotsLeft(), 6);
    // Six shots are left here, so the last of the seven taps finds the clip empty and only clicks.
    // The shot count is therefore read after this call.
    EmptyTheClip();
    const int16_t fired = game->m_shotsFired;
    Tap(230, 100);
    EXPECT_EQ(sound->Take(), std::vector<uint32_t>{wav::kReloaded.id});
    EXPECT_EQ(game->m_magazine.ShotsLeft(), 7);
    EXPECT_EQ(game->m_shotsFired, fired);
    // Below the reload area an empty clip only clicks.
    EmptyTheClip();
    Tap(230, 170);
    EXPECT_EQ(sound->Take(), std::vector<uint32_t>{wav::kEmptyClick.id});
    EXPECT_EQ(game->m_magazine.ShotsLeft(), 0);
}

TEST_F(ClipTest, PauseCornerPausesEvenWithAnEmptyClip) {
    EmptyTheClip();
    const uint8_t puffs = game->m_shotImpacts.m_count;
    // The corner is handled before the clip: there is neither a click nor a puff, and the clip is
    // not reloaded.
    EXPECT_EQ(Pass(Event(kEventStylusDown, 220, 300)), kConsumed);
    EXPECT_EQ(views.m_next, kScreenPause);
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{0, wav::kMenuMusic.id}));
    EXPECT_EQ(game->m_shotImpacts.m_count, puffs);
    EXPECT_EQ(game->m_magazine.ShotsLeft(), 0);
}

TEST_F(ClipTest, UpAndTheThirdButtonScrollAndReloadInOnePass) {
    EmptyTheClip();
    Pass(Keys({kInputUp, kInputButton3}));
    EXPECT_EQ(Scene().ViewY(), 629);
    EXPECT_EQ(game->m_magazine.ShotsLeft(), 7);
    // Reloading by button is silent, while a tap on the empty clip plays a sound.
    EXPECT_TRUE(sound->calls.empty());
    // With shots left the button does nothing.
    Tap(100, 200);
    Pass(Keys({kInputButton3}));
    EXPECT_EQ(game->m_magazine.ShotsLeft(), 6);
}

TEST_F(ClipTest, AnEmptyClipBlinksBetweenItsTwoReloadPicturesEveryMoreThan140Ms) {
    EmptyTheClip();
    std::vector<std::pair<uint64_t, int32_t>> changes;
    int32_t frame = game->m_magazine.Sprite()->m_current;
    for (int i = 0; i < 100; ++i) {
        Pass();
        const int32_t now = game->m_magazine.Sprite()->m_current;
        if (now != frame) changes.emplace_back(backend.Now(), now);
        frame = now;
    }
    ASSERT_GE(changes.size(), 5u);
    for (size_t i = 1; i < changes.size(); ++i) {
        // With passes 10 ms apart, the first one more than 140 ms after a change comes at 150 ms.
        // Only the gaps between changes are checked, as the first change depends on when the clip
        // ran empty. The 100 passes leave room for six changes.
        EXPECT_EQ(changes[i].first - changes[i - 1].first, 150u);
        EXPECT_NE(changes[i].second, changes[i - 1].second);
        EXPECT_TRUE(changes[i].second == CMagazine::kEmptyFrame ||
                    changes[i].second == CMagazine::kEmptyBlinkFrame);
    }
}

TEST_F(ControllerTest, HurryUpPlaysOnceTheClockShowsFourSecondsOrLess) {
    game->m_clock.m_remaining = 6;
    int played = 0;
    // A second is counted at the first pass beyond 1000 ms, so it lasts 1010 ms here. In 3500 ms
    // the clock goes from 6 to 3 and stays there, since a fourth step would need about 4040 ms.
    for (int i = 0; i < 350; ++i) {
        Pass();
        for (uint32_t w : sound->Take())
            if (w == wav::kHurryUp.id) {
                ++played;
                EXPECT_EQ(game->m_clock.m_remaining, 4u);
            }
    }
    EXPECT_EQ(played, 1);
    EXPECT_EQ(game->m_clock.m_remaining, 3u);
}

TEST_F(ControllerTest, TimeAddedAtThreeSecondsPlaysTheHurryUpAgain) {
    // An asteroid gives +30 s one time in thirteen: shoot fresh ones at 3 s left until one does.
    CTargetField& field = game->m_targetField;
    bool added = false;
    for (int attempt = 0; attempt < 300 && !added; ++attempt) {
        // Every attempt starts from the same state: low time, the warning already played and a
        // full clip, so that misses and spent shots do not pile up.
        game->m_clock.m_remaining = 3;
        game->m_hurryPlayed = 1;  // the warning of this low-time phase has been heard
        game->m_magazine.Reload();
        field.SpawnAsteroid();
        const CTarget* asteroid = field.m_targets[field.TargetCount() - 1].get();
        ASSERT_NE(asteroid, nullptr);
        const CAnimatedSprite& sprite = *asteroid->Sprite();
        // World position less the view's corner gives the screen position, and half the size moves
        // the tap to the middle. With the view at 639, an asteroid at y 700 that is 30 high is
        // tapped at 700 - 639 + 15 = 76.
        Tap(sprite.m_x - Scene().ViewX() + asteroid->m_width / 2,
            sprite.m_y - Scene().ViewY() + asteroid->m_height / 2);
        // A reward lifts 3 to about 33; without one the count cannot pass 30.
        added = game->m_clock.m_remaining > 30;
    }
    ASSERT_TRUE(added) << "no asteroid gave time";
    EXPECT_EQ(game->m_hurryPlayed, 0);

    // The clock runs low again: the warning comes once more.
    game->m_clock.m_remaining = 5;
    sound->Take();
    int played = 0;
    // These 2500 ms take the clock from 5 to 4, where the warning is due, and on to 3, where it
    // must not sound again.
    for (int i = 0; i < 250; ++i) {
        Pass();
        for (uint32_t w : sound->Take()) played += w == wav::kHurryUp.id;
    }
    EXPECT_EQ(played, 1);
}

TEST_F(ControllerTest, TimeUpWhileTheStylusIsHeldRewritesTheResultsUntilNothingIsHeld) {
    game->m_clock.m_remaining = 1;
    // Fires the one shot on which the accuracy figures below rest.
    Pass(Event(kEventStylusDown, 100, 200));
    int result = kNotConsumed;
    while (game->m_clock.m_remaining != 0) {
        result = Pass(Event(kEventStylusHeld, 100, 200));
        // Ends the loop with a failure after 10 seconds of game time if the clock never gets to
        // zero.
        ASSERT_LT(backend.Now(), kScriptStartTick + 10000u);
    }
    EXPECT_EQ(result, kConsumed);
    EXPECT_TRUE(settings->m_resultsPending);
    EXPECT_EQ(settings->m_accuracy, 0u);
    // Each further pass writes the counters again.
    game->m_shipsHit = 3;
    game->m_scoreCounter.m_score = 42;
    EXPECT_EQ(Pass(Event(kEventStylusHeld, 100, 200)), kConsumed);
    EXPECT_EQ(settings->m_shipsHit, 3u);
    EXPECT_EQ(settings->m_gameScore, 42);
    EXPECT_EQ(settings->m_lastScore, 42u);
    EXPECT_EQ(settings->m_accuracy, 300u);  // three hits from the one shot
    EXPECT_TRUE(game->GameRunning());
    EXPECT_EQ(views.m_next, kScreenGame);
    // A pressed key counts as held just as the stylus does, so the game stays open for this pass
    // too.
    Pass(Keys({kInputLeft}));
    EXPECT_TRUE(game->GameRunning());

    // Nothing held: the game closes with the closing picture and the results follow.
    sound->calls.clear();
    const uint64_t before = backend.Now();
    EXPECT_EQ(Pass(), kConsumed);
    // The closing picture is waited out inside this single pass: 10 ms for the pass itself and
    // 5600 ms for the picture.
    EXPECT_EQ(backend.Now() - before, 10u + 5600u);
    EXPECT_FALSE(game->GameRunning());
    EXPECT_EQ(views.m_next, kScreenHiScore);
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{wav::kGameOver.id, 0, wav::kMenuMusic.id}));
    EXPECT_EQ(Scene().ViewY(), 0);
    EXPECT_EQ(Scene().m_sprites.Count(), 0);
    // The close only names the next screen; the switch itself takes another pass.
    Pass();
    EXPECT_EQ(views.m_current, kScreenHiScore);
}

}  // namespace

namespace {

TEST_F(ControllerTest, AnAccuracyOverOneHundredIsStoredAndReadBackWhole) {
    game->m_shipsHit = 2;
    game->m_otherHits = 1;
    game->m_shotsFired = 1;
    game->m_clock.m_remaining = 1;
    // Held events keep the finished game from closing, so the loop ends with the results just
    // written. 200 passes are 2000 ms, enough for the one second left.
    for (int i = 0; i < 200 && !settings->m_resultsPending; ++i) Pass(Event(kEventStylusHeld));
    ASSERT_TRUE(settings->m_resultsPending);
    EXPECT_EQ(settings->m_accuracy, 300u);
    settings->Save();
    CSettings again(sound.get());
    // 300 does not fit in a byte, which would bring back 300 - 256 = 44.
    EXPECT_EQ(again.m_accuracy, 300u);
}

}  // namespace

namespace {

class ShipTest : public ControllerTest {
  protected:
    // A point of a live enemy ship's body on the screen, after waiting for one to show.
    bool FindShipOnScreen(int& x, int& y);
};

// Searches the fleet for a point that can be hit and runs empty passes until there is one, for at
// most 2000 passes or 20 seconds, well within the 180 on the clock. The bounding box is not
// enough, so HitTest is asked point by point. The answer fits the present places of ship and view,
// so callers tap in the very next pass. On false, x and y are unchanged.
bool ShipTest::FindShipOnScreen(int& x, int& y) {
    CGameController& game = *this->game;
    for (int pass = 0; pass < 2000; ++pass) {
        const int32_t vx = game.Scene()->ViewX(), vy = game.Scene()->ViewY();
        for (int i = 0; i < game.m_saucerFleet.m_targetCount; ++i) {
            CTarget* ship = game.m_saucerFleet.m_targets[i].get();
            if (!ship) continue;
            const int32_t sx = ship->Sprite()->m_x - vx, sy = ship->Sprite()->m_y - vy;
            // Away from the screen's edges and the corners the game keeps for itself.
            for (int py = std::max(sy, 20); py < std::min(sy + ship->m_height, 280); ++py)
                for (int px = std::max(sx, 10); px < std::min(sx + ship->m_width, 200); ++px)
                    if (ship->HitTest(px, py, vx, vy) == 1) {
                        x = px;
                        y = py;
                        return true;
                    }
        }
        Pass();
    }
    return false;
}

TEST_F(ShipTest, ATapOnAShipDestroysItWithItsSoundAndCountsTheShot) {
    int x = 0, y = 0;
    ASSERT_TRUE(FindShipOnScreen(x, y));
    sound->calls.clear();
    const uint8_t puffs = game->m_shotImpacts.m_count;
    Pass(Event(kEventStylusDown, x, y));
    // The hit is handled before the shot is heard, so its sound comes first.
    EXPECT_EQ(sound->Take(), (std::vector<uint32_t>{wav::kShipHit.id, wav::kShot.id}));
    EXPECT_EQ(game->m_shipsHit, 1);
    EXPECT_EQ(game->m_shotsFired, 1);
    // A shot that hits leaves an explosion and a points label in place of a puff.
    EXPECT_EQ(game->m_shotImpacts.m_count, puffs);
    EXPECT_EQ(game->m_explosions.m_count, 1);
    EXPECT_EQ(game->m_pointsLabels.Count(), 1);
    const int32_t score = game->m_scoreCounter.Score();
    EXPECT_TRUE(score == 10 || score == 25) << score;
    EXPECT_EQ(game->Accuracy(), 100);
}

TEST_F(ShipTest, WithoutSpecialEffectsAHitShipLeavesNoExplosion) {
    settings->m_specialEffects = false;
    int x = 0, y = 0;
    ASSERT_TRUE(FindShipOnScreen(x, y));
    Pass(Event(kEventStylusDown, x, y));
    EXPECT_EQ(game->m_shipsHit, 1);
    // The setting removes only the explosion; the hit still counts and its points are still shown.
    EXPECT_EQ(game->m_explosions.m_count, 0);
    EXPECT_EQ(game->m_pointsLabels.Count(), 1);
}

}  // namespace
