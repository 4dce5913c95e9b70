// Holds the main menu's place after the title until the menu exists: a black screen that ends
// the program on a tap.
#pragma once

#include "screens/view.h"

class CMainMenuStandInView : public CView {
  public:
    void Enter() override;
    void Leave() override {}
    int Process(InputEvent& event) override;
};
