// The ammunition clip: seven shots, fired one per tap and reloaded all at once, shown as an
// animated sprite whose frame is the number of shots fired (7 and 8: RELOAD in two colours).
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/animated_sprite.h"
#include "graphics/frame_set.h"

class CScene;

class CMagazine {
  public:
    static constexpr uint8_t kLayer = 230;
    static constexpr int32_t kEmptyFrame = 7;       // RELOAD, yellow
    static constexpr int32_t kEmptyBlinkFrame = 8;  // RELOAD, red

    CMagazine() = default;
    CMagazine(const CMagazine&) = delete;
    CMagazine& operator=(const CMagazine&) = delete;
    virtual ~CMagazine();

    // A full clip at (offsetX, offsetY) from the view's corner; scene is not owned.
    void Init(int32_t offsetX, int32_t offsetY, CScene* scene, uint8_t capacity);
    void Fire();
    // Shown full at the scene's next redraw.
    void Reload();
    // The arguments are not used: the clip is placed again from the view position.
    void FollowView(int32_t dx = 0, int32_t dy = 0);
    void Hide();
    void Show();
    void Release();

    uint8_t ShotsLeft() const { return m_shotsLeft; }
    CAnimatedSprite* Sprite() const { return m_sprite.get(); }

    uint8_t m_shotsLeft = 0;
    uint8_t m_capacity = 0;
    std::unique_ptr<CAnimatedSprite> m_sprite;
    std::unique_ptr<CFrameSet> m_frames;
    CScene* m_scene = nullptr;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};
