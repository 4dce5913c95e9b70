// The keys a desktop player reaches for where the handheld wanted a tap: on some screens a key
// stands for a tap at a fixed point, and the key table turns the key's press and release into
// the stylus going down and up there. The game then sees a tap, by the same road as the
// stylus's, so its rules hold. docs/controls.md lists the table.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct DesktopKeyBinding {
    uint8_t screen;    // ScreenNumber
    uint32_t message;  // kMsgKeyDown (a device key), kMsgDesktopKeyDown or kMsgTyped
    uint32_t key;      // KeyCode, DesktopKey or the typed character
    int16_t x, y;      // the tap, display coordinates
};

class CDesktopKeys {
  public:
    // Rewrites one message into what the game is to see: itself, or the stylus going down or up
    // for a bound key. False when the game is to see nothing of it (a desktop key with no
    // binding on this screen, or a bound key while the stylus is already held): no pass is run
    // for it.
    bool Translate(platform::Message& msg, int screen, bool penDown);
    // A typed character has no release: Translate makes it the stylus going down, and this gives
    // the lift that goes with it, to be handled before any further message. False when none is
    // due.
    bool TakeLift(platform::Message& msg);

  private:
    // The key whose press went down as the stylus, or 0; its release lifts the stylus wherever
    // the game is by then, as a finger lifted after the screen changed would.
    uint32_t m_heldMessage = 0;
    uint32_t m_heldKey = 0;
    uint32_t m_heldPoint = 0;
    bool m_liftDue = false;
    uint32_t m_liftPoint = 0;
};
