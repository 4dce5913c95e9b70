#include "screens/main_menu_stand_in_view.h"

#include "graphics/scene.h"

void CMainMenuStandInView::Enter() {
    m_scene->m_renderer.BackBuffer()->Fill(0);
    m_scene->m_renderer.PresentAll();
}

int CMainMenuStandInView::Process(InputEvent& event) {
    return event.type == kEventStylusDown ? kQuit : kConsumed;
}
