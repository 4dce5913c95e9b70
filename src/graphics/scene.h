// The one scrolling scene: a grid of full-screen background tiles under the layered sprites,
// seen through a view position in world coordinates.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/layered_scene.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"

class CAnimatedSprite;
class CAnimationList;

class CScene : public CLayeredScene {
  public:
    static constexpr int kMaxTiles = 40;
    using PictureFunction = std::function<uint32_t(int32_t column, int32_t row)>;

    CScene(int16_t columns, int16_t rows, int32_t tileWidth, int32_t tileHeight);
    ~CScene() override;
    int32_t ViewX() const override { return m_viewX; }
    int32_t ViewY() const override { return m_viewY; }

    void BuildTiles(const PictureFunction& pictureFor);
    void ReleaseTiles();
    void SetView(int32_t x, int32_t y);
    void MoveView(int32_t dx, int32_t dy);
    void DrawTiles();
    void AddAnimated(CAnimatedSprite* sprite, uint8_t layer);
    // Takes the sprite out of the sprite list and the animation list again.
    void RemoveAnimated(CAnimatedSprite* sprite);

    // The application's animation list, which AddAnimated also feeds; not owned.
    void SetAnimationList(CAnimationList* list) { m_animationList = list; }

    int32_t m_tileWidth;
    int32_t m_tileHeight;
    CSprite* m_tileSprites[kMaxTiles][kMaxTiles] = {};
    CPictureHolder* m_tileHolders[kMaxTiles][kMaxTiles] = {};
    int16_t m_columns;
    int16_t m_rows;
    int32_t m_viewX = 0;
    int32_t m_viewY = 0;
    CAnimationList* m_animationList = nullptr;
};
