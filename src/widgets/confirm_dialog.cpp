/*
 * Asks a yes/no question in a nested event loop, drawing its pictures directly and presenting just
 * the changed boxes. The constructor loads the panel and the two pressed-button pictures, and the
 * destructor releases them. Run draws the panel, shows a pressed picture on stylus-down, and on
 * stylus-up redraws the panel and answers if the lift is on a button.
 */
#include "widgets/confirm_dialog.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "input/input_event.h"
#include "sound/sound_service.h"

namespace {

// Set and restored by Run alone; null while no dialog runs.
const CConfirmDialog* g_running = nullptr;

void Load(std::unique_ptr<CPicture>& picture, const assets::Picture& which) {
    picture = std::make_unique<CPicture>();
    picture->Load(which.id, which.width, which.height);
}

void Release(std::unique_ptr<CPicture>& picture) {
    if (picture) picture->Release();
    picture.reset();
}

}  // namespace

// The button boxes are where the pressed pictures go over the panel. As Holds includes the far
// side, a picture w wide at 142 takes x from 142 to 142 + w, one column more than it draws.
CConfirmDialog::CConfirmDialog(CScene* scene, CSoundService* sound)
    : m_scene(scene),
      m_panelRect{55, 26, 55 + pic::kConfirmPanel.width, 26 + pic::kConfirmPanel.height},
      m_yesRect{142, 162, 142 + pic::kConfirmOkPressed.width, 162 + pic::kConfirmOkPressed.height},
      m_noRect{142, 41, 142 + pic::kConfirmCancelPressed.width,
               41 + pic::kConfirmCancelPressed.height},
      m_sound(sound) {
    Load(m_panel, pic::kConfirmPanel);
    Load(m_yesPressed, pic::kConfirmOkPressed);
    Load(m_noPressed, pic::kConfirmCancelPressed);
}

CConfirmDialog::~CConfirmDialog() {
    Release(m_panel);
    Release(m_yesPressed);
    Release(m_noPressed);
}

void CConfirmDialog::Present(const Box& box) {
    // The boxes' right and bottom sides lie one past the pictures, as the presenter counts.
    const platform::Rect rect{box.left, box.top, box.right, box.bottom};
    m_scene->Presenter()->PresentRects(&rect, 1);
}

void CConfirmDialog::Click() {
    if (m_sound) m_sound->Play(wav::kButtonClick.id, false, false);
}

const CConfirmDialog* CConfirmDialog::Running() {
    return g_running;
}

int32_t CConfirmDialog::Run() {
    // Restores the previous dialog on each way out of Run, so one opened from within another hands
    // the pointer back.
    struct Running {
        const CConfirmDialog* outer;
        explicit Running(const CConfirmDialog* self) : outer(g_running) { g_running = self; }
        ~Running() { g_running = outer; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(this);
    const auto panelX = static_cast<uint16_t>(m_panelRect.left);
    const auto panelY = static_cast<uint16_t>(m_panelRect.top);
    m_panel->DrawKeyedAt(panelX, panelY, 1, 1);
    Present(m_panelRect);
    // Closing the window is the one answer besides the two buttons; it must not clear anything.
    while (!QuitRequested()) {
        const InputEvent e = NextModalEvent();
        if (e.type == kEventStylusDown) {
            // A press beside both buttons draws nothing and makes no click; the loop goes on.
            for (const auto& [box, pressed] :
                 {std::pair{&m_yesRect, m_yesPressed.get()}, {&m_noRect, m_noPressed.get()}}) {
                if (!box->Holds(e.x, e.y)) continue;
                Click();
                pressed->Draw(static_cast<uint16_t>(box->left), static_cast<uint16_t>(box->top));
                Present(*box);
                break;
            }
        } else if (e.type == kEventStylusUp) {
            // Keyed, as at first: drawn opaque, the panel's transparent margin would frame it
            // in its key colour over the screen.
            m_panel->DrawKeyedAt(panelX, panelY, 1, 1);
            // Only the lift counts: pressing OK and lifting on CANCEL answers 0. The panel drawn
            // above has already covered the pressed picture in the back buffer.
            if (m_yesRect.Holds(e.x, e.y)) {
                Present(m_yesRect);
                return 1;
            }
            if (m_noRect.Holds(e.x, e.y)) {
                Present(m_noRect);
                return 0;
            }
            // Lifted on neither button, so the whole panel is shown again, as either button may
            // still look pressed.
            Present(m_panelRect);
        }
    }
    return 0;
}
