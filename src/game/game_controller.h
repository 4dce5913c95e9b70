// Owns the scene and every screen for the life of the program, and drives a running game.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/input_event.h"

class CAnimationList;
class CScene;
class CView;
class CViewManager;

class CGameController {
  public:
    static constexpr unsigned kGameScreen = 1;
    static constexpr unsigned kFirstScreen = 12;

    CGameController(CViewManager& views, CAnimationList& animations);
    CGameController(const CGameController&) = delete;
    CGameController& operator=(const CGameController&) = delete;
    virtual ~CGameController();

    // Creates the scene and the screens, registers them and enters the first one.
    void Setup();
    // 1 at once unless the game screen is current.
    virtual int Process(InputEvent& event);
    // Destroys every screen, then the scene.
    void Teardown();

    CScene* Scene() const { return m_scene.get(); }

    int32_t m_savedViewX = 0, m_savedViewY = 0;

  private:
    // Hands the screen the scene and the manager, registers it and keeps it.
    void AddScreen(std::unique_ptr<CView> view, unsigned number);

    CViewManager& m_views;
    CAnimationList& m_animations;
    std::unique_ptr<CScene> m_scene;
    std::vector<std::unique_ptr<CView>> m_screens;
};
