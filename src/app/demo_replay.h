// --replay FILE: a demo played back, headless as fast as the machine goes (the window's replay is
// main's, which owns the real backend).
#pragma once

#include <string>

#include "app/command_line.h"
#include "platform/demo_reader.h"
#include "platform/replay_backend.h"

// The header a recording that starts now carries: this program, the installed pack, and every
// row of the store. False with one line.
bool CurrentDemoHeader(platform::DemoHeader& header, std::string& error);

// Reads the demo, checks it was made by this program with this pack, and puts its start state
// into the store of the data folder (a fresh one). False with one line naming the file's line.
bool LoadDemo(const std::string& path, platform::DemoReader& demo, std::string& error);

// After the run under replay: the fault or the early end reported in one line; answers the exit
// status (the program's own, or 1 when the replay was not exact).
int ReplayStatus(const std::string& path, platform::ReplayBackend& replay,
                 const platform::DemoReader& demo, int status);

// Runs the demo headless; the pack is installed, the data folder a fresh one. Answers the exit
// code.
int RunHeadlessReplay(const CommandLine& options);
