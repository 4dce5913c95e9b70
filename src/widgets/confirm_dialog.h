// The yes/no question drawn straight into the back buffer, outside the scene and the control
// list: OK answers 1, CANCEL 0, decided by where the stylus is lifted.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"
#include "platform/platform.h"
#include "widgets/modal_dialog.h"

class CScene;
class CSoundService;

class CConfirmDialog : public CModalDialog {
  public:
    // Inclusive on all four sides, unlike platform::Rect.
    struct Box {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool Holds(int32_t x, int32_t y) const {
            return left <= x && x <= right && top <= y && y <= bottom;
        }
    };

    // Neither is owned; sound may be null (no click).
    CConfirmDialog(CScene* scene, CSoundService* sound);
    ~CConfirmDialog() override;

    // 1 for OK, 0 for CANCEL; 0 as well when the window is closed meanwhile.
    int32_t Run() override;
    // The dialog whose Run is under way, or null; for reading only (the desktop keyboard).
    static const CConfirmDialog* Running();

    CScene* m_scene;
    std::unique_ptr<CPicture> m_panel;
    std::unique_ptr<CPicture> m_yesPressed;
    std::unique_ptr<CPicture> m_noPressed;
    Box m_panelRect;
    Box m_yesRect;
    Box m_noRect;
    CSoundService* m_sound;

  private:
    void Present(const Box& box);
    void Click();
};
