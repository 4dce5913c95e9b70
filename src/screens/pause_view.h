// The pause screen: the game picture stays behind a panel of five buttons that slides in from
// the edge. It draws straight into the back buffer and puts nothing into the scene.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/blit.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "screens/view.h"
#include "widgets/button.h"

class CGameSession;
class CSettings;
class CSoundService;

class CPauseView : public CView {
  public:
    // Codes kept in m_pressed.
    enum Pressed : uint8_t {
        kNone = 0,
        kOptions = 1,
        kExit = 2,
        kScore = 3,
        kHelp = 4,
        kResume = 5
    };
    // Slots of m_buttons.
    enum Slot { kSlotOptions, kSlotExit, kSlotScore, kSlotHelp, kSlotResume, kSlotCount };

    static constexpr uint32_t kSlideIntervalMs = 30;
    static constexpr int32_t kSlideStep = 10;
    static constexpr int32_t kPanelLeft = 70;  // where the slide ends
    static constexpr int32_t kPanelTop = 200;
    // Where the buttons stand; the desktop's key table taps Resume through these.
    static constexpr int32_t kButtonTop = 210;
    static constexpr int32_t kResumeLeft = 202;

    CPauseView(CSettings* settings, CSoundService* sound, CGameSession* game);

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;
    // The panel's buttons, which are in no list, once it has slid in.
    int FocusableControls(const CControl** out, int max) const override;

    std::array<std::unique_ptr<CButton>, kSlotCount> m_buttons;
    std::unique_ptr<CPictureHolder> m_panelPicture;
    std::unique_ptr<CSprite> m_panel;
    uint8_t m_sliding = 0;
    uint32_t m_lastSlide = 0;
    Rect m_panelSource{};
    Rect m_panelDest{};
    Rect m_buttonSource{};
    Rect m_buttonDest{};
    uint8_t m_pressed = kNone;

  private:
    void DrawPanel();
    void PresentPanel();
    // The first button of the order hit at (x, y), or kSlotCount.
    int FirstHit(const std::array<int, kSlotCount>& order, int32_t x, int32_t y);
    void Act(uint8_t code);

    CSettings* m_settings;  // not owned
    CSoundService* m_sound;
    CGameSession* m_game;
};
