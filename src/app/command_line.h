// The program's options.
#pragma once

#include <string>
#include <string_view>

#include "platform/view_mapping.h"

struct CommandLine {
    int scale = 3;
    bool fullscreen = false;
    platform::ViewMode view = platform::ViewMode::Integer;
    // Given on the command line: these win over what the window remembers.
    bool scaleGiven = false, viewGiven = false;
    bool mute = false;
    bool help = false;
    bool version = false;
    std::string dataDir;
    std::string pack;
    // The headless runner.
    bool headless = false;
    std::string script;
    std::string screenshots;
    std::string statdump;
    std::string audioOut;
    // Demos (docs/demos.md): this run recorded, or a recorded one replayed.
    std::string record;
    std::string replay;
};

// False with a one-line error for an unknown option, a missing or bad value.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error);

extern const char kUsage[];

// Text from the command line or a script for an error line: in single quotes, with control
// characters, quotes, backslashes and non-ASCII bytes as \xNN, cut after 40 characters with "...".
std::string QuoteForError(std::string_view text);
