#include "app/desktop_keys.h"

#include "assets/assets.h"
#include "game/game_clock.h"
#include "screens/pause_view.h"
#include "screens/screen_number.h"

using namespace platform;

namespace {

// The middle of the pause button in a game's corner.
constexpr int16_t kPauseX = CGameClock::kPauseX + pic::kPauseButton.width / 2;
constexpr int16_t kPauseY = CGameClock::kPauseY + pic::kPauseButton.height / 2;
// The middle of the pause panel's Resume button.
constexpr int16_t kResumeX = CPauseView::kResumeLeft + pic::kPauseResume.width / 2;
constexpr int16_t kResumeY = CPauseView::kButtonTop + pic::kPauseResume.height / 2;

constexpr DesktopKeyBinding kBindings[] = {
    // Enter and Space are the device's Action key everywhere else.
    {kScreenTitle, kMsgKeyDown, kKeyAction, kDisplayWidth / 2, kDisplayHeight / 2},
    {kScreenGame, kMsgDesktopKeyDown, kDesktopEscape, kPauseX, kPauseY},
    {kScreenGame, kMsgDesktopKeyDown, kDesktopPause, kPauseX, kPauseY},
    {kScreenPause, kMsgDesktopKeyDown, kDesktopEscape, kResumeX, kResumeY},
    {kScreenPause, kMsgDesktopKeyDown, kDesktopPause, kResumeX, kResumeY},
};

const DesktopKeyBinding* Find(int screen, uint32_t message, uint32_t key) {
    for (const DesktopKeyBinding& b : kBindings)
        if (b.screen == screen && b.message == message && b.key == key) return &b;
    return nullptr;
}

bool IsDesktopKey(uint32_t message) {
    return message == kMsgDesktopKeyDown || message == kMsgDesktopKeyUp;
}

}  // namespace

bool CDesktopKeys::Translate(Message& msg, int screen, bool penDown) {
    const bool down = msg.message == kMsgKeyDown || msg.message == kMsgDesktopKeyDown;
    const bool up = msg.message == kMsgKeyUp || msg.message == kMsgDesktopKeyUp;
    if (m_heldKey) {
        if (up && msg.wParam == m_heldKey &&
            IsDesktopKey(msg.message) == IsDesktopKey(m_heldMessage)) {
            m_heldKey = 0;
            msg = {kMsgStylusUp, 0, m_heldPoint};
            return true;
        }
        // One stylus: the mouse or a finger takes it over from the key (whose release then
        // lifts nothing); another bound key does nothing while one holds it.
        if (msg.message == kMsgStylusDown || msg.message == kMsgStylusMove ||
            msg.message == kMsgStylusUp)
            m_heldKey = 0;
        else if (down && Find(screen, msg.message, msg.wParam))
            return false;
    } else if (down && !penDown) {
        if (const DesktopKeyBinding* b = Find(screen, msg.message, msg.wParam)) {
            m_heldMessage = msg.message;
            m_heldKey = msg.wParam;
            m_heldPoint = MakePoint(b->x, b->y);
            msg = {kMsgStylusDown, 0, m_heldPoint};
            return true;
        }
    }
    return !IsDesktopKey(msg.message);
}
