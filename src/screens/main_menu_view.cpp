/*
 * Runs the menu in two phases chosen by m_animating. Enter draws the background, puts the strips
 * and the ship below the screen and draws the player's name into both looks of the name bar. While
 * m_animating is set, Process hands each call to SlideStep, which moves one sprite at a time and
 * counts the stages in g_mainMenuRun; FinishSlideIn then swaps the strips for buttons. From then
 * on Process turns an activated button into a change of screen or the end of the program. Leave
 * greys the picture and frees what either phase still holds.
 */
#include "screens/main_menu_view.h"

#include <algorithm>
#include <string_view>

#include "assets/assets.h"
#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"
#include "storage/wide_field.h"

MainMenuRun g_mainMenuRun;

namespace {

constexpr int32_t kStartY = CRenderer::kScreenHeight;

struct Strip {
    assets::Picture idle, pressed;
    int32_t x;
    // Each strip ends with its far end on the bottom edge, so it never leaves it while sliding.
    constexpr int32_t FinalY() const { return kStartY - idle.height; }
};

// In the order of the stages; index = entry id.
constexpr Strip kStripTable[CMainMenuView::kEntries] = {
    {pic::kMenuNewGame, pic::kMenuNewGamePressed, 8},
    {pic::kMenuOptions, pic::kMenuOptionsPressed, 41},
    {pic::kMenuScore, pic::kMenuScorePressed, 74},
    {pic::kMenuHelp, pic::kMenuHelpPressed, 107},
    {pic::kMenuExit, pic::kMenuExitPressed, 140},
    {pic::kMenuName, pic::kMenuNamePressed, 203},
};
// The name bar uses strip slots 5 and 6, but kStripTable has a single row for it, row 5, which
// carries both looks.
constexpr int kNameStrip = CMainMenuView::kName;
constexpr int kNamePressedStrip = CMainMenuView::kName + 1;

constexpr int32_t kShipX = 178;
constexpr int32_t kShipFinalY = 180;

// Where the entries lead; EXIT ends the program instead.
constexpr ScreenNumber kLeadsTo[CMainMenuView::kEntries] = {
    kScreenGame, kScreenOptions, kScreenHiScore, kScreenHelp, kScreenMainMenu, kScreenNameEntry};

// The name is rendered below the screen, centred on this row, then copied into the bar's
// pictures a few pixels in from their edge.
constexpr int32_t kNameTextY = kStartY + 30;
constexpr int32_t kNameCentreY = kStartY + 70;
constexpr int32_t kNameInset = 4;
constexpr uint8_t kNameMaxChars = 8;
constexpr uint16_t kFirstGlyphCode = u'0';
constexpr std::u16string_view kNoName = u"NONAME";

// Takes the sprite out of the scene before destroying it, because the scene was given a bare
// pointer; the holder goes last since the sprite was built on it. Null pointers are skipped, so a
// second call does nothing.
void DropSprite(CLayeredScene& scene, std::unique_ptr<CSprite>& sprite,
                std::unique_ptr<CPictureHolder>& holder) {
    if (sprite) {
        scene.RemoveSprite(sprite.get());
        sprite->Release();
        sprite.reset();
    }
    if (holder) holder->Release();
    holder.reset();
}

}  // namespace

CMainMenuView::CMainMenuView(const ScreenContext& context)
    : m_animations(context.animations), m_sound(context.sound), m_settings(context.settings) {}

// The sprite is drawn once and never joins the scene, so the background lives on as pixels in the
// back buffer and both objects can go at once.
void CMainMenuView::DrawBackground(uint32_t pictureId, int32_t width, int32_t height) {
    m_background = std::make_unique<CPictureHolder>(pictureId, width, height);
    CSprite sprite(m_background.get(), 0, 0, false, false, false, 0);
    m_scene->DrawSprite(&sprite);
    sprite.Release();
    m_background->Release();
    m_background.reset();
}

