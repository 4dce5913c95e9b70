#include "screens/screen_table.h"

#include "screens/main_menu_stand_in_view.h"
#include "screens/splash_view.h"
#include "screens/title_view.h"
#include "screens/view.h"

namespace {

template <typename View>
std::unique_ptr<CView> Make(const ScreenContext&) {
    return std::make_unique<View>();
}

// The game controller creates the game screen (1) first, then these, in this order.
constexpr ScreenMaker kScreens[] = {
    {kScreenMainMenu, Make<CMainMenuStandInView>},
    {kScreenSplash, Make<CSplashView>},
    {kScreenTitle, Make<CTitleView>},
};

}  // namespace

std::span<const ScreenMaker> ScreenTable() {
    return kScreens;
}
