// What the application reads from the backend: each message made into what the game is to see
// by the desktop's additions (the key table, the keyboard focus, M for mute, a game paused when
// the window loses the focus). The main loop and the confirmation dialog's modal loop both read
// through it.
#pragma once

#include "app/desktop_keys.h"
#include "app/keyboard_focus.h"
#include "platform/platform.h"

class CApplication;

class CDesktopInput {
  public:
    explicit CDesktopInput(CApplication& app) : m_app(app) {}
    CDesktopInput(const CDesktopInput&) = delete;
    CDesktopInput& operator=(const CDesktopInput&) = delete;
    ~CDesktopInput() = default;

    // The next message for a pass; false for the quit message.
    bool Next(platform::Message& msg);
    // For SetModalMessageSource.
    static bool NextModal(platform::Message& msg, void* self);

    bool Muted() const { return m_muted; }

  private:
    // The current screen, or -1 while a change waits for the next pass.
    int Screen() const;
    // The focus's targets and the mark, brought up to date before the program waits.
    void Refresh();
    // The mark the backend draws, as the focus has it.
    void SyncMark();
    bool Translate(platform::Message& msg);

    CApplication& m_app;
    CDesktopKeys m_keys;
    CKeyboardFocus m_focus;
    platform::Rect m_markShown{};  // what the backend was last asked to draw
    bool m_muted = false;
    bool m_pausing = false;    // a pause tapped for a lost focus, the panel still to slide in
    bool m_pauseLift = false;  // its lift is due
};
