#include "app/desktop_input.h"

#include <vector>

#include "app/application.h"
#include "game/game_controller.h"
#include "screens/help_view.h"
#include "screens/hi_score_view.h"
#include "screens/options_view.h"
#include "screens/screen_number.h"
#include "screens/view.h"
#include "screens/view_manager.h"
#include "widgets/button.h"
#include "widgets/check_box.h"
#include "widgets/confirm_dialog.h"
#include "widgets/slider.h"

using namespace platform;

namespace {

// The control Escape taps where a screen has a way back of its own; the name entry and the
// pause panel have theirs in the key table.
bool IsWayBack(int screen, uint16_t id) {
    return (screen == kScreenOptions && id == COptionsView::kCancelId) ||
           (screen == kScreenHiScore && id == CHiScoreView::kOkId) ||
           (screen == kScreenHelp && id == CHelpView::kOk);
}

bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What of a screen's control the keyboard's focus needs; false for one the player cannot use.
bool AsTarget(const CControl& c, int screen, FocusTarget& t) {
    if (c.m_visible != 1) return false;
    const int32_t x = c.m_sprite.m_x, y = c.m_sprite.m_y;
    int32_t w = 0, h = 0;
    if (const auto* b = dynamic_cast<const CButton*>(&c)) {
        if (b->m_state == CButton::kDisabled) return false;
        t.kind = FocusTarget::kButton;
        w = b->m_width;
        h = b->m_height;
    } else if (const auto* box = dynamic_cast<const CCheckBox*>(&c)) {
        t.kind = FocusTarget::kCheckBox;
        w = box->m_width;
        h = box->m_height;
    } else if (const auto* slider = dynamic_cast<const CSlider*>(&c)) {
        t.kind = FocusTarget::kSlider;
        w = slider->m_trackWidth;
        h = slider->m_trackHeight;
    } else {
        return false;
    }
    t.identity = &c;
    t.rect = {x, y, x + w, y + h};
    t.id = c.m_id;
    t.back = IsWayBack(screen, c.m_id);
    return w > 0 && h > 0;
}

}  // namespace

int CDesktopInput::Screen() const {
    const CViewManager& views = *m_app.m_viewManager;
    // While a screen change waits for the next pass, a key would tap the new screen at the old
    // one's place.
    return views.m_current == views.m_next ? views.m_current : -1;
}

void CDesktopInput::SyncMark() {
    Backend& backend = CurrentBackend();
    // The mouse took it away.
    if (m_markShown.right > m_markShown.left && !backend.FocusMarkShown()) {
        m_focus.HideMark();
        m_markShown = {};
    }
    const Rect want = m_focus.MarkRect();
    if (Same(want, m_markShown)) return;
    backend.ShowFocusMark(want);
    m_markShown = want;
}

void CDesktopInput::Refresh() {
    const int screen = Screen();
    std::vector<FocusTarget> targets;
    const CConfirmDialog* dialog = CConfirmDialog::Running();
    if (dialog) {
        // Its boxes' right and bottom lie one past the pictures, as the presenter counts.
        for (const auto& [box, cancel] :
             {std::pair{&dialog->m_noRect, true}, std::pair{&dialog->m_yesRect, false}}) {
            FocusTarget t;
            t.identity = box;
            t.rect = {box->left, box->top, box->right, box->bottom};
            t.id = cancel ? 0 : 1;
            t.back = cancel;
            targets.push_back(t);
        }
    } else if (screen >= 0 && screen != kScreenGame) {
        if (const CView* view = m_app.m_viewManager->CurrentView()) {
            const CControl* controls[CView::kMaxControls + 8] = {};
            const int n = view->FocusableControls(controls, static_cast<int>(std::size(controls)));
            for (int i = 0; i < n; ++i) {
                FocusTarget t;
                if (controls[i] && AsTarget(*controls[i], screen, t)) targets.push_back(t);
            }
        }
    }
    const bool settled = !targets.empty();
    m_focus.SetTargets(screen, std::move(targets), dialog != nullptr);
    SyncMark();

    // The pause tapped for a lost focus has its passes until the panel is in.
    if (m_pausing && ((screen == kScreenPause && settled) ||
                      (screen >= 0 && screen != kScreenGame && screen != kScreenPause))) {
        CurrentBackend().KeepTimerWhileInactive(false);
        m_pausing = false;
    }
}

bool CDesktopInput::Next(Message& msg) {
    for (;;) {
        if (m_pauseLift) {
            m_pauseLift = false;
            msg = {kMsgDesktopKeyUp, kDesktopEscape, 0};
            if (m_keys.Translate(msg, Screen(), m_app.m_penDown)) return true;
        }
        if (m_focus.TakeLift(msg) || m_keys.TakeLift(msg)) return true;
        Refresh();
        if (!CurrentBackend().GetMessage(msg)) return false;
        if (Translate(msg)) return true;
    }
}

bool CDesktopInput::NextModal(Message& msg, void* self) {
    return static_cast<CDesktopInput*>(self)->Next(msg);
}

bool CDesktopInput::Translate(Message& msg) {
    SyncMark();
    Backend& backend = CurrentBackend();
    const int screen = Screen();
    const bool penDown = m_app.m_penDown != 0;
    if (msg.message == kMsgInactive) {
        // A running game pauses as a tap on its pause corner would; the panel gets its passes
        // to slide in although the window is inactive.
        if (screen != kScreenGame || !m_app.m_game->GameRunning() || penDown) return false;
        msg = {kMsgDesktopKeyDown, kDesktopEscape, 0};
        if (!m_keys.Translate(msg, screen, penDown)) return false;
        m_pauseLift = true;
        m_pausing = true;
        backend.KeepTimerWhileInactive(true);
        return true;
    }
    // M types on the name entry; everywhere else it mutes.
    if (msg.message == kMsgDesktopKeyDown && msg.wParam == kDesktopMute &&
        screen != kScreenNameEntry) {
        m_muted = !m_muted;
        backend.SetMuted(m_muted);
        return false;
    }
    if (!m_focus.Translate(msg, penDown, screen == kScreenNameEntry)) return false;
    const Message before = msg;
    if (!m_keys.Translate(msg, screen, penDown)) return false;
    // Typing on the name entry is a tap, and takes the mark away as the stylus does.
    if (msg.message == kMsgStylusDown &&
        (before.message == kMsgTyped ||
         (before.message == kMsgDesktopKeyDown && before.wParam == kDesktopBackspace)))
        m_focus.HideMark();
    return true;
}
