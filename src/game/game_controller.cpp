/*
 * Runs the game on a scene it owns and turns what the parts report into score, time and sound.
 * Setup builds the scene and hands m_settings and m_sound to the screens, so both must be set
 * before it. A pass that enters the game screen from the main menu starts a game; later passes
 * offer the event to the fleet, the target field and the other parts in turn. When the clock
 * reaches zero, Process writes the results into the settings; EndGame is a separate call that
 * releases the parts and shows the closing picture. Suspend and Resume bracket a visit to other
 * screens.
 */
#include "game/game_controller.h"

#include <algorithm>

#include "assets/assets.h"
#include "game/game_view.h"
#include "graphics/animation_list.h"
#include "graphics/font.h"
#include "graphics/picture_holder.h"
#include "graphics/scene.h"
#include "graphics/sprite.h"
#include "platform/platform.h"
#include "platform/statdump.h"
#include "screens/screen_table.h"
#include "screens/view.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"

namespace {

constexpr int32_t kLowestScrollUp = 10;
constexpr int32_t kHighestScrollDown = 629;
constexpr int32_t kLoadingX = 97, kLoadingY = 715;
constexpr int32_t kClipX = 212, kClipY = 5;
constexpr uint8_t kClipShots = 7;
constexpr int16_t kScoreX = 3, kScoreY = 10;
constexpr int32_t kClockX = 3, kClockY = 225;
constexpr int32_t kSaucerPoints = 10, kPodPoints = 25;
constexpr uint8_t kFirstPodKind = 3;

// The pause corner, in display coordinates, bounds exclusive.
bool OnPauseButton(int32_t x, int32_t y) {
    // Hits are x 213 to 240 and y 293 to 319. The corner repeats CGameClock::kPauseX and kPauseY
    // as plain numbers, so moving the button means changing both places.
    return 212 < x && x < 241 && 292 < y && y < 320;
}
// The clip and a little around it.
bool OnReloadArea(int32_t x, int32_t y) {
    return x > 200 && 5 < y && y < 165;
}

}  // namespace

CGameController::CGameController(CViewManager& views, CAnimationList& animations)
    : m_views(views), m_animations(animations) {}

CGameController::~CGameController() {
    Teardown();
}

void CGameController::Setup() {
    // One column of three full-screen tiles, pictures 148, 147, 146 from the top.
    m_scene =
        std::make_unique<CScene>(1, 3, pic::kSceneTileRight.width, pic::kSceneTileRight.height);
    m_scene->BuildTiles(
        [](int32_t, int32_t row) { return static_cast<uint32_t>(pic::kSceneTileRight.id - row); });
    m_scene->SetAnimationList(&m_animations);

    AddScreen(std::make_unique<CGameView>(m_settings, this), kGameScreen);
    const ScreenContext context{.scene = m_scene.get(),
                                .views = &m_views,
                                .animations = &m_animations,
                                .sound = m_sound,
                                .settings = m_settings,
                                .game = this};
    for (const ScreenMaker& maker : ScreenTable()) AddScreen(maker.create(context), maker.number);

    m_views.Start(kFirstScreen);
    m_animations.SetScene(m_scene.get());
    m_savedViewX = m_savedViewY = 0;

    SetStatProvider("game", [this](StatLines& lines) {
        lines.Add("score", m_scoreCounter.Score());
        lines.Add("shots_fired", m_shotsFired);
        lines.Add("ships_hit", m_shipsHit);
        lines.Add("asteroids_hit", m_asteroidsHit);
        lines.Add("other_hits", m_otherHits);
        lines.Add("penalty_points", m_penaltyPoints);
        lines.Add("accuracy", Accuracy());
        lines.Add("time_left", m_clock.m_remaining);
        lines.Add("view_y", m_scene ? m_scene->ViewY() : 0);
        lines.Add("game_running", m_gameRunning ? 1 : 0);
        if (m_settings) {
            lines.Add("results_pending", m_settings->m_resultsPending ? 1 : 0);
            lines.Add("last_score", m_settings->m_lastScore);
        }
    });
}

void CGameController::AddScreen(std::unique_ptr<CView> view, ScreenNumber number) {
    // The manager gets a bare pointer; m_screens owns the view and keeps it until Teardown, which
    // destroys the views before the scene they point to.
    view->m_scene = m_scene.get();
    view->m_views = &m_views;
    m_views.AddView(view.get(), number);
    m_screens.push_back(std::move(view));
}

