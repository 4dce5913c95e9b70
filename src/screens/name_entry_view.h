// The on-screen keyboard for the player's name: ten digits, 26 letters, space and delete, OK and
// CANCEL. At most eight characters; the space key types "a", which the font draws blank.
#pragma once

#include <cstdint>
#include <memory>

#include "assets/assets.h"
#include "graphics/font.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "graphics/text_sprite.h"
#include "screens/view.h"
#include "widgets/button.h"

class CSettings;
class CSoundService;

class CNameEntryView : public CView {
  public:
    static constexpr int kKeyCount = 38;
    static constexpr int kMaxLength = 8;
    // Control ids.
    static constexpr uint16_t kOkId = 0;
    static constexpr uint16_t kCancelId = 1;
    static constexpr uint16_t kFirstDigitId = 2;
    static constexpr uint16_t kFirstLetterId = 12;
    static constexpr uint16_t kSpaceId = 38;
    static constexpr uint16_t kDeleteId = 39;
    static constexpr char16_t kSpaceCharacter = u'a';

    // Where a control lies and the idle picture it shows (the pressed one is the next).
    struct KeyPlace {
        int32_t x, y, width, height;
        uint32_t picture;
    };
    static constexpr KeyPlace PlaceOf(uint16_t id);

    // Neither is owned.
    CNameEntryView(CSettings* settings, CSoundService* sound);
    ~CNameEntryView() override;

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;

    // The character a key types; 0 for OK, CANCEL and delete.
    static char16_t CharacterOf(uint16_t id);

    std::unique_ptr<CButton> m_keys[kKeyCount];
    std::unique_ptr<CButton> m_okButton;
    std::unique_ptr<CButton> m_cancelButton;
    std::unique_ptr<CPictureHolder> m_background;
    std::unique_ptr<CSprite> m_backgroundSprite;
    std::unique_ptr<CTextSprite> m_nameText;
    std::unique_ptr<CFont> m_font;
    char16_t m_typed[kMaxLength + 1] = {};
    uint8_t m_length = 0;

  private:
    void ShowTyped(bool centre);
    void Type(char16_t c);
    void Delete();

    CSettings* m_settings;
    CSoundService* m_sound;
};

constexpr CNameEntryView::KeyPlace CNameEntryView::PlaceOf(uint16_t id) {
    // The letters lie in three wavy rows of nine, each row 60 columns further down the screen.
    constexpr int32_t kLetterX[] = {54, 44, 54, 77, 87, 77, 54, 44, 54};
    constexpr int32_t kLetterY[] = {290, 259, 230, 210, 180, 150, 131, 101, 72};
    if (id == kOkId) return {184, 5, pic::kNameOk.width, pic::kNameOk.height, pic::kNameOk.id};
    if (id == kCancelId)
        return {213, 6, pic::kNameCancel.width, pic::kNameCancel.height, pic::kNameCancel.id};
    if (id < kFirstLetterId) {
        const int k = id - kFirstDigitId;
        return {(k / 2) * 29 + 6, k % 2 == 0 ? 36 : 6, pic::kKey0.width, pic::kKey0.height,
                pic::kKey0.id + 2u * k};
    }
    if (id < kSpaceId) {
        const int letter = id - kFirstLetterId, row = letter / 9, column = letter % 9;
        return {kLetterX[column] + row * 60, kLetterY[column], pic::kKeyA.width, pic::kKeyA.height,
                pic::kKeyA.id + 2u * letter};
    }
    if (id == kSpaceId)
        return {174, 72, pic::kKeySpace.width, pic::kKeySpace.height, pic::kKeySpace.id};
    return {155, 5, pic::kKeyDelete.width, pic::kKeyDelete.height, pic::kKeyDelete.id};
}
