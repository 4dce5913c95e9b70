// The program's options.
#pragma once

#include <string>

struct CommandLine {
    int scale = 3;
    bool fullscreen = false;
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
};

// False with a one-line error for an unknown option, a missing or bad value.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error);

extern const char kUsage[];
