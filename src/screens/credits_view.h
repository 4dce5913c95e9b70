// The credits roll: eleven text lines rising over black, fading in near the bottom of the
// player's view and out near the top. The screen paints and presents the back buffer itself
// and puts nothing into the scene; a tap goes back.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "screens/view.h"

class CCreditsView : public CView {
  public:
    static constexpr int kLines = 11;
    static constexpr uint32_t kStepMs = 50;  // a step needs more than this since the last
    static constexpr int32_t kStep = 2;
    static constexpr int32_t kRestartX = 220;  // where a line starts again, just out of sight
    static constexpr int32_t kLastX = -360;    // a line this high up starts again
    static constexpr int32_t kLinesEnd = 260;  // every line ends at this display column

    ~CCreditsView() override;

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;

    // How a line at display row x is drawn: 0 not at all, 1 opaque, otherwise that opacity.
    static float Opacity(int32_t x);

    CPictureHolder* m_linePictures[kLines] = {};  // each freed through its sprite
    std::unique_ptr<CSprite> m_lineSprites[kLines];
    uint32_t m_lastStep = 0;

  private:
    void ReleaseLines();
};
