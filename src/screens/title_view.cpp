/*
 * Repaints the title picture on a timer, with the prompt on every second repaint, until a stylus
 * press asks the view manager for the next screen.
 */
#include "screens/title_view.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "screens/view_manager.h"

namespace {
constexpr uint16_t kPromptX = 201, kPromptY = 217;

void ReleasePicture(std::unique_ptr<CPicture>& picture) {
    if (picture) picture->Release();
    picture.reset();
}
}  // namespace

void CTitleView::Enter() {
    m_title = std::make_unique<CPicture>();
    m_title->Load(pic::kTitleArt);
    m_prompt = std::make_unique<CPicture>();
    m_prompt->Load(pic::kTapPrompt);
    m_lastBlink = 0;
    m_promptShown = 0;
}

void CTitleView::Leave() {
    ReleasePicture(m_title);
    ReleasePicture(m_prompt);
}

int CTitleView::Process(InputEvent& event) {
    const uint32_t now = platform::TickCount();
    if (event.type == kEventStylusDown) {
        m_views->SwitchTo(kNextScreen);
    } else if (now - m_lastBlink > kBlinkMs) {
        m_lastBlink = now;
        // The title is redrawn each time because it is what erases the prompt. The first repaint
        // after Enter comes without the prompt, the second with it.
        m_title->Draw(0, 0);
        if (m_promptShown) m_prompt->Draw(kPromptX, kPromptY);
        m_promptShown = !m_promptShown;
        m_scene->m_renderer.PresentAll();
    }
    return kConsumed;
}
