#include "screens/screen_table.h"

#include "screens/back_stand_in_view.h"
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

// The game controller creates the game screen (1) first, then these, in this order.
constexpr ScreenMaker kScreens[] = {
    {kScreenMainMenu, Make<CMainMenuStandInView>},
    {kScreenSplash, Make<CSplashView>},
    {kScreenOptions, Make<CBackStandInView>},
    {kScreenHiScore, Make<CBackStandInView>},
    {kScreenHelp, Make<CBackStandInView>},
    {kScreenPause, MakePause},
    {kScreenTitle, Make<CTitleView>},
};

}  // namespace

std::span<const ScreenMaker> ScreenTable() {
    return kScreens;
}
