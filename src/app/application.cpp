/*
 * Starts the program, runs its message loop and takes it down again. Main calls Init, which makes
 * the window, the subsystems and the timer, then Run, which turns each platform message into an
 * event for the dispatcher until something asks to stop. The subsystems are owned here and hold
 * plain pointers or references to one another, so the order in which they are made and released
 * matters.
 */
#include "app/application.h"

#include <cstdio>
#include <string>

#include "app/desktop_input.h"
#include "app/dispatcher.h"
#include "game/game_controller.h"
#include "graphics/animation_list.h"
#include "platform/platform.h"
#include "platform/statdump.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"

CApplication::CApplication() = default;

// Does the real work when Init failed part way; after a full run Main has already shut down and
// the pointers are empty.
CApplication::~CApplication() {
    Shutdown();
}

int CApplication::Main() {
    platform::SetCursor(platform::Cursor::Wait);
    if (!Init()) {
        // Init returns false in two cases, and only a real failure sets the message, so a null one
        // means a normal exit with status 0.
        if (!m_startFailure) return 0;  // another copy came forward instead
        const std::string detail = platform::CurrentBackend().FailureDetail();
        std::fprintf(stderr, "starbreak: %s%s%s\n", m_startFailure, detail.empty() ? "" : ": ",
                     detail.c_str());
        return 1;
    }
    Run();
    CaptureStats();  // while everything the providers read still exists
    Shutdown();
    return 0;
}

bool CApplication::Init() {
    m_startFailure = nullptr;
    platform::Backend& backend = platform::CurrentBackend();
    if (backend.ActivateRunningInstance()) return false;
    if (!backend.CreateMainWindow()) {
        m_startFailure = "cannot create the window";
        return false;
    }
    backend.ShowFullScreen();
    CaptureButtons();
    CreateSubsystems();
    // If this fails the subsystems already exist; Main returns without Shutdown and the destructor
    // releases them.
    if (!backend.StartTimer(kTimerId, kTimerPeriodMs)) {
        m_startFailure = "cannot start the timer";
        return false;
    }
    return true;
}

void CApplication::CaptureButtons() {
    platform::CurrentBackend().CaptureButtons();
}

// The game controller takes references to the view manager and the animation list, and the
// settings take the sound service, so those come first. Setup runs last, once the game has its
// sound and settings pointers.
void CApplication::CreateSubsystems() {
    m_animations = std::make_unique<CAnimationList>();
    m_viewManager = std::make_unique<CViewManager>();
    m_dispatcher = std::make_unique<CDispatcher>(*this);
    m_sound = std::make_unique<CSoundService>();
    m_game = std::make_unique<CGameController>(*m_viewManager, *m_animations);
    m_settings = std::make_unique<CSettings>(m_sound.get());
    m_game->m_sound = m_sound.get();
    m_game->m_settings = m_settings.get();
    SetStatProvider("screen", [this](StatLines& lines) {
        if (m_viewManager) lines.Add("screen", m_viewManager->m_current);
    });
    m_game->Setup();
}

void CApplication::Run() {
    m_heldInput = 0;
    m_penDown = 0;
    m_stylusX = m_stylusY = 0;
    SetModalInputState(this);
    ClearQuitRequest();
    // The desktop's keys, also for what a dialog's own loop reads.
    CDesktopInput input(*this);
    SetModalMessageSource(&CDesktopInput::NextModal, &input);
    platform::Message msg;
    // Three ways out: no further message, a dispatcher that returns false, or a quit request noted
    // during the pass.
    for (;;) {
        if (!input.Next(msg)) break;
        BuildEvent(msg, *this, m_event);
        if (!m_dispatcher->Dispatch(m_event)) break;
        // A quit read by a modal loop inside the pass still ends the program.
        if (QuitRequested()) break;
    }
    // The source points at the local input object, so it has to be cleared before this function
    // returns.
    SetModalMessageSource(nullptr, nullptr);
    SetModalInputState(nullptr);
}

void CApplication::Shutdown() {
    // The provider captures this object, so it is removed before anything it reads goes away.
    SetStatProvider("screen", nullptr);
    m_viewManager.reset();
    if (m_animations) {
        m_animations->Clear();
        m_animations.reset();
    }
    m_dispatcher.reset();
    // The game holds plain pointers to the sound service and the settings, so it is torn down
    // before either is released.
    if (m_game) {
        m_game->Teardown();
        m_game.reset();
    }
    if (m_sound) {
        m_sound->Mixer().Shutdown();
        m_sound.reset();
    }
    // Saves the settings and the high-score table.
    m_settings.reset();
}
