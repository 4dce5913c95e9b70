// The application object: start-up as the only running copy, the long-lived objects in their
// creation order, the message loop, and shutdown in its fixed order.
#pragma once

#include <memory>

#include "input/input_event.h"

class CAnimationList;
class CDispatcher;
class CGameController;
class CSettings;
class CSoundService;
class CViewManager;

class CApplication : public HeldInputState {
  public:
    static constexpr uint32_t kTimerId = 15000;
    static constexpr uint32_t kTimerPeriodMs = 10;

    CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;
    virtual ~CApplication();

    // The whole program: 0 after a normal run or after activating a running copy, 1 when
    // start-up fails (with one line on stderr).
    int Main();

    // False when the program may not run; see Main for the reason.
    bool Init();
    void CaptureButtons();
    void CreateSubsystems();
    void Run();
    void Shutdown();

    // Why Init refused; empty when another copy was activated.
    const char* m_startFailure = nullptr;

    std::unique_ptr<CAnimationList> m_animations;
    std::unique_ptr<CViewManager> m_viewManager;
    std::unique_ptr<CGameController> m_game;
    std::unique_ptr<CDispatcher> m_dispatcher;
    std::unique_ptr<CSoundService> m_sound;
    std::unique_ptr<CSettings> m_settings;

    // The loop's event record lives as long as the loop.
    InputEvent m_event;
};
