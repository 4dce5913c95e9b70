// The game's remaining time in whole seconds, shown as mm:ss in a corner of the view, and the
// pause button in the opposite corner. Both stay put on the screen while the view scrolls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/font.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "graphics/text_sprite.h"

class CScene;

class CGameClock {
  public:
    static constexpr uint8_t kLayer = 230;
    // The pause button's place relative to the view; the controller tests taps against it.
    static constexpr int32_t kPauseX = 212;
    static constexpr int32_t kPauseY = 292;

    CGameClock() = default;
    CGameClock(const CGameClock&) = delete;
    CGameClock& operator=(const CGameClock&) = delete;
    virtual ~CGameClock();

    // Stopped, showing the full time; scene is not owned.
    void Init(int32_t offsetX, int32_t offsetY, uint32_t seconds, CScene* scene);
    uint32_t Start();
    uint32_t Stop();
    // Counts one second down once more than 1000 ms have passed; answers the seconds left.
    uint32_t Tick();
    // seconds: +30 or -30 from an asteroid. The display keeps the old time until the next
    // second.
    void AddTime(int32_t seconds);
    // Places both sprites again after the view moved; answers the seconds left.
    uint32_t FollowView();
    void Hide();
    void Show();
    void Release();

    // "mm:ss".
    static std::u16string TimeText(uint32_t seconds);

    std::unique_ptr<CFont> m_font;
    std::unique_ptr<CTextSprite> m_text;
    CScene* m_scene = nullptr;
    int32_t m_offsetX = 0, m_offsetY = 0;
    uint32_t m_remaining = 0;
    uint32_t m_lastTick = 0;
    uint8_t m_running = 0;
    std::unique_ptr<CPictureHolder> m_pauseIconPicture;
    std::unique_ptr<CSprite> m_pauseIcon;

  private:
    void ShowTime();
};
