// A screen that only shows a test card, registered where real screens are still missing.
#pragma once

#include "screens/view.h"

class CStandInView : public CView {
  public:
    void Enter() override;
    void Leave() override {}
    int Process(InputEvent&) override { return 0; }
};