// Builds one look of the name bar, strip 5 or 6, and draws the rendered name into its picture.
// Subtracting kStartY turns the text's place below the screen into a row within the bar: a text
// 100 high has m_y = kStartY + 20 and lands at row 20. m_nameText must already hold the name and
// be centred.
void CMainMenuView::PutNameInto(int strip) {
    const Strip& s = kStripTable[kNameStrip];
    const assets::Picture& picture = strip == kNameStrip ? s.idle : s.pressed;
    m_stripPictures[strip] =
        std::make_unique<CPictureHolder>(picture.id, picture.width, picture.height);
    m_stripSprites[strip] = std::make_unique<CSprite>(m_stripPictures[strip].get(), s.x, kStartY,
                                                      false, true, false, 0xFFFF);
    const CSprite& text = *m_nameText->Sprite();
    DrawPictureInto(text.m_picture, m_stripPictures[strip]->Picture(), kNameInset,
                    text.m_y - kStartY, true, text.m_key, false);
    m_namePictures[strip - kNameStrip] = m_stripPictures[strip]->Picture();
}

void CMainMenuView::Enter() {
    platform::SeedRandom(platform::TickCount());
    m_animating = 1;
    DrawBackground(pic::kMenuBackground.id, pic::kMenuBackground.width,
                   pic::kMenuBackground.height);

    for (int i = 0; i < kName; ++i) {
        const assets::Picture& idle = kStripTable[i].idle;
        m_stripPictures[i] = std::make_unique<CPictureHolder>(idle.id, idle.width, idle.height);
        m_stripSprites[i] = std::make_unique<CSprite>(m_stripPictures[i].get(), kStripTable[i].x,
                                                      kStartY, false, true, false, 0xFFFF);
    }
    m_ship = std::make_unique<CPictureHolder>(pic::kMenuShip);
    m_shipSprite =
        std::make_unique<CSprite>(m_ship.get(), kShipX, kStartY, true, true, false, 0xFFFF);

    m_font = std::make_unique<CFont>();
    m_font->Load(pic::kMenuFont, kFirstGlyphCode);
    m_nameText = std::make_unique<CTextSprite>();
    m_nameText->Init(kStripTable[kNameStrip].x, kNameTextY, m_font.get(), kNameMaxChars, true,
                     false);
    // NONAME stands in when there are no settings; a stored name is passed on as it is.
    m_nameText->SetText(m_settings ? FieldText(m_settings->m_userName) : kNoName);
    CSprite& text = *m_nameText->Sprite();
    text.m_y = kNameCentreY - text.m_height / 2;
    PutNameInto(kNameStrip);
    PutNameInto(kNamePressedStrip);

    for (int i = 0; i <= kName; ++i) m_scene->AddSprite(m_stripSprites[i].get(), kStripLayer);
    m_scene->AddSprite(m_shipSprite.get(), kStripLayer);

    for (auto& button : m_buttons) button = std::make_unique<CButton>();

    // Coming back from a screen other than the title does not start the music again.
    if (m_sound && m_views->m_previous == kScreenTitle)
        m_sound->Play(wav::kMenuMusic.id, true, true);
}

// Moves the current sprite up by kSlideStep, at most once per tick value. With a goal of 180, a
// sprite at 185 goes to max(171, 180) = 180; the next step finds it there and moves on to the next
// stage, or finishes if it was the ship.
int CMainMenuView::SlideStep() {
    MainMenuRun& run = g_mainMenuRun;
    const uint32_t now = platform::TickCount();
    // With the menu animation off, the ship is put at its goal and its stage chosen, so the
    // arrival test below succeeds and the buttons appear without any sliding.
    if (m_settings && !m_settings->m_menuAnimation) {
        run.stage = kShipStage;
        m_shipSprite->m_y = kShipFinalY;
    }
    if (now == run.lastStepTick) return kConsumed;
    run.lastStepTick = now;

    // A stage past the ship (never set by the menu) finishes like the ship's.
    const bool ship = run.stage >= kShipStage;
    CSprite* sprite = ship ? m_shipSprite.get() : m_stripSprites[run.stage].get();
    const int32_t finalY = ship ? kShipFinalY : kStripTable[run.stage].FinalY();
    if (sprite->m_y <= finalY) {
        if (ship) {
            FinishSlideIn();
            return kConsumed;
        }
        ++run.stage;
        m_scene->RedrawAll();
        return kConsumed;
    }
    sprite->m_y = std::max(sprite->m_y - kSlideStep, finalY);
    m_scene->MarkChanged(sprite);
    m_scene->RedrawAll();
    return kConsumed;
}

