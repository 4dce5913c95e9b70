#include "game/game_controller.h"

#include "assets/assets.h"
#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "screens/screen_table.h"
#include "screens/view.h"
#include "screens/view_manager.h"

CGameController::CGameController(CViewManager& views, CAnimationList& animations)
    : m_views(views), m_animations(animations) {}

CGameController::~CGameController() {
    Teardown();
}

void CGameController::Setup() {
    // One column of three full-screen tiles, pictures 148, 147, 146 from the top.
    m_scene =
        std::make_unique<CScene>(1, 3, pic::kSceneTileRight.width, pic::kSceneTileRight.height);
    m_scene->BuildTiles(
        [](int32_t, int32_t row) { return static_cast<uint32_t>(pic::kSceneTileRight.id - row); });
    m_scene->SetAnimationList(&m_animations);

    const ScreenContext context{.scene = m_scene.get(),
                                .views = &m_views,
                                .animations = &m_animations,
                                .sound = m_sound,
                                .settings = m_settings,
                                .game = this};
    for (const ScreenMaker& maker : ScreenTable()) AddScreen(maker.create(context), maker.number);

    m_views.Start(kFirstScreen);
    m_animations.SetScene(m_scene.get());
    m_savedViewX = m_savedViewY = 0;
}

void CGameController::AddScreen(std::unique_ptr<CView> view, ScreenNumber number) {
    view->m_scene = m_scene.get();
    view->m_views = &m_views;
    m_views.AddView(view.get(), number);
    m_screens.push_back(std::move(view));
}

int CGameController::Process(InputEvent&) {
    if (m_views.m_current != kGameScreen) return kConsumed;
    return kNotConsumed;
}

void CGameController::Teardown() {
    // The animation list is gone by now (shutdown destroys it first): leave it alone.
    m_screens.clear();
    if (m_scene) m_scene->ReleaseTiles();
    m_scene.reset();
}
