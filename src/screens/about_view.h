// The about panel: the game's title, version and contact lines painted in one picture, shown
// over what the display showed before. A tap anywhere goes back.
#pragma once

#include <cstdint>

#include "screens/view.h"

class CAnimationList;
class CSettings;
class CSoundService;

class CAboutView : public CView {
  public:
    static constexpr int32_t kPanelX = 23, kPanelY = 9;

    CAboutView(CAnimationList* animations, CSettings* settings, CSoundService* sound)
        : m_animations(animations), m_settings(settings), m_sound(sound) {}

    void Enter() override;
    void Leave() override {}
    int Process(InputEvent& event) override;

  private:
    void PlayPageSound();

    // None owned.
    CAnimationList* m_animations;
    CSettings* m_settings;
    CSoundService* m_sound;
};
