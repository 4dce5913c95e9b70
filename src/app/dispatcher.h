// One pass of the program for one input event: the current screen, then the game, then the
// animation tick, each stage only when the one before left the event unconsumed.
#pragma once

#include "input/input_event.h"

class CApplication;

class CDispatcher {
  public:
    // Reads the application's objects at each pass; several are created after the dispatcher.
    explicit CDispatcher(CApplication& app) : m_app(app) {}
    CDispatcher(const CDispatcher&) = delete;
    CDispatcher& operator=(const CDispatcher&) = delete;
    virtual ~CDispatcher() = default;

    // False ends the loop.
    bool Dispatch(InputEvent& event);

  private:
    CApplication& m_app;
};
