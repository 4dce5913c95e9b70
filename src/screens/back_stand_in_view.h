// Holds the place of a screen that does not exist yet: a black screen that goes back on a tap.
#pragma once

#include "screens/view.h"

class CBackStandInView : public CView {
  public:
    void Enter() override;
    void Leave() override {}
    int Process(InputEvent& event) override;
};
