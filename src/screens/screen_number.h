// The numbers under which the view manager keeps the screens.
#pragma once

#include <cstdint>

enum ScreenNumber : uint8_t {
    kScreenMainMenu = 0,
    kScreenGame = 1,
    kScreenHelp = 3,
    kScreenNameEntry = 4,
    kScreenPause = 5,
    kScreenHiScore = 7,
    kScreenAbout = 8,
    kScreenOptions = 10,
    kScreenCredits = 11,
    kScreenSplash = 12,
    kScreenTitle = 14,
};