void CGameController::Teardown() {
    SetStatProvider("game", nullptr);
    // A game still running (the window closed mid-game) gives its sprites back while the scene
    // exists. The animation list is gone by now (shutdown destroys it first): leave it alone.
    if (m_scene) m_scene->SetAnimationList(nullptr);
    if (m_gameRunning) ReleaseGame();
    m_screens.clear();
    if (m_scene) m_scene->ReleaseTiles();
    m_scene.reset();
}

void CGameController::ShowLoadingNotice() {
    CPictureHolder holder(pic::kLoadingNotice);
    CSprite notice(&holder, kLoadingX, kLoadingY, false, true, false, 0xFFFF);
    // Drawn directly and never added to the scene, so the sprite can be a local. Its position is
    // fixed in the scene and not shifted by the view, which is why StartGame sets the view first.
    m_scene->DrawSprite(&notice);
    m_scene->RedrawAll();
    holder.Release();
    notice.Release();
}

void CGameController::StartGame() {
    m_hurryPlayed = 0;
    m_sound->StopAll();
    m_scene->SetView(0, kStartViewY);
    ShowLoadingNotice();

    m_scenery.Init(m_scene.get());
    m_saucerFleet.m_sound = m_sound;
    m_saucerFleet.Init(m_scene.get());
    m_magazine.Init(kClipX, kClipY, m_scene.get(), kClipShots);
    m_shotImpacts.Init(m_scene.get());
    m_explosions.Init(m_scene.get());
    m_targetField.m_sound = m_sound;
    m_targetField.m_settings = m_settings;
    m_targetField.m_explosions = &m_explosions;
    m_targetField.Init(m_scene.get());

    m_labelFont = std::make_unique<CFont>();
    m_labelFont->Load(pic::kGameFont, '0');

    m_scoreCounter.Init(kScoreX, kScoreY, m_scene.get());
    m_clock.Init(kClockX, kClockY, kGameSeconds, m_scene.get());
    m_clock.Start();
    m_pointsLabels.Init(m_scene.get(), m_labelFont.get());

    m_settings->m_resultsPending = false;
    m_lastBlink = platform::TickCount();
    m_otherHits = m_asteroidsHit = m_shipsHit = m_penaltyPoints = m_shotsFired = 0;
    // Set only after the parts are initialised: Process drives them, and Teardown releases them,
    // on the strength of this flag.
    m_gameRunning = true;

    m_sound->Play(wav::kGameMusic.id, true, true);
    m_scene->DrawTiles();
}

void CGameController::ScrollBy(int32_t dy) {
    // The view moves first because the parts then place themselves by its new position. The
    // clock's FollowView also ticks, so scrolling can take a second off.
    m_scene->MoveView(0, dy);
    m_magazine.FollowView();
    m_clock.FollowView();
    m_scoreCounter.FollowView();
    m_scene->DrawTiles();
}

