// Who builds the screens: one table of every screen but the game screen (the game controller
// makes that one itself), in creation order, each with its number.
#pragma once

#include <memory>
#include <span>

#include "screens/screen_number.h"

class CAnimationList;
class CGameSession;
class CScene;
class CSettings;
class CSoundService;
class CView;
class CViewManager;

// The long-lived objects a screen may use. None is owned; all outlive the screens.
struct ScreenContext {
    CScene* scene = nullptr;
    CViewManager* views = nullptr;
    CAnimationList* animations = nullptr;
    CSoundService* sound = nullptr;
    CSettings* settings = nullptr;
    CGameSession* game = nullptr;
};

struct ScreenMaker {
    ScreenNumber number;
    std::unique_ptr<CView> (*create)(const ScreenContext& context);
};

// Screens 8, 0, 12, 10, 7, 3, 11, 4, 5, 14, in that order.
std::span<const ScreenMaker> ScreenTable();
