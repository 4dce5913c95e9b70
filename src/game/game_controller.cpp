#include "game/game_controller.h"

#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "screens/main_menu_stand_in_view.h"
#include "screens/splash_view.h"
#include "screens/title_view.h"
#include "screens/view.h"
#include "screens/view_manager.h"

CGameController::CGameController(CViewManager& views, CAnimationList& animations)
    : m_views(views), m_animations(animations) {}

CGameController::~CGameController() {
    Teardown();
}

void CGameController::Setup() {
    // One column of three full-screen tiles, pictures 148, 147, 146 from the top.
    m_scene = std::make_unique<CScene>(1, 3, 240, 320);
    m_scene->BuildTiles([](int32_t, int32_t row) { return static_cast<uint32_t>(148 - row); });
    m_scene->SetAnimationList(&m_animations);

    // The screens that exist so far, in their creation order.
    AddScreen(std::make_unique<CMainMenuStandInView>(), CMainMenuStandInView::kNumber);
    AddScreen(std::make_unique<CSplashView>(), CSplashView::kNumber);
    AddScreen(std::make_unique<CTitleView>(), CTitleView::kNumber);

    m_views.Start(kFirstScreen);
    m_animations.SetScene(m_scene.get());
    m_savedViewX = m_savedViewY = 0;
}

void CGameController::AddScreen(std::unique_ptr<CView> view, unsigned number) {
    view->m_scene = m_scene.get();
    view->m_views = &m_views;
    m_views.AddView(view.get(), number);
    m_screens.push_back(std::move(view));
}

int CGameController::Process(InputEvent&) {
    if (m_views.m_current != kGameScreen) return 1;
    return 0;
}

void CGameController::Teardown() {
    // The animation list is gone by now (shutdown destroys it first): leave it alone.
    m_screens.clear();
    if (m_scene) m_scene->ReleaseTiles();
    m_scene.reset();
}