int CGameController::Process(InputEvent& event) {
    // Back from the options, help or results screen opened from the pause screen.
    if (event.type == kEventScreenEntered && m_views.m_current == kGameScreen &&
        m_views.m_previous != kScreenMainMenu && m_views.m_previous != kScreenPause) {
        m_sound->StopAll();
        m_sound->Play(wav::kGameMusic.id, true, true);
        Resume();
        m_scene->DrawTiles();
        m_scene->RedrawAll();
        return kNotConsumed;
    }
    if (m_views.m_current != kGameScreen) return kConsumed;
    // Entering from the pause screen matches neither this nor the branch above and runs as an
    // ordinary pass.
    const bool newGame = event.type == kEventScreenEntered && m_views.m_previous == kScreenMainMenu;
    // The game screen is only ever entered into a game; a pass without one has nothing to drive.
    if (!m_gameRunning && !newGame) return kNotConsumed;
    const uint32_t now = platform::TickCount();

    if (event.type == kEventKeys) {
        for (int i = 0; i < event.keyCount; ++i) {
            switch (event.keys[i]) {
                case kInputUp:
                    if (m_scene->ViewY() >= kLowestScrollUp) ScrollBy(-kScrollStep);
                    break;
                case kInputDown:
                    if (m_scene->ViewY() <= kHighestScrollDown) ScrollBy(kScrollStep);
                    break;
                case kInputButton3:
                    // The key follows the same rule as a tap on the clip: only an empty clip is
                    // refilled.
                    if (m_magazine.ShotsLeft() == 0) m_magazine.Reload();
                    break;
            }
        }
    }

    if (newGame) {
        m_animations.Clear();
        m_scene->SetView(0, kStartViewY);
        m_scene->DrawTiles();
        StartGame();
        return kNotConsumed;
    }

    // Whether the clip holds a shot, before this pass fires one: the last shot can still hit.
    const bool canShoot = m_magazine.ShotsLeft() != 0;

    const FleetReport ship = m_saucerFleet.Process(event, canShoot, CSaucerFleet::kModePass);
    m_pointsLabels.Update(event);
    const bool shipDestroyed = ship.type == FleetReport::kShipDestroyed;
    if (shipDestroyed) {
        m_sound->Play(wav::kShipHit.id, false, false);
        // Kinds 0 to 2 score 10 and kinds from 3 up score 25. The special effects setting decides
        // only about the blast, not the points.
        const int32_t points = ship.kind >= kFirstPodKind ? kPodPoints : kSaucerPoints;
        if (m_settings->m_specialEffects) m_explosions.Add(ship.x, ship.y, ship.kind);
        m_pointsLabels.Add(ship.x, ship.y, ship.kind, points);
        m_scoreCounter.AddPoints(points);
        ++m_shipsHit;
    }

    // Asked even when a ship was just destroyed, so one tap may score on both.
    const TargetReport other = m_targetField.Process(event, canShoot);
    switch (other.type) {
        case TargetReport::kPoints:
            m_scoreCounter.AddPoints(other.value);
            // The value decides the tally: 1 counts as an asteroid, above 1 as another hit. A
            // value of -5 lowers the score and raises m_penaltyPoints by 5, so penalties are kept
            // as a positive sum.
            if (other.value == 1) ++m_asteroidsHit;
            if (other.value < 0) {
                m_penaltyPoints = static_cast<int16_t>(m_penaltyPoints - other.value);
                ++m_otherHits;
            }
            if (other.value > 1) ++m_otherHits;
            break;
        case TargetReport::kTime:
            m_clock.AddTime(other.value);
            m_hurryPlayed = 0;  // the warning is due again once the time runs low again
            ++m_asteroidsHit;
            break;
        case TargetReport::kBonus:
            // This second call uses the formation mode, and its report is dropped, so nothing it
            // returns is scored here.
            m_saucerFleet.Process(event, true, CSaucerFleet::kModeFormation);
            ++m_otherHits;
            break;
    }
    const bool fieldHit = other.type != TargetReport::kNothing;

    if (m_magazine.ShotsLeft() == 0 && now - m_lastBlink > kBlinkMs) {
        m_lastBlink = now;
        // RELOAD alternates between its two colours.
        CAnimatedSprite& clip = *m_magazine.Sprite();
        if (clip.m_current == CMagazine::kEmptyFrame)
            clip.Advance();
        else
            clip.Back();
    }

    if (event.type == kEventStylusDown) {
        // Tested before the firing code, so a tap on the button costs no shot.
        if (OnPauseButton(event.x, event.y)) {
            if (m_settings->m_menuAnimation) {
                m_scene->DrawAllSprites();
                m_scene->m_renderer.GreyOutBackBuffer();
                m_scene->m_renderer.PresentAll();
            }
            m_views.GoTo(kScreenPause, 1);
            m_sound->StopAll();
            m_sound->Play(wav::kMenuMusic.id, true, true);
            return kConsumed;
        }
        if (canShoot && !shipDestroyed && !fieldHit && m_settings->m_specialEffects)
            m_shotImpacts.Add(event.x, event.y);
        // While shots remain, a tap on the clip fires like any other; only with an empty clip does
        // it reload, and taps elsewhere then just click.
        if (m_magazine.ShotsLeft() == 0 && OnReloadArea(event.x, event.y)) {
            m_sound->Play(wav::kReloaded.id, false, false);
            m_magazine.Reload();
        } else if (m_magazine.ShotsLeft() == 0) {
            m_sound->Play(wav::kEmptyClick.id, false, false);
        } else {
            m_sound->Play(wav::kShot.id, false, false);
            m_magazine.Fire();
            // Checked again after Fire: with one shot left, this tap plays both the shot and the
            // last-shot sound.
            if (m_magazine.ShotsLeft() == 0) m_sound->Play(wav::kLastShot.id, false, false);
            // Reloads and empty clicks are left out, so they do not lower Accuracy.
            ++m_shotsFired;
        }
    }
    m_shotImpacts.Update(event, canShoot);

    // Read after the target report, so a time penalty can end the game in this same pass: with 20
    // seconds left, -30 gives 0 here and the results are written.
    const uint32_t remaining = m_clock.Tick();
    if (remaining != 0) {
        if (remaining <= kHurrySeconds && m_hurryPlayed == 0) {
            m_sound->Play(wav::kHurryUp.id, false, false);
            m_hurryPlayed = 1;
        }
        m_scoreCounter.Tick();
        m_explosions.Update(event, canShoot);
        return kNotConsumed;
    }

    // The pause tap answers kConsumed too, but only this path sets m_resultsPending. The game
    // still counts as running until ReleaseGame.
    WriteResults();
    m_scene->DrawAllSprites();
    return kConsumed;
}

