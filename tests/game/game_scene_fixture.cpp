/*
 * Brings a scene and an animation list to the state in which a game starts and lets tests look at
 * what is listed and drawn. The resource pack goes in first, then the tiles are built, and scene
 * and list are each given the other before the view is set.
 */
#include "game_scene_fixture.h"

#include <string>

#include "platform/resource_pack.h"
#include "platform/statdump.h"

GameSceneTest::GameSceneTest() {
    std::string error;
    auto pack = platform::ResourcePack::FromFile(STARBREAK_TEST_PACK, error);
    EXPECT_TRUE(pack) << error;
    platform::InstallResourcePack(std::move(pack));
    // A game never starts at tick 0.
    m_backend.Sleep(5000);
    // Rows 0, 1 and 2 take tiles 148, 147 and 146.
    scene.BuildTiles([](int32_t, int32_t row) { return static_cast<uint32_t>(148 - row); });
    scene.SetAnimationList(&animations);
    animations.SetScene(&scene);
    scene.SetView(0, kStartViewY);
}

GameSceneTest::~GameSceneTest() {
    scene.ReleaseTiles();
}

bool GameSceneTest::InScene(const CSprite* s) {
    for (uint32_t i = 0; i < scene.m_sprites.m_count; ++i) {
        if (scene.m_sprites.ItemAt(i) == s) return true;
    }
    return false;
}

// Draws the characters again with the text's own font and length limit, then compares size and
// pixels. A text without a picture gives false.
bool GameSceneTest::Shows(const CTextSprite& text, std::u16string_view characters) {
    CTextSprite reference;
    reference.Init(0, 0, text.m_font, text.m_maxChars, true, false);
    reference.SetText(characters);
    const CPicture* a = text.m_picture.get();
    const CPicture* b = reference.m_picture.get();
    bool same = a && b && a->m_width == b->m_width && a->m_height == b->m_height;
    for (int y = 0; same && y < a->m_height; ++y) {
        for (int x = 0; same && x < a->m_width; ++x) same = a->Pixel(x, y) == b->Pixel(x, y);
    }
    reference.Release();
    return same;
}

std::string GameSceneTest::Stats() {
    CaptureStats();
    return CapturedStats();
}
