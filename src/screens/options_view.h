// Music and effects volume, menu animation and special effects. Changes act at once; OK saves
// every setting, CANCEL puts back what the settings held on entering. Both go back.
#pragma once

#include <cstdint>
#include <memory>

#include "screens/screen_table.h"
#include "screens/view.h"
#include "storage/settings.h"
#include "widgets/button.h"
#include "widgets/check_box.h"
#include "widgets/slider.h"

// The settings' stored fields, from the user name to the special-effects switch.
struct StoredSettings {
    char16_t userName[CSettings::kNameSize] = {};
    char16_t playerName[CSettings::kNameSize] = {};
    uint32_t lastScore = 0;
    uint32_t soundVolume = 0;
    uint32_t musicVolume = 0;
    uint32_t shipsHit = 0;
    uint32_t asteroidsHit = 0;
    uint32_t penaltyPoints = 0;
    uint32_t accuracy = 0;
    bool menuAnimation = false;
    bool specialEffects = false;

    static StoredSettings From(const CSettings& settings);
    void CopyTo(CSettings& settings) const;
};

class COptionsView : public CView {
  public:
    enum ControlId : uint16_t {
        kSliderId = 0,
        kOkId = 3,
        kCancelId = 4,
        kAnimsId = 7,
        kEffectsId = 8
    };
    static constexpr uint8_t kSliderLayer = 10;

    explicit COptionsView(const ScreenContext& context);
    ~COptionsView() override;

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;
    // The sliders too, which are in no list.
    int FocusableControls(const CControl** out, int max) const override;

    std::unique_ptr<CSlider> m_musicSlider;
    std::unique_ptr<CSlider> m_soundSlider;
    std::unique_ptr<CButton> m_okButton;
    std::unique_ptr<CButton> m_cancelButton;
    std::unique_ptr<CCheckBox> m_animsBox;
    std::unique_ptr<CCheckBox> m_effectsBox;
    StoredSettings m_savedSettings;
    uint8_t m_touched = 0;  // 1 once any control of the screen has taken an event

  private:
    void RedrawSliders();

    CSoundService* m_sound;  // not owned
    CSettings* m_settings;
    bool m_statsShown = false;
};
