// Eleven fixed decoration sprites over the background: ruins, a burning building, burning
// pipes and the half-transparent smoke over the fires. Ships fly between them by layer.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture_holder.h"
#include "graphics/sprite.h"

class CScene;

class CScenery {
  public:
    static constexpr int kFirstItems = 7;
    static constexpr int kMoreItems = 4;
    static constexpr int kItems = kFirstItems + kMoreItems;

    CScenery() = default;
    CScenery(const CScenery&) = delete;
    CScenery& operator=(const CScenery&) = delete;
    virtual ~CScenery() = default;

    // Adds every item to the scene (not owned) without a redraw.
    void Init(CScene* scene);
    void Hide();
    void Show();
    void Release();

    // Item i (0 ... 10): its sprite, or nullptr.
    CSprite* Sprite(int i) const;

    std::unique_ptr<CPictureHolder> m_pictures[kFirstItems];
    std::unique_ptr<CSprite> m_sprites[kFirstItems];
    std::unique_ptr<CPictureHolder> m_morePictures[kMoreItems];
    std::unique_ptr<CSprite> m_moreSprites[kMoreItems];
    CScene* m_scene = nullptr;

  private:
    std::unique_ptr<CPictureHolder>& PictureSlot(int i);
    std::unique_ptr<CSprite>& SpriteSlot(int i);
};
