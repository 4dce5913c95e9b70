/*
 * Holds the screens by number and changes between them with a delay: SwitchTo, GoTo and Back only
 * set m_next, and the following Process call does the Leave and Enter. A screen can therefore ask
 * for a change from inside its own Process without being torn down while it runs.
 */
#include "screens/view_manager.h"

#include "platform/platform.h"
#include "screens/view.h"

namespace {
bool Holds(CView* const* views, unsigned number) {
    return number < CViewManager::kSlots && views[number];
}
}  // namespace

void CViewManager::AddView(CView* view, unsigned number) {
    if (number >= kSlots) {
        platform::MessageBox("More views than are permited");
        return;
    }
    m_views[number] = view;
}

void CViewManager::Start(unsigned number) {
    if (!Holds(m_views, number)) {
        platform::MessageBox("This view is not added to View List");
        return;
    }
    m_current = m_next = static_cast<uint8_t>(number);
    m_views[number]->Enter();
}

int CViewManager::Process(InputEvent& event) {
    if (!m_views[m_current]) return kNotConsumed;  // nothing started yet
    // Asking for the screen already current does nothing here, neither Leave nor Enter.
    if (m_current != m_next) {
        m_views[m_current]->Leave();
        m_current = m_next;
        m_views[m_current]->Enter();
        // Replaces the input that came with this pass, so the new screen does not react to it.
        event.type = kEventScreenEntered;
    }
    const int result = m_views[m_current]->Process(event);
    if (result == kQuit) m_views[m_current]->Leave();
    return result;
}

void CViewManager::SwitchTo(unsigned number) {
    m_previous = m_current;
    if (!Holds(m_views, number)) {
        // m_next is untouched on refusal, so the current screen carries on.
        platform::MessageBox("Not such View in View List");
        return;
    }
    m_next = static_cast<uint8_t>(number);
}

void CViewManager::GoTo(unsigned number, int remember) {
    m_previous = m_current;
    if (!Holds(m_views, number)) {
        platform::MessageBox("Not such View in View List");
        return;
    }
    m_next = static_cast<uint8_t>(number);
    if (remember == 1) Push(m_current);
}

void CViewManager::Back() {
    m_previous = m_current;
    m_next = m_historyDepth == 0 ? m_current : Pop();  // nowhere to go back to: stay
}

void CViewManager::Push(uint8_t number) {
    m_history[m_historyDepth] = number;
    // At the limit the depth is put back to kMaxHistory, which keeps the next write inside the
    // range below kSlots.
    if (++m_historyDepth >= kSlots) m_historyDepth = kMaxHistory;
}

uint8_t CViewManager::Pop() {
    if (m_historyDepth == 0) return m_current;
    return m_history[--m_historyDepth];
}
