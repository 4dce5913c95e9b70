// A sprite showing a string rendered with the glyph-strip font: the first character at the
// bottom of its picture, each next one above it, so the player reads it left to right.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/font.h"
#include "graphics/layered_scene.h"
#include "graphics/picture.h"
#include "graphics/sprite.h"

class CTextSprite {
  public:
    CTextSprite() = default;
    CTextSprite(const CTextSprite&) = delete;
    CTextSprite& operator=(const CTextSprite&) = delete;
    // Release keeps its meaning for callers; the members are owned, so nothing leaks without it.
    virtual ~CTextSprite() = default;

    void Init(int32_t x, int32_t y, CFont* font, uint8_t maxChars, bool keyed, bool blend);
    void SetText(std::u16string_view text);
    void SetTextAndMark(std::u16string_view text, CLayeredScene& scene);
    void Release();
    CSprite* Sprite() const { return m_sprite.get(); }

    std::unique_ptr<CSprite> m_sprite;
    CFont* m_font = nullptr;
    std::unique_ptr<CPicture> m_picture;
    uint8_t m_maxChars = 0;
};
