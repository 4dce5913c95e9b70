/*
 * Plays the start-up sequence as a chain of timed phases, one small step per Process call: turn
 * request with SKIP, black screen, logo fade, logo rotation, title screen. The phase is worked out
 * from g_splashRun, while the angle and its timer belong to the view and restart in Enter. One
 * CPicture holds first the request and then the logo. Both SKIP and the end of the rotation leave
 * through SwitchTo.
 */
#include "screens/splash_view.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "graphics/transforms.h"
#include "platform/platform.h"
#include "screens/view_manager.h"

SplashRun g_splashRun;

namespace {

constexpr uint16_t kSkipId = 1;
constexpr int32_t kRequestY = 53;
constexpr int32_t kLogoSize = pic::kPublisherLogo.width;
// A square of 180 by 180 pixels, used by both the fade and the rotation.
constexpr Rect kLogoRect{30, 70, 210, 250};
constexpr float kFadeStep = 0.1f;

}  // namespace

CSplashView::CSplashView() {
    platform::SetCursor(platform::Cursor::None);
}

void CSplashView::BlackScreen() {
    m_presenter->BackBuffer()->Fill(0);
    m_presenter->PresentAll();
}

void CSplashView::Enter() {
    m_skipButton = std::make_unique<CButton>();
    m_skipButton->Init({.id = kSkipId,
                        .x = 150,
                        .y = 285,
                        .width = pic::kSkipButton.width,
                        .height = pic::kSkipButton.height,
                        .firstPicture = pic::kSkipButton.id,
                        .lastPicture = pic::kSkipButtonPressed.id});
    // AddControl makes SKIP receive input and ShowControl puts its sprite into the scene;
    // RemoveControl undoes both.
    AddControl(m_skipButton.get());
    ShowControl(m_skipButton.get(), kControlLayer);

    m_picture = std::make_unique<CPicture>();
    m_picture->Load(pic::kTurnRequest);

    // Has to be set before BlackScreen, which draws through it.
    m_presenter = m_scene->m_renderer.m_presenter.get();
    m_lastTurn = 0;
    m_angle = kFirstAngle;
    BlackScreen();
}

void CSplashView::Leave() {
    // Left before SKIP went (a screen change from outside): SKIP must not stay in the scene.
    while (m_controlCount > 0) RemoveControl(m_controlCount - 1);
    if (m_picture) m_picture->Release();
    m_picture.reset();
    if (m_skipButton) m_skipButton->Release();
    m_skipButton.reset();
}

int CSplashView::FocusableControls(const CControl** out, int max) const {
    const SplashRun& run = g_splashRun;
    // The same time limit as in Process, so SKIP stops being reachable just when it stops being
    // offered events.
    if (run.startTick != 0 && platform::TickCount() - run.startTick >= kRequestMs) return 0;
    return CView::FocusableControls(out, max);
}

int CSplashView::Process(InputEvent& event) {
    const uint32_t now = platform::TickCount();
    SplashRun& run = g_splashRun;

    if (run.startTick == 0) {
        run.startTick = now;
        // The request is drawn first and the scene redrawn after it, so that SKIP ends up on top.
        BlitOpaque(*m_picture->m_surface, *g_drawTarget, 0, kRequestY, m_picture->Whole());
        m_presenter->PresentAll();
        m_scene->MarkChanged(&m_skipButton->m_sprite);
        m_scene->RedrawAll();
    }

    if (now - run.startTick < kRequestMs) {
        // SKIP takes the stylus-down already; the lift is not waited for.
        if (OfferToControls(event) == 1) {
            RemoveControl(0);
            m_views->SwitchTo(kNextScreen);
        }
        return kConsumed;
    }

    if (run.logoPending) {
        // The fill also wipes SKIP, which is offered nothing from now on.
        m_picture->Load(pic::kPublisherLogo.id, kLogoSize, kLogoSize);
        BlackScreen();
        run.logoPending = 0;
    } else if (run.opacity < 1.0f) {
        if (now - run.lastFadeTick > kFadeStepMs) {
            run.lastFadeTick = now;
            // Single precision on purpose: ten steps of 0.1 end just above 1.
            run.opacity += kFadeStep;
            BlitKeyedAlpha(*m_picture->m_surface, *g_drawTarget, kLogoRect.left, kLogoRect.top,
                           Rect{0, 0, kLogoSize, kLogoSize}, 0, run.opacity);
            m_presenter->PresentAll();
        }
    } else if (m_angle >= kLastAngleLimit) {
        // SKIP has stayed in the list during the logo and is taken out only here.
        RemoveControl(0);
        m_views->SwitchTo(kNextScreen);
    } else if (now - m_lastTurn > kTurnStepMs) {
        m_lastTurn = now;
        m_presenter->BackBuffer()->Fill(0);
        RotateLogo(*m_picture->m_surface, *g_drawTarget, kLogoRect, m_angle);
        m_presenter->PresentAll();
        m_angle += kAngleStep;
    }
    return kConsumed;
}