// Ends the slide and makes the menu usable. Clearing m_animating routes the next events to the
// buttons, and resetting the stage lets the next visit slide from the first strip.
void CMainMenuView::FinishSlideIn() {
    m_animating = 0;
    g_mainMenuRun.stage = 0;
    for (int i = 0; i < kName; ++i) DropSprite(*m_scene, m_stripSprites[i], m_stripPictures[i]);
    // Wipes the strips out of the back buffer.
    DrawBackground(pic::kMenuBackgroundCopy.id, pic::kMenuBackgroundCopy.width,
                   pic::kMenuBackgroundCopy.height);

    for (int i = 0; i < kName; ++i) {
        const Strip& s = kStripTable[i];
        m_buttons[i]->Init({.id = static_cast<uint16_t>(i),
                            .x = s.x,
                            .y = s.FinalY(),
                            .width = s.idle.width,
                            .height = s.idle.height,
                            .firstPicture = s.idle.id,
                            .lastPicture = s.pressed.id,
                            .keyed = true});
    }
    // This button borrows the two pictures owned by m_stripPictures, which is why the loop above
    // drops strips 0 to 4 and leaves the name bar's alone.
    const Strip& name = kStripTable[kNameStrip];
    m_buttons[kName]->InitShared(kName, name.x, name.FinalY(), name.idle.width, name.idle.height,
                                 m_namePictures, 2, CButton::kIdle, 1, true, false, 100, 65535,
                                 false);

    for (Entry e : {kNewGame, kOptions, kScore, kHelp, kName, kExit}) {
        AddControl(m_buttons[e].get());
        ShowControl(m_buttons[e].get(), kControlLayer);
    }
    m_scene->RedrawAll();
}

void CMainMenuView::RemoveShip() {
    DropSprite(*m_scene, m_shipSprite, m_ship);
}

void CMainMenuView::RemoveStrip(int strip) {
    DropSprite(*m_scene, m_stripSprites[strip], m_stripPictures[strip]);
}

int CMainMenuView::Process(InputEvent& event) {
    // Nothing the player does reaches the entries while they slide.
    if (m_animating) return SlideStep();

    if (OfferToControls(event) == 1 && event.type == kEventButtonActivated) {
        RemoveShip();
        if (m_sound) m_sound->Play(wav::kButtonClick.id, false, false);
        if (event.controlId == kExit) return kQuit;
        // EXIT has returned already, so its entry in kLeadsTo is not used; the range check keeps
        // other ids out of the table.
        if (event.controlId >= 0 && event.controlId < kEntries)
            m_views->GoTo(kLeadsTo[event.controlId], 1);
    }
    return kConsumed;
}

void CMainMenuView::Leave() {
    // The menu as it was stays on the display, greyed, under whatever comes next.
    m_scene->DrawAllSprites();
    m_scene->m_renderer.GreyOutBackBuffer();
    m_scene->m_renderer.PresentAll();
    if (m_animations) m_animations->Clear();

    for (auto& button : m_buttons) {
        if (!button) continue;
        // The control list and the scene hold bare pointers into the button, so both must let go
        // before it is destroyed.
        for (int i = 0; i < m_controlCount; ++i)
            if (m_controls[i] == button.get()) RemoveControl(i);
        m_scene->RemoveSprite(&button->m_sprite);
        button->Release();
        button.reset();
    }
    // Whatever a visit cut short still holds goes too.
    for (int i = 0; i < kStrips; ++i) RemoveStrip(i);
    RemoveShip();
    // These pointed into the strip pictures just freed; the name button that used them was
    // released above.
    m_namePictures[0] = m_namePictures[1] = nullptr;

    if (m_font) m_font->Unload();
    m_font.reset();
    if (m_nameText) m_nameText->Release();
    m_nameText.reset();
}
