// Owns the scene and every screen for the life of the program, and drives a running game: one
// pass of every game object per event, their reports turned into points, statistics, sounds
// and effects, and the end of the game when the clock runs out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/explosions.h"
#include "game/game_clock.h"
#include "game/magazine.h"
#include "game/points_labels.h"
#include "game/saucer_fleet.h"
#include "game/scenery.h"
#include "game/score_counter.h"
#include "game/shot_impacts.h"
#include "game/target_field.h"
#include "input/input_event.h"
#include "screens/game_session.h"
#include "screens/screen_number.h"

class CAnimationList;
class CFont;
class CScene;
class CSettings;
class CSoundService;
class CView;
class CViewManager;

class CGameController : public CGameSession {
  public:
    static constexpr ScreenNumber kGameScreen = kScreenGame;
    static constexpr ScreenNumber kFirstScreen = kScreenSplash;
    static constexpr int32_t kGameSeconds = 180;
    static constexpr int32_t kStartViewY = 639;  // the bottom of the world
    static constexpr int32_t kScrollStep = 10;
    static constexpr uint32_t kBlinkMs = 140;
    static constexpr int32_t kHurrySeconds = 4;
    static constexpr uint32_t kGameOverPauseMs = 100;
    static constexpr uint32_t kClosingPictureMs = 5500;

    CGameController(CViewManager& views, CAnimationList& animations);
    CGameController(const CGameController&) = delete;
    CGameController& operator=(const CGameController&) = delete;
    ~CGameController() override;

    // Creates the scene and the screens, registers them and enters the first one.
    void Setup();
    // One pass of the game; 1 at once unless the game screen is current.
    virtual int Process(InputEvent& event);
    // Destroys every screen, then the scene.
    void Teardown();

    void StartGame();
    // Releases the game and shows the closing picture; blocks the loop meanwhile.
    void EndGame() override;
    void Suspend() override;
    void Resume();

    // Hits per shot fired in percent, truncated; 0 when no shot was fired. One tap can hit
    // twice, so it may pass 100.
    int32_t Accuracy() const;
    bool GameRunning() const { return m_gameRunning; }

    CScene* Scene() const { return m_scene.get(); }

    // The game objects; each builds its sprites at the start of a game and releases them at
    // its end.
    CScenery m_scenery;
    CSaucerFleet m_saucerFleet;
    CMagazine m_magazine;
    CShotImpacts m_shotImpacts;
    CExplosions m_explosions;
    CScoreCounter m_scoreCounter;
    CGameClock m_clock;
    CPointsLabels m_pointsLabels;
    CTargetField m_targetField;

    int32_t m_savedViewX = 0, m_savedViewY = 0;
    std::unique_ptr<CFont> m_labelFont;
    int16_t m_otherHits = 0;
    int16_t m_shipsHit = 0;
    int16_t m_asteroidsHit = 0;
    int16_t m_penaltyPoints = 0;
    int16_t m_shotsFired = 0;
    uint32_t m_lastBlink = 0;
    uint8_t m_hurryPlayed = 0;

    // Not owned; set by the application before Setup (the settings are created after the
    // controller).
    CSoundService* m_sound = nullptr;
    CSettings* m_settings = nullptr;

  private:
    // Hands the screen the scene and the manager, registers it and keeps it.
    void AddScreen(std::unique_ptr<CView> view, ScreenNumber number);
    void ShowLoadingNotice();
    void ShowClosingPicture();
    void ScrollBy(int32_t dy);
    void WriteResults();
    // Every game object's Release, the label font with them.
    void ReleaseGame();

    CViewManager& m_views;
    CAnimationList& m_animations;
    std::unique_ptr<CScene> m_scene;
    // In creation order: the game screen first.
    std::vector<std::unique_ptr<CView>> m_screens;
    // Between StartGame and EndGame.
    bool m_gameRunning = false;
};
