/*
 * Copies a centred button picture straight into the back buffer once on entry, without any scene
 * sprite, then asks for the game screen on a stylus-down.
 */
#include "screens/main_menu_stand_in_view.h"

#include "assets/assets.h"
#include "graphics/picture.h"
#include "graphics/scene.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"

void CMainMenuStandInView::Enter() {
    CDisplaySurface& screen = *m_scene->m_renderer.BackBuffer();
    screen.Fill(0);
    CPicture button;
    button.Load(pic::kMenuNewGame.id, pic::kMenuNewGame.width, pic::kMenuNewGame.height);
    BlitOpaque(*button.m_surface, screen, (CRenderer::kScreenWidth - button.m_width) / 2,
               (CRenderer::kScreenHeight - button.m_height) / 2, button.Whole());
    // The pixels are already in the back buffer, so the picture can go before presenting.
    button.Release();
    m_scene->m_renderer.PresentAll();
}

int CMainMenuStandInView::Process(InputEvent& event) {
    if (event.type == kEventStylusDown) m_views->GoTo(kScreenGame, 1);
    return kConsumed;
}
