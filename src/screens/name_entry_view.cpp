/*
 * Collects a name in m_typed and copies it to the settings on OK. Enter builds the text sprite and
 * one button per key, whose id decides its place, picture and character alike. Process turns an
 * activated button into Type, Delete or a return to the main menu; Type and Delete keep m_typed
 * and m_length in step and show the result through ShowTyped. Leave undoes what Enter built.
 */
#include "screens/name_entry_view.h"

#include <algorithm>
#include <iterator>

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/statdump.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"
#include "storage/wide_field.h"

namespace {

constexpr int32_t kNameX = 7, kNameY = 100;
constexpr int32_t kNameCentreY = 190;  // display row the typed name is centred on
constexpr uint8_t kBackgroundLayer = 1, kNameLayer = 2;

// The id alone determines the layout. For id 22, the letter K, PlaceOf finds letter 10, row 1,
// column 1, hence x = 44 + 60 = 104 and y = 259.
void InitButton(CButton& button, uint16_t id) {
    const CNameEntryView::KeyPlace place = CNameEntryView::PlaceOf(id);
    button.Init({.id = id,
                 .x = place.x,
                 .y = place.y,
                 .width = place.width,
                 .height = place.height,
                 .firstPicture = place.picture,
                 .lastPicture = place.picture + 1});
}

void ReleaseButton(std::unique_ptr<CButton>& button) {
    if (button) button->Release();
    button.reset();
}

}  // namespace

CNameEntryView::CNameEntryView(CSettings* settings, CSoundService* sound)
    : m_settings(settings), m_sound(sound) {}

// The provider set in Enter captures this, so it must not outlive the view.
CNameEntryView::~CNameEntryView() {
    SetStatProvider("name_entry", nullptr);
}

// Relies on the ids running without gaps: 2 to 11 give 0 to 9 and 12 to 37 give A to Z, so id 14
// yields C.
char16_t CNameEntryView::CharacterOf(uint16_t id) {
    if (id >= kFirstDigitId && id < kFirstLetterId) return static_cast<char16_t>(u'0' + id - 2);
    if (id >= kFirstLetterId && id < kSpaceId)
        return static_cast<char16_t>(u'A' + id - kFirstLetterId);
    if (id == kSpaceId) return kSpaceCharacter;
    return 0;
}

void CNameEntryView::Enter() {
    // Runs that never come here keep their statdump as it was.
    SetStatProvider("name_entry", [this](StatLines& lines) {
        if (m_settings) lines.Add("user_name", QuotedText(FieldText(m_settings->m_userName)));
    });
    m_background = std::make_unique<CPictureHolder>(pic::kNameBackground);
    m_backgroundSprite =
        std::make_unique<CSprite>(m_background.get(), 0, 0, false, false, false, 0);
    m_scene->AddSprite(m_backgroundSprite.get(), kBackgroundLayer);

    // Each visit starts with nothing typed; the stored name is not offered for editing.
    std::fill(std::begin(m_typed), std::end(m_typed), u'\0');
    m_length = 0;

    m_font = std::make_unique<CFont>();
    m_font->Load(pic::kMenuFont, 48);
    m_nameText = std::make_unique<CTextSprite>();
    m_nameText->Init(kNameX, kNameY, m_font.get(), kMaxLength, true, false);
    m_scene->AddSprite(m_nameText->Sprite(), kNameLayer);
    // An empty text keeps the initial blank.
    m_nameText->SetTextAndMark(FieldText(m_typed), *m_scene);

    m_okButton = std::make_unique<CButton>();
    InitButton(*m_okButton, kOkId);
    m_cancelButton = std::make_unique<CButton>();
    InitButton(*m_cancelButton, kCancelId);
    AddControl(m_okButton.get());
    ShowControl(m_okButton.get(), kControlLayer);
    AddControl(m_cancelButton.get());
    ShowControl(m_cancelButton.get(), kControlLayer);
    for (int k = 0; k < kKeyCount; ++k) {
        m_keys[k] = std::make_unique<CButton>();
        InitButton(*m_keys[k], static_cast<uint16_t>(kFirstDigitId + k));
        AddControl(m_keys[k].get());
        ShowControl(m_keys[k].get(), kControlLayer);
    }
    m_scene->RedrawAll();
}

void CNameEntryView::Leave() {
    if (m_backgroundSprite) m_scene->RemoveSprite(m_backgroundSprite.get());
    m_backgroundSprite.reset();
    if (m_background) m_background->Release();
    m_background.reset();
    if (m_font) m_font->Unload();
    m_font.reset();
    if (m_nameText) {
        if (m_nameText->Sprite()) m_scene->RemoveSprite(m_nameText->Sprite());
        m_nameText->Release();
    }
    m_nameText.reset();
    // The control list holds bare pointers, so it is emptied before the buttons go.
    ClearControls();
    ReleaseButton(m_okButton);
    ReleaseButton(m_cancelButton);
    for (auto& key : m_keys) ReleaseButton(key);
}

// Centring has to come after the text is set, since it uses the sprite's height: a sprite 60 high
// gets y = 190 - 30 = 160.
void CNameEntryView::ShowTyped(bool centre) {
    m_nameText->SetTextAndMark(FieldText(m_typed), *m_scene);
    if (centre) {
        CSprite& sprite = *m_nameText->Sprite();
        sprite.m_y = kNameCentreY - sprite.m_height / 2;
    }
    m_scene->RedrawAll();
}

// Once eight characters are in, further keys do nothing, which keeps the ninth element of m_typed
// as the terminator.
void CNameEntryView::Type(char16_t c) {
    if (m_length >= kMaxLength) return;
    m_typed[m_length] = c;
    ShowTyped(true);
    ++m_length;
}

void CNameEntryView::Delete() {
    if (m_length == 1) {
        // An empty text would leave the last letter on display.
        m_length = 0;
        // m_length stays 0 while the field holds this blank, so the next key typed overwrites it.
        SetField(m_typed, u" ");
        ShowTyped(false);
    } else if (m_length > 1) {
        m_typed[--m_length] = u'\0';
        ShowTyped(true);
    }
}

int CNameEntryView::Process(InputEvent& event) {
    if (OfferToControls(event) != 1 || event.type != kEventButtonActivated) return kConsumed;
    if (m_sound) m_sound->Play(wav::kButtonClick.id, false, false);
    switch (event.controlId) {
        case kOkId:
            // An empty field leaves the stored name as it was; OK leads back to the menu either
            // way.
            if (!FieldText(m_typed).empty() && m_settings)
                SetField(m_settings->m_userName, FieldText(m_typed));
            m_views->GoTo(kScreenMainMenu, 1);
            break;
        case kCancelId:
            m_views->GoTo(kScreenMainMenu, 1);
            break;
        case kDeleteId:
            Delete();
            break;
        default:
            // Ids without a character give 0 and type nothing.
            if (const char16_t c = CharacterOf(static_cast<uint16_t>(event.controlId))) Type(c);
            break;
    }
    return kConsumed;
}
