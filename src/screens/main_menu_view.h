// The hub: five entries and the player-name bar slide in one after the other, then a ship; once
// settled they are buttons leading to a game, the options, the scores, the help, the name entry
// and out of the program.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/font.h"
#include "graphics/picture.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "graphics/text_sprite.h"
#include "screens/screen_table.h"
#include "screens/view.h"
#include "widgets/button.h"

// Where the slide-in stands; it outlives each visit to the menu.
struct MainMenuRun {
    uint8_t stage = 0;          // 0 ... 5 the strip sliding, 6 the ship
    uint32_t lastStepTick = 0;  // tick count of the last slide step
};
extern MainMenuRun g_mainMenuRun;

class CMainMenuView : public CView {
  public:
    enum Entry : uint16_t { kNewGame = 0, kOptions, kScore, kHelp, kExit, kName };
    static constexpr int kEntries = 6;
    // The five entries, the name bar and its pressed look (whose sprite never enters the scene).
    static constexpr int kStrips = 7;
    static constexpr uint8_t kShipStage = 6;
    static constexpr int32_t kSlideStep = 14;
    static constexpr uint8_t kStripLayer = 2;

    explicit CMainMenuView(const ScreenContext& context);

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;

    uint8_t m_animating = 0;
    std::unique_ptr<CPictureHolder> m_background;
    std::unique_ptr<CPictureHolder> m_stripPictures[kStrips];
    std::unique_ptr<CPictureHolder> m_ship;
    std::unique_ptr<CSprite> m_stripSprites[kStrips];
    std::unique_ptr<CSprite> m_shipSprite;  // null once taken away
    std::unique_ptr<CButton> m_buttons[kEntries];
    CPicture* m_namePictures[2] = {};  // the name bar's, with the name drawn in
    std::unique_ptr<CTextSprite> m_nameText;
    std::unique_ptr<CFont> m_font;

  private:
    int SlideStep();
    void FinishSlideIn();
    void DrawBackground(uint32_t pictureId, int32_t width, int32_t height);
    void PutNameInto(int strip);
    void RemoveStrip(int strip);
    void RemoveShip();

    CAnimationList* m_animations;  // not owned, may be null
    CSoundService* m_sound;
    CSettings* m_settings;
};
