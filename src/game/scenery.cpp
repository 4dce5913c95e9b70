/*
 * Keeps a fixed set of pictures and sprites in a scene, driven by one layout table. Init builds a
 * picture and a sprite for each row and adds the sprite on the row's layer; Hide and Show take the
 * sprites out and put them back without rebuilding them; Release destroys both. The row number
 * ties it together: it selects the same item in the table, the picture slots and the sprite slots.
 */
#include "game/scenery.h"

#include "assets/assets.h"
#include "graphics/scene.h"

namespace {

struct Item {
    assets::Picture picture;
    int32_t x, y;
    uint8_t layer;
    bool blended;
};

// A smoke item shares the layer of the fire it covers and comes after it, so it lies on top.
constexpr Item kLayout[CScenery::kItems] = {
    {pic::kGirder, 88, 950, 140, false},
    {pic::kBuildingBlock, 116, 890, 140, false},
    {pic::kSmallBuilding, 182, 815, 140, false},
    {pic::kTower, 158, 747, 140, false},
    {pic::kBurningBuilding, 0, 676, 90, false},
    {pic::kBurningBuildingSmoke, 0, 676, 90, true},
    {pic::kBurningPipe, 0, 302, 140, false},
    {pic::kBurningPipeSmoke, 0, 302, 140, true},
    {pic::kPipe, 116, 294, 90, false},
    {pic::kBurningPipeLarge, 32, 85, 140, false},
    {pic::kBurningPipeLargeSmoke, 32, 85, 140, true},
};

}  // namespace

// Maps one running index onto two arrays: 6 is the last entry of m_pictures, 7 is
// m_morePictures[0]. Nothing checks the range here, so i must lie in 0 ... kItems - 1.
std::unique_ptr<CPictureHolder>& CScenery::PictureSlot(int i) {
    return i < kFirstItems ? m_pictures[i] : m_morePictures[i - kFirstItems];
}

std::unique_ptr<CSprite>& CScenery::SpriteSlot(int i) {
    return i < kFirstItems ? m_sprites[i] : m_moreSprites[i - kFirstItems];
}

CSprite* CScenery::Sprite(int i) const {
    if (i < 0 || i >= kItems) return nullptr;
    return (i < kFirstItems ? m_sprites[i] : m_moreSprites[i - kFirstItems]).get();
}

void CScenery::Init(CScene* scene) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    m_scene = scene;
    for (int i = 0; i < kItems; ++i) {
        const Item& item = kLayout[i];
        auto& picture = PictureSlot(i);
        picture = std::make_unique<CPictureHolder>(item.picture.id, item.picture.width,
                                                   item.picture.height);
        auto& sprite = SpriteSlot(i);
        sprite = std::make_unique<CSprite>(picture.get(), item.x, item.y, false, true, item.blended,
                                           0xFFFF);
        scene->AddSprite(sprite.get(), item.layer);
    }
}

void CScenery::Hide() {
    if (!m_scene) return;
    for (int i = 0; i < kItems; ++i) {
        if (CSprite* s = Sprite(i)) m_scene->RemoveSprite(s);
    }
}

void CScenery::Show() {
    if (!m_scene) return;
    for (int i = 0; i < kItems; ++i) {
        // Table order again, so that smoke is added after its fire just as in Init.
        if (CSprite* s = Sprite(i)) m_scene->AddSprite(s, kLayout[i].layer);
    }
}

void CScenery::Release() {
    for (int i = 0; i < kItems; ++i) {
        auto& sprite = SpriteSlot(i);
        if (sprite) {
            // The sprite leaves the scene before it is destroyed; its picture goes last, because
            // the sprite was built on a raw pointer to it.
            if (m_scene) m_scene->RemoveSprite(sprite.get());
            sprite->Release();
            sprite.reset();
        }
        auto& picture = PictureSlot(i);
        if (picture) picture->Release();
        picture.reset();
    }
}
