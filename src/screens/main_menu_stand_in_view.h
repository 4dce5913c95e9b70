// Holds the main menu's place after the title until the menu exists: the NEW GAME button on
// black; a tap anywhere starts a game.
#pragma once

#include "screens/view.h"

class CMainMenuStandInView : public CView {
  public:
    void Enter() override;
    void Leave() override {}
    int Process(InputEvent& event) override;
};
