/*
 * Keeps a screen's controls in two places: the view's list decides who is offered input, the scene
 * draws their sprites. Both hold plain pointers, so a control must be removed before it is
 * destroyed.
 */
#include "screens/view.h"

#include "graphics/scene.h"
#include "widgets/control.h"

void CView::AddControl(CControl* control) {
    if (m_controlCount >= kMaxControls) return;  // the list is full; never write past it
    m_controls[m_controlCount++] = control;
}

void CView::ShowControl(CControl* control, uint8_t layer) {
    if (control->m_visible != 1) return;
    m_scene->AddSprite(&control->m_sprite, layer);
    m_scene->MarkChanged(&control->m_sprite);
}

void CView::RemoveControl(int index) {
    if (index < 0 || index >= m_controlCount) return;
    m_scene->RemoveSprite(&m_controls[index]->m_sprite);
    // The last control fills the gap, which changes who is asked first: removing index 1 from A,
    // B, C, D leaves A, D, C.
    m_controls[index] = m_controls[m_controlCount - 1];
    m_controls[--m_controlCount] = nullptr;
}

void CView::ClearControls() {
    m_scene->m_sprites.Clear();
    m_controlCount = 0;
}

uint8_t CView::OfferToControls(InputEvent& event) {
    // All controls share this copy, but the caller's event changes only if one of them takes it.
    InputEvent copy = event;
    for (int i = 0; i < m_controlCount; ++i) {
        CControl* control = m_controls[i];
        const uint8_t result = control->HandleInput(copy);
        if (!result) continue;
        m_scene->DrawSpriteAndPresent(&control->m_sprite);
        event = copy;
        return result;
    }
    return 0;
}

int CView::FocusableControls(const CControl** out, int max) const {
    int n = 0;
    for (int i = 0; i < m_controlCount && n < max; ++i) out[n++] = m_controls[i];
    return n;
}
