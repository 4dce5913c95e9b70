/*
 * Checks the fixed set of scenery sprites: their places, sizes and layers, and the order in which
 * the scene draws them. Drawing order is the position in the scene's sprite list, which Order and
 * PositionOf translate into item numbers. Each test calls Init itself, and the fixture's
 * destructor releases the scenery.
 */
#include "game/scenery.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_scene_fixture.h"

namespace {

class SceneryTest : public GameSceneTest {
  protected:
    // Also runs after a test that has already released the scenery, so Release must stand a second
    // call.
    ~SceneryTest() override { scenery.Release(); }
    // Scene list positions of the items (lower layers first).
    std::vector<int> Order() {
        std::vector<int> order;
        for (uint32_t i = 0; i < scene.m_sprites.m_count; ++i) {
            for (int k = 0; k < CScenery::kItems; ++k) {
                if (scene.m_sprites.ItemAt(i) == scenery.Sprite(k)) order.push_back(k);
            }
        }
        return order;
    }
    int PositionOf(int item) {
        const std::vector<int> order = Order();
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == item) return static_cast<int>(i);
        }
        // An item missing from the scene gets -1, below any real position.
        return -1;
    }

    CScenery scenery;
};

TEST_F(SceneryTest, ElevenItemsOnTheirLayersWithSmokeOverTheFires) {
    scenery.Init(&scene);
    const struct {
        int32_t x, y, width, height;
        uint8_t layer;
        bool blended;
    } items[CScenery::kItems] = {
        {88, 950, 112, 10, 140, false}, {116, 890, 84, 48, 140, false},
        {182, 815, 18, 40, 140, false}, {158, 747, 42, 70, 140, false},
        {0, 676, 200, 70, 90, false},   {0, 676, 200, 70, 90, true},
        {0, 302, 200, 63, 140, false},  {0, 302, 200, 63, 140, true},
        {116, 294, 84, 47, 90, false},  {32, 85, 168, 116, 140, false},
        {32, 85, 168, 116, 140, true},
    };
    ASSERT_EQ(scene.m_sprites.m_count, 11u);
    for (int k = 0; k < CScenery::kItems; ++k) {
        // Failure messages count items from 1, the array from 0.
        SCOPED_TRACE(k + 1);
        const CSprite* s = scenery.Sprite(k);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_x, items[k].x);
        EXPECT_EQ(s->m_y, items[k].y);
        EXPECT_EQ(s->m_width, items[k].width);
        EXPECT_EQ(s->m_height, items[k].height);
        EXPECT_EQ(s->m_layer, items[k].layer);
        EXPECT_EQ(s->m_blend, items[k].blended);
        EXPECT_EQ(s->m_keyed, 1);
        EXPECT_FALSE(s->m_saveUnder);
    }
    // The burning building's smoke follows the head of layer 90 and so is drawn over it; on
    // layer 140 the list's tie-break puts each newer sprite beneath the older ones, so the
    // pipes' smoke lies under its pipe.
    EXPECT_GT(PositionOf(5), PositionOf(4));
    EXPECT_LT(PositionOf(7), PositionOf(6));
    EXPECT_LT(PositionOf(10), PositionOf(9));
}

TEST_F(SceneryTest, AShipBetweenTheLayersPassesBeforeLowAndBehindHighItems) {
    scenery.Init(&scene);
    CSprite ship;
    // Layer 130 lies between the two layers in use, 90 and 140.
    scene.AddSprite(&ship, 130);
    int shipAt = -1;
    for (uint32_t i = 0; i < scene.m_sprites.m_count; ++i) {
        if (scene.m_sprites.ItemAt(i) == &ship) shipAt = static_cast<int>(i);
    }
    for (uint32_t i = 0; i < scene.m_sprites.m_count; ++i) {
        const CSprite* s = scene.m_sprites.ItemAt(i);
        if (s == &ship) continue;
        if (s->m_layer < 130) {
            EXPECT_LT(static_cast<int>(i), shipAt);
        } else {
            EXPECT_GT(static_cast<int>(i), shipAt);
        }
    }
    // The sprite is a local, so it must leave the scene before it goes out of scope.
    scene.RemoveSprite(&ship);
}

TEST_F(SceneryTest, HideAndShowRestoreTheSameSprites) {
    scenery.Init(&scene);
    const std::vector<int> before = Order();
    scenery.Hide();
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    scenery.Show();
    EXPECT_EQ(scene.m_sprites.m_count, 11u);
    // Show must add the sprites in an order that reproduces the ties within a layer, not just the
    // layers.
    EXPECT_EQ(Order(), before);
    scenery.Release();
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    for (int k = 0; k < CScenery::kItems; ++k) EXPECT_FALSE(scenery.Sprite(k));
}

}  // namespace
