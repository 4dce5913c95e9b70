#include "screens/screen_table.h"

#include <type_traits>

#include "screens/about_view.h"
#include "screens/credits_view.h"
#include "screens/help_view.h"
#include "screens/hi_score_view.h"
#include "screens/main_menu_view.h"
#include "screens/name_entry_view.h"
#include "screens/options_view.h"
#include "screens/pause_view.h"
#include "screens/splash_view.h"
#include "screens/title_view.h"
#include "screens/view.h"

namespace {

// Screens that use more than the scene and the view manager take the context.
template <typename View>
std::unique_ptr<CView> Make(const ScreenContext& context) {
    if constexpr (std::is_constructible_v<View, const ScreenContext&>)
        return std::make_unique<View>(context);
    else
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

// Screens that read and write the settings and play the click.
template <typename View>
std::unique_ptr<CView> MakeWithSettings(const ScreenContext& c) {
    return std::make_unique<View>(c.settings, c.sound);
}

// The game controller creates the game screen (1) first, then these, in this order.
constexpr ScreenMaker kScreens[] = {
    {kScreenAbout, MakeAbout},
    {kScreenMainMenu, Make<CMainMenuView>},
    {kScreenSplash, Make<CSplashView>},
    {kScreenOptions, Make<COptionsView>},
    {kScreenHiScore, MakeWithSettings<CHiScoreView>},
    {kScreenHelp, MakeHelp},
    {kScreenCredits, Make<CCreditsView>},
    {kScreenNameEntry, MakeWithSettings<CNameEntryView>},
    {kScreenPause, MakePause},
    {kScreenTitle, Make<CTitleView>},
};

}  // namespace

std::span<const ScreenMaker> ScreenTable() {
    return kScreens;
}
