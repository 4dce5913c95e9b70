// The first screen of a run: the request to turn the device with its SKIP button, then the
// publisher's logo fading in and turning upright, then the title screen.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"
#include "graphics/presenter.h"
#include "screens/screen_number.h"
#include "screens/view.h"
#include "widgets/button.h"

// The sequence runs once per run, so its progress outlives the screen object.
struct SplashRun {
    uint32_t startTick = 0;  // 0 until the first pass
    uint8_t logoPending = 1;
    float opacity = 0.0f;
    uint32_t lastFadeTick = 0;
};
extern SplashRun g_splashRun;

class CSplashView : public CView {
  public:
    static constexpr ScreenNumber kNextScreen = kScreenTitle;
    static constexpr uint32_t kRequestMs = 2000;
    static constexpr uint32_t kFadeStepMs = 70;
    static constexpr uint32_t kTurnStepMs = 50;
    static constexpr double kFirstAngle = 90.0;
    static constexpr double kAngleStep = 4.0;
    static constexpr double kLastAngleLimit = 184.0;

    // The wait cursor of start-up goes as soon as the screens exist.
    CSplashView();

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;
    // SKIP only while the request shows: the logo wipes it, though it stays in the list.
    int FocusableControls(const CControl** out, int max) const override;

    std::unique_ptr<CPicture> m_picture;
    CPresenter* m_presenter = nullptr;  // the scene's
    uint32_t m_lastTurn = 0;
    double m_angle = kFirstAngle;
    std::unique_ptr<CButton> m_skipButton;

  private:
    void BlackScreen();
};
