// SIGTERM, SIGINT and SIGHUP as a request to stop where SDL does not turn them into a quit (a
// headless run, SIGHUP in the window). The handler only notes the signal; the main loop asks,
// quits as it does at the end, and cleans up on its own thread.
#pragma once

#include <initializer_list>

namespace platform {

// A signal ignored at start (nohup, a background job) stays ignored. A second signal of the
// same kind takes its default action at once, in case the shutdown hangs.
void CatchStopSignals(std::initializer_list<int> signals);
int StopSignal();  // the signal caught, or 0
// Ends the process by the signal caught, so whoever sent it sees the usual status.
[[noreturn]] void EndByStopSignal();

}  // namespace platform
