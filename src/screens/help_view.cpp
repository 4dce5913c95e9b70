/*
 * Shows one page picture over a background and swaps that picture in place as the reader turns
 * pages. Enter paints the background, then puts the buttons and the page sprite into the scene;
 * Process answers the buttons and TurnPage gives the sprite its next picture. m_page is both the
 * position in the guide and the picture's id, so the page pictures need consecutive ids from
 * kFirstPage to kLastPage.
 */
#include "screens/help_view.h"

#include "graphics/scene.h"
#include "platform/platform.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"

namespace {

// Points at the member that will own the button, so one loop in Enter can fill them all.
struct ButtonPlace {
    std::unique_ptr<CButton>* button;
    uint16_t id;
    int32_t x, y;
    assets::Picture idle, pressed;
};

}  // namespace

CHelpView::~CHelpView() {
    ReleasePage();
}

void CHelpView::Enter() {
    {
        CPictureHolder background(pic::kHelpBackground);
        CSprite sprite(&background, 0, 0, false, false, false, 0);
        m_scene->DrawSprite(&sprite);
        // The picture can go at once, as its pixels are already in the back buffer.
        background.Release();
    }

    const ButtonPlace places[] = {
        {&m_okButton, kOk, 204, 10, pic::kHelpOk, pic::kHelpOkPressed},
        {&m_creditsButton, kCredits, 204, 62, pic::kHelpCredits, pic::kHelpCreditsPressed},
        {&m_nextButton, kNextPage, 155, 17, pic::kHelpNext, pic::kHelpNextPressed},
        {&m_previousButton, kPreviousPage, 17, 17, pic::kHelpPrevious, pic::kHelpPreviousPressed},
        {&m_aboutButton, kAbout, 204, 188, pic::kHelpAbout, pic::kHelpAboutPressed},
    };
    for (const ButtonPlace& p : places) {
        std::unique_ptr<CButton>& button = *p.button;
        button = std::make_unique<CButton>();
        button->Init({.id = p.id,
                      .x = p.x,
                      .y = p.y,
                      .width = p.idle.width,
                      .height = p.idle.height,
                      .firstPicture = p.idle.id,
                      .lastPicture = p.pressed.id});
        AddControl(button.get());
        ShowControl(button.get(), kControlLayer);
    }

    m_page = kFirstPage;
    m_pagePicture = new CPictureHolder(static_cast<uint32_t>(m_page), pic::kHelpPage0.width,
                                       pic::kHelpPage0.height);
    m_pageSprite = std::make_unique<CSprite>(m_pagePicture, kPageX, kPageY, false, false, false, 0);
    m_scene->AddSprite(m_pageSprite.get(), kPageLayer);
}

// Does nothing when the page is already gone, so the destructor may follow Leave. The sprite
// leaves the scene before it is freed, because the scene was given a plain pointer to it.
void CHelpView::ReleasePage() {
    if (!m_pageSprite) return;
    if (m_scene) m_scene->RemoveSprite(m_pageSprite.get());
    m_pageSprite->ReleaseHolder();
    m_pagePicture = nullptr;
    m_pageSprite->Release();
    m_pageSprite.reset();
}

void CHelpView::Leave() {
    ReleasePage();
    // Comes before the buttons are freed, since the control list holds plain pointers to them.
    ClearControls();
    for (auto* button :
         {&m_okButton, &m_creditsButton, &m_previousButton, &m_nextButton, &m_aboutButton}) {
        if (*button) (*button)->Release();
        button->reset();
    }
}

void CHelpView::PlayEffect(uint32_t waveId) {
    if (m_sound) m_sound->Play(waveId, false, false);
}

int CHelpView::Process(InputEvent& event) {
    if (event.type == kEventScreenEntered) m_scene->RedrawAll();
    // The controls get the event first, so the type tested after the call is the one they left in
    // it.
    if (OfferToControls(event) != 1 || event.type != kEventButtonActivated) return kConsumed;
    PlayEffect(wav::kButtonClick.id);
    switch (event.controlId) {
        case kOk:
            m_views->Back();
            break;
        case kCredits:
            m_views->GoTo(kScreenCredits, 1);
            break;
        case kAbout:
            m_views->GoTo(kScreenAbout, 1);
            break;
        case kNextPage:
            // On the last page the button still clicks, but m_page stays within the page ids.
            if (m_page != kLastPage) TurnPage(+1);
            break;
        case kPreviousPage:
            if (m_page != kFirstPage) TurnPage(-1);
            break;
    }
    return kConsumed;
}

// The caller must have checked that m_page + step is still a page. The call returns only after the
// mixed picture has been shown for kMixMs.
void CHelpView::TurnPage(int32_t step) {
    PlayEffect(wav::kGameOver.id);
    m_page += step;
    // From here until SetPicture the sprite has no picture of its own, so nothing may draw it in
    // between.
    m_pageSprite->ReleaseHolder();
    m_pagePicture = new CPictureHolder(static_cast<uint32_t>(m_page), pic::kHelpPage0.width,
                                       pic::kHelpPage0.height);
    m_pageSprite->SetPicture(m_pagePicture, kPageX, kPageY, false, false, true, 0xFFFF);
    // Without a save-under the old page is still in the back buffer under the sprite, so the
    // blend shows the two pages half and half.
    m_scene->RedrawAll();
    const uint32_t start = platform::TickCount();
    while (platform::TickCount() - start < kMixMs) platform::Sleep(1);
    // With the blend off, the second redraw covers what was left of the old page.
    m_pageSprite->m_blend = 0;
    m_scene->RedrawAll();
}
