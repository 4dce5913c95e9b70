// Base of every screen: built in Enter, torn down in Leave, fed one input event per pass.
#pragma once

#include <cstdint>

#include "input/input_event.h"

class CControl;
class CScene;
class CViewManager;

class CView {
  public:
    static constexpr int kMaxControls = 40;
    static constexpr uint8_t kControlLayer = 200;

    CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;
    virtual ~CView() = default;

    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual int Process(InputEvent& event) = 0;

    void AddControl(CControl* control);
    void ShowControl(CControl* control, uint8_t layer);
    void RemoveControl(int index);
    // Empties the scene's whole sprite list, not only the controls'.
    void ClearControls();
    // First control (in list order) that takes the event wins; its sprite is drawn at once and
    // the possibly rewritten event is copied back.
    uint8_t OfferToControls(InputEvent& event);
    // The controls a desktop keyboard may reach, at most max of them: the list's, and those the
    // screen drives itself. For reading only; hidden and disabled ones are listed too.
    virtual int FocusableControls(const CControl** out, int max) const;

    CScene* m_scene = nullptr;  // not owned
    // The manager a screen asks for changes; not owned, set together with m_scene.
    CViewManager* m_views = nullptr;
    CControl* m_controls[kMaxControls] = {};
    uint8_t m_controlCount = 0;
};
