#include "game/game_controller.h"

#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "screens/stand_in_view.h"
#include "screens/view_manager.h"

CGameController::CGameController(CViewManager& views, CAnimationList& animations)
    : m_views(views), m_animations(animations) {}

CGameController::~CGameController() {
    Teardown();
}

void CGameController::Setup() {
    // One column of three full-screen tiles.
    m_scene = std::make_unique<CScene>(1, 3, 240, 320);
    m_scene->SetAnimationList(&m_animations);
    m_animations.SetScene(m_scene.get());
    auto standIn = std::make_unique<CStandInView>();
    standIn->m_scene = m_scene.get();
    m_views.AddView(standIn.get(), kFirstScreen);
    m_screens.push_back(std::move(standIn));
    m_views.Start(kFirstScreen);
}

int CGameController::Process(InputEvent&) {
    if (m_views.m_current != kGameScreen) return 1;
    return 0;
}

void CGameController::Teardown() {
    // The animation list is gone by now (shutdown destroys it first): leave it alone.
    m_screens.clear();
    m_scene.reset();
}
