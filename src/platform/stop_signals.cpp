/*
 * Turns a caught signal into a number the program can poll: the handler only stores it, StopSignal
 * reads it, and EndByStopSignal raises it again under its default action.
 */
#include "platform/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

volatile sig_atomic_t g_stopSignal = 0;

void NoteSignal(int signal) {
    g_stopSignal = signal;
}

}  // namespace

void CatchStopSignals(std::initializer_list<int> signals) {
    for (const int signal : signals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignal() {
    return g_stopSignal;
}

void EndByStopSignal() {
    const int signal = g_stopSignal;
    if (signal != 0) {
        ::signal(signal, SIG_DFL);
        sigset_t unblock;
        sigemptyset(&unblock);
        sigaddset(&unblock, signal);
        // A blocked signal would stay pending and raise would return, so it is unblocked first.
        sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
        raise(signal);
    }
    // Fallback when raise returns: SIGTERM, 15, gives status 143.
    std::_Exit(128 + signal);
}

}  // namespace platform
