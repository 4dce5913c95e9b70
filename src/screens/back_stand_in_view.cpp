/*
 * Blackens the back buffer once on entry and reports every event consumed, whether or not it goes
 * back.
 */
#include "screens/back_stand_in_view.h"

#include "graphics/scene.h"
#include "screens/view_manager.h"

void CBackStandInView::Enter() {
    m_scene->m_renderer.BackBuffer()->Fill(0);
    m_scene->m_renderer.PresentAll();
}

int CBackStandInView::Process(InputEvent& event) {
    if (event.type == kEventStylusDown) m_views->Back();
    return kConsumed;
}
