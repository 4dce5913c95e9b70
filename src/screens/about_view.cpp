#include "screens/about_view.h"

#include "assets/assets.h"
#include "graphics/animation_list.h"
#include "graphics/picture_holder.h"
#include "graphics/scene.h"
#include "graphics/sprite.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"

void CAboutView::PlayPageSound() {
    if (m_sound) m_sound->Play(wav::kGameOver.id, false, false);
}

void CAboutView::Enter() {
    m_animations->Clear();
    // Brings the display up to date with the back buffer, so the border round the panel shows
    // the screen it came from.
    if (m_settings && m_settings->m_menuAnimation) {
        m_scene->DrawAllSprites();
        m_scene->m_renderer.PresentAll();
    }
    {
        CPictureHolder panel(pic::kAboutPanel);
        CSprite sprite(&panel, kPanelX, kPanelY, false, false, false, 0);
        m_scene->DrawSprite(&sprite);
        panel.Release();
    }
    PlayPageSound();
    m_scene->RedrawChanged();
}

int CAboutView::Process(InputEvent& event) {
    if (event.type != kEventStylusDown) return kNotConsumed;
    PlayPageSound();
    m_views->Back();
    return kConsumed;
}
