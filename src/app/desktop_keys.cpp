#include "app/desktop_keys.h"

#include <array>

#include "assets/assets.h"
#include "game/game_clock.h"
#include "screens/name_entry_view.h"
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

// The middle of the name entry's on-screen key with that id.
constexpr DesktopKeyBinding NameKey(uint32_t message, uint32_t key, int id) {
    const CNameEntryView::KeyPlace p = CNameEntryView::PlaceOf(static_cast<uint16_t>(id));
    return {kScreenNameEntry, message, key, static_cast<int16_t>(p.x + p.width / 2),
            static_cast<int16_t>(p.y + p.height / 2)};
}

constexpr auto MakeBindings() {
    using Name = CNameEntryView;
    constexpr int16_t kMiddleX = kDisplayWidth / 2, kMiddleY = kDisplayHeight / 2;
    std::array<DesktopKeyBinding, 5 + 4 + 3 + 1 + 10 + 2 * 26> b = {{
        // Enter and Space are the device's Action key everywhere else.
        {kScreenTitle, kMsgKeyDown, kKeyAction, kMiddleX, kMiddleY},
        // The about panel and the credits go back on a tap anywhere.
        {kScreenAbout, kMsgKeyDown, kKeyAction, kMiddleX, kMiddleY},
        {kScreenAbout, kMsgDesktopKeyDown, kDesktopEscape, kMiddleX, kMiddleY},
        {kScreenCredits, kMsgKeyDown, kKeyAction, kMiddleX, kMiddleY},
        {kScreenCredits, kMsgDesktopKeyDown, kDesktopEscape, kMiddleX, kMiddleY},
        {kScreenGame, kMsgDesktopKeyDown, kDesktopEscape, kPauseX, kPauseY},
        {kScreenGame, kMsgDesktopKeyDown, kDesktopPause, kPauseX, kPauseY},
        {kScreenPause, kMsgDesktopKeyDown, kDesktopEscape, kResumeX, kResumeY},
        {kScreenPause, kMsgDesktopKeyDown, kDesktopPause, kResumeX, kResumeY},
        // The name entry types from the keyboard on its own keys; the device keys (Enter and
        // Space are its Action key) do nothing there.
        NameKey(kMsgDesktopKeyDown, kDesktopEnter, Name::kOkId),
        NameKey(kMsgDesktopKeyDown, kDesktopEscape, Name::kCancelId),
        NameKey(kMsgDesktopKeyDown, kDesktopBackspace, Name::kDeleteId),
        NameKey(kMsgTyped, ' ', Name::kSpaceId),
    }};
    size_t n = 13;
    for (int d = 0; d < 10; ++d) b[n++] = NameKey(kMsgTyped, '0' + d, Name::kFirstDigitId + d);
    // The keyboard has capitals only.
    for (int l = 0; l < 26; ++l) {
        b[n++] = NameKey(kMsgTyped, 'A' + l, Name::kFirstLetterId + l);
        b[n++] = NameKey(kMsgTyped, 'a' + l, Name::kFirstLetterId + l);
    }
    return b;
}

constexpr auto kBindings = MakeBindings();

const DesktopKeyBinding* Find(int screen, uint32_t message, uint32_t key) {
    for (const DesktopKeyBinding& b : kBindings)
        if (b.screen == screen && b.message == message && b.key == key) return &b;
    return nullptr;
}

bool IsDesktopKey(uint32_t message) {
    return message == kMsgDesktopKeyDown || message == kMsgDesktopKeyUp || message == kMsgTyped;
}

}  // namespace

bool CDesktopKeys::Translate(Message& msg, int screen, bool penDown) {
    if (msg.message == kMsgTyped) {
        // Down now, up at once after it; not while the stylus or a key holds the tap.
        const DesktopKeyBinding* b =
            m_heldKey || penDown ? nullptr : Find(screen, msg.message, msg.wParam);
        if (!b) return false;
        m_liftDue = true;
        m_liftPoint = MakePoint(b->x, b->y);
        msg = {kMsgStylusDown, 0, m_liftPoint};
        return true;
    }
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

bool CDesktopKeys::TakeLift(Message& msg) {
    if (!m_liftDue) return false;
    m_liftDue = false;
    msg = {kMsgStylusUp, 0, m_liftPoint};
    return true;
}
