// Owns the scene and every screen for the life of the program, and drives a running game.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "input/input_event.h"
#include "screens/game_session.h"
#include "screens/screen_number.h"

class CAnimationList;
class CScene;
class CSettings;
class CSoundService;
class CView;
class CViewManager;

class CGameController : public CGameSession {
  public:
    static constexpr ScreenNumber kGameScreen = kScreenGame;
    static constexpr ScreenNumber kFirstScreen = kScreenSplash;

    CGameController(CViewManager& views, CAnimationList& animations);
    CGameController(const CGameController&) = delete;
    CGameController& operator=(const CGameController&) = delete;
    ~CGameController() override;

    // Creates the scene and the screens, registers them and enters the first one.
    void Setup();
    // 1 at once unless the game screen is current.
    virtual int Process(InputEvent& event);
    // Destroys every screen, then the scene.
    void Teardown();

    CScene* Scene() const { return m_scene.get(); }

    void Suspend() override {}
    void EndGame() override {}

    int32_t m_savedViewX = 0, m_savedViewY = 0;
    // Not owned; set by the application before Setup (the settings are created after the
    // controller).
    CSoundService* m_sound = nullptr;
    CSettings* m_settings = nullptr;

  private:
    // Hands the screen the scene and the manager, registers it and keeps it.
    void AddScreen(std::unique_ptr<CView> view, ScreenNumber number);

    CViewManager& m_views;
    CAnimationList& m_animations;
    std::unique_ptr<CScene> m_scene;
    std::vector<std::unique_ptr<CView>> m_screens;
};
