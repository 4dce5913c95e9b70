// The game's title artwork with a blinking prompt; a tap leads to the main menu.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"
#include "screens/screen_number.h"
#include "screens/view.h"

class CTitleView : public CView {
  public:
    static constexpr ScreenNumber kNextScreen = kScreenMainMenu;
    static constexpr uint32_t kBlinkMs = 230;

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;

    std::unique_ptr<CPicture> m_title;
    std::unique_ptr<CPicture> m_prompt;
    uint32_t m_lastBlink = 0;
    uint8_t m_promptShown = 0;  // whether the next repaint includes the prompt
};
