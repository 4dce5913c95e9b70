// The desktop keyboard on screens with buttons: a focus that Tab, Shift+Tab and the arrows move
// over the screen's controls in the order the player sees them, Enter or Space (the Action key)
// pressing the focused control with the stylus at its middle, Left and Right stepping a focused
// slider, Escape tapping the screen's way back. Everything reaches the game as the stylus, by
// the road a tap takes; the focus itself is drawn by the backend (ShowFocusMark).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

struct FocusTarget {
    enum Kind : uint8_t { kButton, kCheckBox, kSlider };
    const void* identity = nullptr;  // the same control from pass to pass
    platform::Rect rect;             // display, right and bottom exclusive
    Kind kind = kButton;
    uint16_t id = 0;    // the control's id
    bool back = false;  // Escape taps it: the screen's way back
};

// The targets' indexes in reading order as the landscape view shows them: rows from the top
// (a control whose middle lies within half a height of a row's first joins it), each from the
// left.
std::vector<int> ReadingOrder(std::span<const FocusTarget> targets);
// The target nearest to targets[from] the way the view key points (kDesktopViewLeft ...), or -1
// when none lies that way.
int NearestToward(std::span<const FocusTarget> targets, int from, uint32_t viewKey);

class CKeyboardFocus {
  public:
    // The controls the player can reach now, each time before a message is read. A new layer
    // (another screen, or a dialog over it) starts without a focus; a screen comes back to the
    // focus it had when a dialog over it closes.
    void SetTargets(int layer, std::vector<FocusTarget> targets, bool dialog);
    // The backend took the mark away (the mouse was used): the next key shows it again.
    void HideMark() { m_shown = false; }
    // The display rectangle the mark is to be drawn round; empty when none is to show.
    platform::Rect MarkRect() const;

    // Rewrites one message as CDesktopKeys does: itself, or the stylus going down or up. False
    // when no pass is to run for it (a focus move).
    bool Translate(platform::Message& msg, bool penDown, bool actionTypes);
    // The lift after a slider step, due before any further message.
    bool TakeLift(platform::Message& msg);

  private:
    int Focused() const;
    void Reveal();
    void Move(uint32_t key);
    // Down at point, up again when key (of its kind) is let go.
    void Hold(platform::Message& msg, uint32_t message, uint32_t key, uint32_t point);

    int m_layer = -1;
    bool m_dialog = false;
    std::vector<FocusTarget> m_targets;
    const void* m_focus = nullptr;        // identity of the focused target
    platform::Rect m_focusRect{};         // where it was, to find its stand-in
    const void* m_screenFocus = nullptr;  // the screen's, while a dialog is over it
    bool m_shown = false;

    uint32_t m_heldMessage = 0;  // the key whose release lifts the stylus, or 0
    uint32_t m_heldKey = 0;
    uint32_t m_heldPoint = 0;
    uint32_t m_swallowedKey = 0;  // an Action key-up that is not the game's (it revealed)
    bool m_liftDue = false;
    uint32_t m_liftPoint = 0;
};
