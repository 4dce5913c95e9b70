/*
 * Drives the sprite list, the layered and tiled scenes and single sprites, then compares two
 * places: the back buffer, read with Pixel, and what was presented, read with Seen. The two differ
 * on purpose, since save-under sprites are shown and then erased from the back buffer again.
 * SceneTest owns the holders and sprites while each test builds its scene as a local, so the scene
 * is destroyed before the sprites it was given. Changes flow from MarkChanged, which notes a layer
 * and flags sprites, to RedrawChanged, which draws and presents them.
 */
#include "graphics/scene.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/layered_scene.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "graphics/sprite_list.h"
#include "graphics_fixture.h"

namespace {

// Walks the list by next links, by previous links and by index, and demands that all three agree,
// so a link broken in one direction only is still caught. The index one past the end must yield
// null. A sprite missing from names makes at() throw instead of adding an entry.
std::string Order(CSpriteList& list, const std::map<CSprite*, char>& names) {
    std::string forward, backward;
    for (CSprite* s = list.First(); s; s = list.Next()) forward += names.at(s);
    for (CSprite* s = list.Last(); s; s = list.Prev()) backward += names.at(s);
    EXPECT_EQ(std::string(forward.rbegin(), forward.rend()), backward);
    for (uint32_t i = 0; i < list.m_count; ++i) EXPECT_EQ(names.at(list.ItemAt(i)), forward[i]);
    EXPECT_EQ(list.ItemAt(list.m_count), nullptr);
    return forward;
}

// Keys ascend from the head. A sprite whose key equals others goes in front of them, so C and then
// D land before A, giving B D C A. The head is the exception: when it has the same key it keeps
// its place and the newcomer goes right behind it, giving A D C.
TEST(SpriteList, InsertsByKeyWithItsTieBreak) {
    CSprite a, b, c, d;
    const std::map<CSprite*, char> names = {{&a, 'A'}, {&b, 'B'}, {&c, 'C'}, {&d, 'D'}};
    CSpriteList list;
    list.Insert(&a, 5);
    list.Insert(&b, 3);
    list.Insert(&c, 5);
    list.Insert(&d, 5);
    EXPECT_EQ(Order(list, names), "BDCA");

    CSpriteList headTie;
    headTie.Insert(&a, 5);
    headTie.Insert(&c, 5);
    headTie.Insert(&d, 5);
    EXPECT_EQ(Order(headTie, names), "ADC");

    // Removing head, middle and tail keeps both directions linked.
    list.Remove(&b);
    EXPECT_EQ(Order(list, names), "DCA");
    list.Remove(&a);
    EXPECT_EQ(Order(list, names), "DC");
    // Key 9 puts A back at the tail, so that C is a middle element when it is removed next.
    list.Insert(&a, 9);
    list.Remove(&c);
    EXPECT_EQ(Order(list, names), "DA");
    list.Remove(&b);  // not in the list
    EXPECT_EQ(list.m_count, 2);
}

TEST(SpriteList, RemovingTheOnlySpriteLeavesAnEmptyList) {
    CSprite a;
    CSpriteList list;
    list.Insert(&a, 1);
    list.Remove(&a);
    EXPECT_EQ(list.m_count, 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.m_head, nullptr);
    EXPECT_EQ(list.m_tail, nullptr);
}

// A scene with a view at (0, 0) and no tiles.
class TestScene : public CLayeredScene {
  public:
    int32_t ViewX() const override { return 0; }
    int32_t ViewY() const override { return 0; }
};

class SceneTest : public GraphicsTest {
  protected:
    // A sprite with its own picture of one colour.
    CSprite* Make(int x, int y, int w, int h, uint16_t colour, bool saveUnder) {
        // The picture comes from a holder of the wanted size and is then painted over, so a test
        // can tell sprites apart by colour alone.
        holders.push_back(std::make_unique<CPictureHolder>(1, w, h));
        holders.back()->Picture()->m_surface->Fill(colour);
        sprites.push_back(
            std::make_unique<CSprite>(holders.back().get(), x, y, saveUnder, false, false, 0xFFFF));
        return sprites.back().get();
    }
    // What the player sees of display pixel (x, y).
    uint16_t Seen(int x, int y) const { return m_backend.ViewPixel(319 - y, x); }
    // Declared before the sprites so that it is destroyed after them: each sprite is built with a
    // raw pointer to its holder.
    std::vector<std::unique_ptr<CPictureHolder>> holders;
    std::vector<std::unique_ptr<CSprite>> sprites;
};

TEST_F(SceneTest, MarkChangedMarksOverlappingPlainSpritesAboveOnly) {
    TestScene scene;
    CSprite* changed = Make(10, 10, 20, 20, 1, true);
    CSprite* above = Make(20, 20, 20, 20, 2, false);
    CSprite* same = Make(20, 20, 20, 20, 3, false);
    CSprite* below = Make(20, 20, 20, 20, 4, false);
    CSprite* apart = Make(30, 10, 5, 5, 5, false);  // touches the right edge only
    scene.AddSprite(changed, 2);
    scene.AddSprite(above, 3);
    scene.AddSprite(same, 2);
    scene.AddSprite(below, 1);
    scene.AddSprite(apart, 3);
    // Clears what creating and adding the sprites left behind, so any flag or layer seen below was
    // set by MarkChanged itself.
    for (CSprite* s : {above, same, below, apart}) s->m_dirty = 0;
    scene.m_lowestChangedLayer = CLayeredScene::kNoneChanged;

    scene.MarkChanged(changed);
    EXPECT_EQ(scene.m_lowestChangedLayer, 2);
    EXPECT_EQ(above->m_dirty, 1);
    EXPECT_EQ(same->m_dirty, 0);
    EXPECT_EQ(below->m_dirty, 0);
    EXPECT_EQ(apart->m_dirty, 0);
    EXPECT_EQ(changed->m_dirty, 0);  // save-under sprites carry no dirty flag
}

TEST_F(SceneTest, RedrawAllPresentsThenLeavesOnlyPlainSpritesInTheBackBuffer) {
    TestScene scene;
    CSurface& screen = *scene.m_renderer.BackBuffer();
    screen.Fill(0x1111);
    CSprite* moving = Make(10, 10, 20, 20, 0xAAAA, true);
    CSprite* label = Make(50, 50, 10, 10, 0xBBBB, false);
    scene.AddSprite(moving, 4);
    scene.AddSprite(label, 2);
    // After adds at layers 4 and 2 the mark stands at 1, below both, so both count as changed.
    EXPECT_EQ(scene.m_lowestChangedLayer, 1);

    scene.RedrawAll();
    // The player saw both sprites; the back buffer keeps the plain one only.
    EXPECT_EQ(Seen(15, 15), 0xAAAA);
    EXPECT_EQ(Seen(55, 55), 0xBBBB);
    // The moving sprite was shown and then erased through its save-under, which brings back the
    // 0x1111 background here.
    EXPECT_EQ(screen.Pixel(15, 15), 0x1111);
    EXPECT_EQ(screen.Pixel(55, 55), 0xBBBB);
    EXPECT_EQ(scene.m_lowestChangedLayer, CLayeredScene::kNoneChanged);
    // The erase waits for the next present.
    EXPECT_EQ(scene.m_renderer.m_dirtyCount, 1);
    EXPECT_EQ(scene.m_renderer.m_dirty[0], R(10, 10, 30, 30));

    // A changed save-under sprite moves: the next redraw presents its old and new place.
    moving->m_x = 100;
    scene.MarkChanged(moving);
    // Drops the record of the first present, so the count below covers this redraw alone.
    m_backend.presents.clear();
    scene.RedrawChanged();
    ASSERT_EQ(m_backend.presents.size(), 1u);
    EXPECT_EQ(Seen(105, 15), 0xAAAA);
    EXPECT_EQ(Seen(15, 15), 0x1111);
    EXPECT_EQ(screen.Pixel(105, 15), 0x1111);
}

TEST_F(SceneTest, RedrawChangedDrawsChangedLayersAndDirtyPlainSprites) {
    TestScene scene;
    CSurface& screen = *scene.m_renderer.BackBuffer();
    CSprite* low = Make(0, 0, 10, 10, 0x0001, true);
    CSprite* high = Make(100, 0, 10, 10, 0x0002, true);
    CSprite* plain = Make(0, 100, 10, 10, 0x0003, false);
    CSprite* covered = Make(100, 5, 10, 10, 0x0004, false);  // above high, overlapping it
    scene.AddSprite(low, 1);
    scene.AddSprite(high, 5);
    scene.AddSprite(plain, 2);
    scene.AddSprite(covered, 6);
    scene.RedrawAll();
    EXPECT_EQ(plain->m_dirty, 1);  // RedrawAll leaves the flags

    // The fill wipes the back buffer without presenting it. Whatever colour turns up there
    // afterwards was drawn by RedrawChanged, while Seen still shows the earlier present.
    plain->m_dirty = covered->m_dirty = 0;
    screen.Fill(0);
    scene.MarkChanged(high);
    scene.RedrawChanged();
    EXPECT_EQ(Seen(0, 100), 0x0003);  // from the earlier present
    // Layer 1 is below the lowest change: not drawn. The plain sprite over high was redrawn.
    EXPECT_EQ(screen.Pixel(5, 5), 0);
    EXPECT_EQ(Seen(105, 5), 0x0004);
    // Row 12 lies below high, which ends at row 10, so this reads the part of covered outside the
    // overlap: the plain sprite is redrawn whole.
    EXPECT_EQ(screen.Pixel(105, 12), 0x0004);
    EXPECT_EQ(covered->m_dirty, 0);
    EXPECT_EQ(scene.m_lowestChangedLayer, CLayeredScene::kNoneChanged);
}

TEST_F(SceneTest, DrawTilesCoversTheScreenFromTwoRows) {
    InstallPictures({
        {146, MakeTestPicture(240, 320, [](int, int) { return uint16_t{0x0146}; })},
        {147, MakeTestPicture(240, 320, [](int, int) { return uint16_t{0x0147}; })},
        {148, MakeTestPicture(240, 320, [](int, int) { return uint16_t{0x0148}; })},
    });
    // One column of three rows, each tile as large as the screen. Row r gets picture 148 - r, so
    // row 1 shows 0x0147 and row 2 shows 0x0146.
    CScene scene(1, 3, 240, 320);
    scene.BuildTiles([](int32_t, int32_t row) { return static_cast<uint32_t>(148 - row); });
    scene.SetView(0, 639);
    scene.DrawTiles();
    // A tile's screen position is its row times 320 less the view's y: 320 - 639 = -319 for row 1
    // and 640 - 639 = 1 for row 2. Only the last line of row 1 is visible.
    EXPECT_EQ(scene.m_tileSprites[0][1]->m_y, -319);
    EXPECT_EQ(scene.m_tileSprites[0][2]->m_y, 1);
    CSurface& screen = *scene.m_renderer.BackBuffer();
    EXPECT_EQ(screen.Pixel(0, 0), 0x0147);
    EXPECT_EQ(screen.Pixel(239, 1), 0x0146);
    EXPECT_EQ(m_backend.presents.back().size(), 1u);  // one rectangle absorbs the rest
    EXPECT_EQ(m_backend.presents.back()[0], R(0, 0, 240, 320));

    scene.MoveView(0, -10);
    EXPECT_EQ(scene.m_renderer.m_viewY, 629);
    scene.DrawTiles();
    EXPECT_EQ(screen.Pixel(0, 10), 0x0147);
    EXPECT_EQ(screen.Pixel(0, 11), 0x0146);
    scene.ReleaseTiles();
}

TEST_F(SceneTest, SpritePictureAndSaveUnderRules) {
    InstallPictures({{300, MakeTestPicture(8, 6, [](int x, int y) {
                          return x == 0 && y == 0 ? uint16_t{0xF81F} : uint16_t{0x1234};
                      })}});
    CPictureHolder holder(300, 8, 6);
    CSprite sprite(&holder, 3, 4, false, true, false, 0xFFFF);
    EXPECT_EQ(sprite.m_key, 0xF81F);  // magenta top-left pixel becomes the key
    EXPECT_EQ(sprite.m_width, 8);
    EXPECT_EQ(sprite.m_height, 6);
    EXPECT_EQ(sprite.m_saveUnder, nullptr);

    CPictureHolder bigger(301, 20, 10);  // missing resource: black
    EXPECT_EQ(bigger.Picture()->Pixel(19, 9), 0);
    sprite.SetPicture(&bigger, 0, 0, true, false, false, 0x0001);
    ASSERT_NE(sprite.m_saveUnder, nullptr);
    EXPECT_EQ(sprite.m_saveUnder->m_width, 20);
    // Marks the current save-under, so that reading 0 after the next SetPicture proves the buffer
    // was replaced and not kept.
    sprite.m_saveUnder->m_surface->Fill(0x5555);
    CPicture* old = sprite.m_saveUnder.get();
    sprite.SetPicture(&holder, 0, 0, true, false, false, 0x0001);
    // Without the top-left flag the key argument is taken as given, although this picture's corner
    // is magenta.
    EXPECT_EQ(sprite.m_key, 0x0001);
    EXPECT_EQ(sprite.m_saveUnder->m_width, 8);
    EXPECT_NE(sprite.m_saveUnder.get(), nullptr);
    EXPECT_EQ(sprite.m_saveUnder->Pixel(0, 0), 0);  // a new black one
    (void)old;
    sprite.Release();
    EXPECT_EQ(sprite.m_hasSaveUnder, 0);
    EXPECT_EQ(sprite.m_picture, nullptr);

    // Unlike the holders on the stack above, this one comes from new and the test does not delete
    // it: ReleaseHolder takes over that duty.
    auto* owned = new CPictureHolder(300, 8, 6);
    CSprite holderOwner(owned, 0, 0, false, false, false, 0xFFFF);
    holderOwner.ReleaseHolder();
    EXPECT_EQ(holderOwner.m_holder, nullptr);
}

TEST_F(SceneTest, DrawSpriteAndPresentPresentsOnlyThatSprite) {
    TestScene scene;
    CSprite* s = Make(40, 40, 10, 10, 0x4444, false);
    // Far enough from the sprite not to merge with it, so it would show up as a second rectangle
    // if it were kept.
    scene.m_renderer.AddDirty(0, 0, 5, 5);  // stale: dropped
    scene.DrawSpriteAndPresent(s);
    ASSERT_EQ(m_backend.presents.size(), 1u);
    ASSERT_EQ(m_backend.presents[0].size(), 1u);
    EXPECT_EQ(m_backend.presents[0][0], R(40, 40, 50, 50));
}

}  // namespace
