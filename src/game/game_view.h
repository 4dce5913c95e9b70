// The game screen: it only watches for the end of a game; the game controller does the playing
// in the same pass, after it.
#pragma once

#include "screens/view.h"

class CGameSession;
class CSettings;

class CGameView : public CView {
  public:
    CGameView(CSettings* settings, CGameSession* game) : m_settings(settings), m_game(game) {}

    void Enter() override {}
    void Leave() override {}
    // Once the time is up, the first pass in which nothing is held closes the game.
    int Process(InputEvent& event) override;

  private:
    CSettings* m_settings;  // not owned
    CGameSession* m_game;
};
