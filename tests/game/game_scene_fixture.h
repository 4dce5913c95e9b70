// Shared set-up for the game object tests: the generated resource pack, the game's scene of
// three tiles with the view where a game starts, and the animation list the scene feeds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "graphics/animation_list.h"
#include "graphics/font.h"
#include "graphics/graphics_fixture.h"
#include "graphics/scene.h"
#include "graphics/sprite.h"
#include "graphics/text_sprite.h"

class GameSceneTest : public GraphicsTest {
  protected:
    static constexpr int32_t kStartViewY = 639;

    GameSceneTest();
    ~GameSceneTest() override;

    // Lets virtual time pass.
    void Wait(uint32_t ms) { m_backend.Sleep(ms); }
    // Where the sprite is on the screen.
    int32_t ScreenX(const CSprite& s) const { return s.m_x - scene.ViewX(); }
    int32_t ScreenY(const CSprite& s) const { return s.m_y - scene.ViewY(); }
    bool InScene(const CSprite* s);
    // Whether text shows exactly what the font draws for these characters.
    static bool Shows(const CTextSprite& text, std::u16string_view characters);
    // The statdump lines of everything registered now.
    static std::string Stats();

    CScene scene{1, 3, 240, 320};
    CAnimationList animations;
};
