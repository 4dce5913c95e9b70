// The numbered screens, the current one, and changes requested in one pass and carried out at
// the start of the next.
#pragma once

#include <cstdint>

#include "input/input_event.h"

class CView;

class CViewManager {
  public:
    static constexpr int kSlots = 20;
    static constexpr int kMaxHistory = 19;

    CViewManager() = default;
    CViewManager(const CViewManager&) = delete;
    CViewManager& operator=(const CViewManager&) = delete;
    // The screens belong to the game controller.
    virtual ~CViewManager() = default;

    void AddView(CView* view, unsigned number);
    void Start(unsigned number);
    int Process(InputEvent& event);
    void SwitchTo(unsigned number);
    void GoTo(unsigned number, int remember);
    // With nothing to go back to the current screen stays.
    void Back();
    void Push(uint8_t number);
    uint8_t Pop();

    CView* CurrentView() const { return m_views[m_current]; }

    uint8_t m_current = 0;
    uint8_t m_next = 0;
    uint8_t m_previous = 0;
    CView* m_views[kSlots] = {};
    uint8_t m_history[kSlots] = {};
    uint8_t m_historyDepth = 0;
};
