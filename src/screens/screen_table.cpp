#include "screens/screen_table.h"

#include "screens/about_view.h"
#include "screens/back_stand_in_view.h"
#include "screens/credits_view.h"
#include "screens/help_view.h"
#include "screens/main_menu_stand_in_view.h"
#include "screens/pause_view.h"
#include "screens/splash_view.h"
#include "screens/title_view.h"
#include "screens/view.h"

namespace {

template <typename View>
std::unique_ptr<CView> Make(const ScreenContext&) {
    return std::make_unique<View>();
}

std::unique_ptr<CView> MakePause(const ScreenContext& c) {
    return std::make_unique<CPauseView>(c.settings, c.sound, c.game);
}

std::unique_ptr<CView> MakeAbout(const ScreenContext& c) {
    return std::make_unique<CAboutView>(c.animations, c.settings, c.sound);
}

std::unique_ptr<CView> MakeHelp(const ScreenContext& c) {
    return std::make_unique<CHelpView>(c.sound);
}

// The game controller creates the game screen (1) first, then these, in this order.
constexpr ScreenMaker kScreens[] = {
    {kScreenAbout, MakeAbout},
    {kScreenMainMenu, Make<CMainMenuStandInView>},
    {kScreenSplash, Make<CSplashView>},
    {kScreenOptions, Make<CBackStandInView>},
    {kScreenHiScore, Make<CBackStandInView>},
    {kScreenHelp, MakeHelp},
    {kScreenCredits, Make<CCreditsView>},
    {kScreenPause, MakePause},
    {kScreenTitle, Make<CTitleView>},
};

}  // namespace

std::span<const ScreenMaker> ScreenTable() {
    return kScreens;
}