int32_t CGameController::Accuracy() const {
    // Nothing fired, nothing missed.
    if (m_shotsFired == 0) return 0;
    // Divided as doubles and cut toward zero: 3 hits from 7 shots give 42, where integer division
    // would give 0.
    const double hits = static_cast<double>(m_shipsHit + m_asteroidsHit + m_otherHits);
    return static_cast<int32_t>(hits / static_cast<double>(m_shotsFired) * 100.0);
}

void CGameController::WriteResults() {
    const int32_t score = m_scoreCounter.Score();
    m_settings->m_gameScore = score;
    m_settings->m_resultsPending = true;
    m_settings->m_shipsHit = static_cast<uint32_t>(m_shipsHit);
    m_settings->m_asteroidsHit = static_cast<uint32_t>(m_asteroidsHit);
    m_settings->m_penaltyPoints = static_cast<uint32_t>(m_penaltyPoints);
    m_settings->m_accuracy = static_cast<uint32_t>(Accuracy());
    m_settings->m_lastScore = static_cast<uint32_t>(score);
    // Copies the whole array, so m_playerName must be at least as long as m_userName.
    std::copy(std::begin(m_settings->m_userName), std::end(m_settings->m_userName),
              m_settings->m_playerName);
}

void CGameController::ShowClosingPicture() {
    CPictureHolder holder(pic::kClosingPicture);
    // The position is in scene coordinates, so ViewY is added to centre the picture on the
    // display. The view scrolls only up and down, so x needs no such offset.
    CSprite picture(&holder, (CRenderer::kScreenWidth - pic::kClosingPicture.width) / 2,
                    m_scene->ViewY() + (CRenderer::kScreenHeight - pic::kClosingPicture.height) / 2,
                    false, false, false, 0);
    m_scene->DrawSprite(&picture);
    m_scene->RedrawAll();
    holder.Release();
    picture.Release();
}

void CGameController::ReleaseGame() {
    m_saucerFleet.Release();
    m_scenery.Release();
    m_magazine.Release();
    m_shotImpacts.Release();
    m_scoreCounter.Release();
    m_clock.Release();
    m_explosions.Release();
    m_pointsLabels.Release();
    m_targetField.Release();
    // The labels were given this font, so it is destroyed after they are released.
    m_labelFont.reset();
    m_gameRunning = false;
}

void CGameController::EndGame() {
    ReleaseGame();
    // The parts take their own sprites out first, while the scene is whole; clearing both lists
    // then drops whatever is left before the next drawing.
    m_scene->m_sprites.Clear();
    m_animations.Clear();

    if (m_settings->m_menuAnimation) {
        m_scene->DrawAllSprites();
        m_scene->m_renderer.GreyOutBackBuffer();
        m_scene->m_renderer.PresentAll();
    }
    m_sound->Play(wav::kGameOver.id, false, false);
    // Sleep holds up the whole pass, here and after the closing picture. That picture is placed by
    // the current view, so the view returns to the top only at the end.
    platform::Sleep(kGameOverPauseMs);
    ShowClosingPicture();
    m_sound->StopAll();
    platform::Sleep(kClosingPictureMs);
    m_sound->Play(wav::kMenuMusic.id, true, true);
    m_scene->SetView(0, 0);
}

void CGameController::Suspend() {
    m_clock.Hide();
    m_scoreCounter.Hide();
    m_magazine.Hide();
    m_scenery.Hide();
    m_saucerFleet.Hide();
    m_targetField.Hide();
    // Saved because another screen may move the view; Resume puts it back.
    m_savedViewX = m_scene->ViewX();
    m_savedViewY = m_scene->ViewY();
}

void CGameController::Resume() {
    m_targetField.Show();
    m_saucerFleet.Show();
    m_scenery.Show();
    m_magazine.Show();
    m_scoreCounter.Show();
    m_clock.Show();  // restarts the clock
    m_scene->SetView(m_savedViewX, m_savedViewY);
}
