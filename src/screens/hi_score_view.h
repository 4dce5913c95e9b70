// The ten best results in two pages of five, or the statistics of the last game. A finished
// game's result is entered here; RESET empties the table after a confirmation.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/font.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "graphics/text_sprite.h"
#include "screens/view.h"
#include "storage/hi_scores.h"
#include "widgets/button.h"

class CSettings;
class CSoundService;

class CHiScoreView : public CView {
  public:
    static constexpr int8_t kPageSize = 5;
    static constexpr uint8_t kMaxTextChars = 15;
    // Control ids.
    static constexpr uint16_t kOkId = 0;
    static constexpr uint16_t kResetId = 1;
    static constexpr uint16_t kStatsId = 2;
    static constexpr uint16_t kScoreId = 3;

    // Neither is owned.
    CHiScoreView(CSettings* settings, CSoundService* sound);
    ~CHiScoreView() override;

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;

    std::unique_ptr<CPictureHolder> m_background;
    std::unique_ptr<CSprite> m_backgroundSprite;
    std::unique_ptr<CButton> m_okButton;
    std::unique_ptr<CButton> m_resetButton;
    std::unique_ptr<CButton> m_statsButton;
    std::unique_ptr<CButton> m_scoreButton;
    std::unique_ptr<CFont> m_font;
    std::unique_ptr<CTextSprite> m_text;
    HiScoreRecord m_newRecord;
    int8_t m_firstShown = 0;
    uint8_t m_statsMode = 0;

  private:
    // Draws text into the back buffer so that it ends at display row y.
    void PutText(std::u16string_view text, int32_t x, int32_t y);
    // A table row's name, without the letters that would not fit its column.
    void PutName(std::u16string_view name, int32_t x);
    void Redraw();
    void RedrawStatistics();
    void RedrawTable();
    // Draws the background again, which wipes every text, then the current mode.
    void Repaint();
    int ControlIndex(const CButton* button) const;
    // Puts `to` in the list place of `from` and into the scene instead of it.
    void ReplaceControl(CButton* from, CButton* to);

    CSettings* m_settings;
    CSoundService* m_sound;
    bool m_controlsShown = false;  // OK and RESET go into the scene at the first Redraw
};
