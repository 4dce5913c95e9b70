// The score and its number in a corner of the view. Added points are counted up (or down) on
// the screen one unit per tick instead of jumping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/font.h"
#include "graphics/text_sprite.h"

class CScene;

class CScoreCounter {
  public:
    static constexpr uint8_t kLayer = 230;

    CScoreCounter() = default;
    CScoreCounter(const CScoreCounter&) = delete;
    CScoreCounter& operator=(const CScoreCounter&) = delete;
    virtual ~CScoreCounter();

    // Score 0 at (offsetX, offsetY) from the view's corner; scene is not owned.
    void Init(int16_t offsetX, int16_t offsetY, CScene* scene);
    // Cuts short a count still under way; the score never goes below 0.
    void AddPoints(int32_t points);
    // Moves the shown number one step towards the score.
    void Tick();
    void FollowView();
    void Hide();
    void Show();
    void Release();

    int32_t Score() const { return m_score; }
    int32_t Shown() const { return m_shown; }

    // Decimal digits only: no sign, no padding, "0" below 0.
    static std::u16string NumberText(int32_t value);

    std::unique_ptr<CFont> m_font;
    std::unique_ptr<CTextSprite> m_label;
    CScene* m_scene = nullptr;
    int16_t m_offsetX = 0;
    int16_t m_offsetY = 0;
    int32_t m_score = 0;
    int32_t m_shown = 0;
    int8_t m_step = 1;
};
