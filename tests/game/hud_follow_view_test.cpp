// The clip, the clock, the score and the pause button stay put on the screen while the view
// scrolls, the way the game controller moves the view and calls them.
#include <gtest/gtest.h>

#include "game/game_clock.h"
#include "game/magazine.h"
#include "game/score_counter.h"
#include "game_scene_fixture.h"

namespace {

class HudFollowViewTest : public GameSceneTest {
  protected:
    HudFollowViewTest() {
        clip.Init(212, 5, &scene, 7);
        score.Init(3, 10, &scene);
        clock.Init(3, 225, 180, &scene);
        clock.Start();
        scene.DrawTiles();
    }
    ~HudFollowViewTest() override {
        clip.Release();
        score.Release();
        clock.Release();
    }
    void Scroll(int32_t dy) {
        scene.MoveView(0, dy);
        clip.FollowView();
        clock.FollowView();
        score.FollowView();
        scene.DrawTiles();
    }
    // Whether the presented frame shows the sprite's opaque pixels at screen (x, y).
    bool Presented(const CSprite& s, int32_t x, int32_t y) {
        int opaque = 0;
        for (int py = 0; py < s.m_height; ++py) {
            for (int px = 0; px < s.m_width; ++px) {
                const uint16_t c = s.m_picture->Pixel(px, py);
                if (c == s.m_key) continue;
                ++opaque;
                // Display point (x, y) is seen at (319 - y, x).
                if (m_backend.ViewPixel(319 - (y + py), x + px) != c) return false;
            }
        }
        return opaque > 0;
    }

    CMagazine clip;
    CScoreCounter score;
    CGameClock clock;
};

TEST_F(HudFollowViewTest, ScrollingLeavesEveryHudSpriteInItsPlaceOnTheScreen) {
    const struct {
        const CSprite* sprite;
        int32_t x, y;
    } hud[] = {{clip.Sprite(), 212, 5},
               {score.m_label->Sprite(), 3, 10},
               {clock.m_text->Sprite(), 3, 225},
               {clock.m_pauseIcon.get(), 212, 292}};
    for (int32_t dy : {-10, -10, -10, 10, -300, 0}) {
        Scroll(dy);
        SCOPED_TRACE(scene.ViewY());
        for (const auto& h : hud) {
            EXPECT_EQ(ScreenX(*h.sprite), h.x);
            EXPECT_EQ(ScreenY(*h.sprite), h.y);
            EXPECT_TRUE(Presented(*h.sprite, h.x, h.y));
        }
    }
    EXPECT_EQ(scene.ViewY(), 639 - 320);
}

TEST_F(HudFollowViewTest, TheClockCountsAlsoWhileTheViewScrolls) {
    Wait(1001);
    Scroll(-10);
    EXPECT_EQ(clock.m_remaining, 179u);
    EXPECT_EQ(clock.FollowView(), 179u);
}

}  // namespace
