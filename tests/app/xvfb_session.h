// The real program in a private X server (Xvfb), for the tests that play the window as a desktop
// player does, driven by xdotool.
#pragma once

#include <filesystem>
#include <string>

#include "test_support.h"

// False, with what is missing, where Xvfb, xdotool or xprop is not installed (scripts/setup
// installs them).
bool HaveXvfbTools(std::string& missing);

// Runs body in a shell in dir whose DISPLAY is a fresh Xvfb server (screen WxH, its number
// picked by the server itself), stopped afterwards. In body, kStarbreak starts the built program
// in that display, and kWaitForWindow puts the game's window in $w.
CommandResult RunUnderXvfb(const std::filesystem::path& dir, const std::string& body,
                           const std::string& screen = "1280x1024");

inline constexpr char kStarbreak[] = "env -u SDL_VIDEODRIVER \"$STARBREAK\"";

// Shell that waits (at most ten seconds) for the game's window and puts its id in $w.
inline constexpr char kWaitForWindow[] =
    "w=$(timeout 10 xdotool search --sync --name '^Starbreak$' | head -1); ";
