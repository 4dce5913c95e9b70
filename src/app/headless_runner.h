// The headless runner: the whole program under the virtual clock, driven by a script of timed
// actions (format in docs/headless-scripts.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/headless/headless_backend.h"

struct ScriptAction {
    enum Kind { Wait, Tap, Down, Move, Up, Key, Type, Press, Focus, Screenshot, Quit };
    Kind kind = Wait;
    int a = 0, b = 0;      // wait: milliseconds; points: view x, y; key: device key code
    bool pressed = false;  // key: down or up; focus: in or out
    std::string name;      // screenshot
    std::vector<platform::Message> typed;  // type, press: what the keyboard sends, in order
    int line = 0;
};

// False with "line N: ..." on the first bad line (or a line saying the text is over 1 MiB).
// Lines are at most 4096 bytes, the waits add up to at most one day, screenshot names are
// plain names of at most 251 characters.
bool ParseScript(std::string_view text, std::vector<ScriptAction>& actions, std::string& error);

// Reads a script file: a regular file (never waits on a FIFO) of at most 1 MiB.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
// False, with "PATH: not a regular file", when something other than a file sits at path.
bool IsWritablePath(const std::filesystem::path& path, std::string& error);

// Puts the actions on the backend's schedule from its current tick, ending with a quit.
// Screenshots that cannot be written are added to failures.
// saved, when set, is told the file name of each screenshot written.
void ScheduleScript(const std::vector<ScriptAction>& actions, platform::HeadlessBackend& backend,
                    const std::filesystem::path& screenshots, std::vector<std::string>& failures,
                    const std::function<void(const std::string& name)>& saved = nullptr);

// Makes the folder screenshots go to; false, after printing why, when it cannot be made.
bool MakeScreenshotFolder(const std::filesystem::path& dir);

// The end of a headless run: tells the screenshots that failed and writes the audio recording
// when asked; answers the exit code.
int FinishHeadlessRun(int status, const std::vector<std::string>& failures,
                      platform::HeadlessBackend& backend, const std::string& audioOut);

// Where the virtual clock of a scripted run starts.
constexpr uint32_t kScriptStartTick = 100000;

// Runs the program headless; the pack is already installed. Answers the exit code.
int RunHeadless(const CommandLine& options);
