/*
 * Fills a grid of background tiles, one holder and one opaque sprite per cell, and draws those
 * under the current view before RedrawAll runs. SetView decides which tiles these are and where
 * they land. The scene owns the tile holders and sprites, but not the animation list.
 */
#include "graphics/scene.h"

#include <algorithm>

#include "graphics/animated_sprite.h"
#include "graphics/animation_list.h"

CScene::CScene(int16_t columns, int16_t rows, int32_t tileWidth, int32_t tileHeight)
    : m_tileWidth(tileWidth),
      m_tileHeight(tileHeight),
      // The tile arrays bound the grid.
      m_columns(std::clamp<int16_t>(columns, 0, kMaxTiles)),
      m_rows(std::clamp<int16_t>(rows, 0, kMaxTiles)) {}

CScene::~CScene() {
    ReleaseTiles();
}

// Overwrites the tile pointers, so call ReleaseTiles first if the grid was built before.
void CScene::BuildTiles(const PictureFunction& pictureFor) {
    for (int32_t c = 0; c < m_columns; ++c) {
        for (int32_t r = 0; r < m_rows; ++r) {
            auto* holder = new CPictureHolder(pictureFor(c, r), m_tileWidth, m_tileHeight);
            m_tileHolders[c][r] = holder;
            m_tileSprites[c][r] = new CSprite(holder, 0, 0, false, false, false, 0xFFFF);
        }
    }
}

void CScene::ReleaseTiles() {
    for (int32_t c = 0; c < m_columns; ++c) {
        for (int32_t r = 0; r < m_rows; ++r) {
            if (m_tileHolders[c][r]) m_tileHolders[c][r]->Release();
            // The tile sprite merely borrows the holder's picture and its destructor doesn't touch
            // it, so the holder can go first.
            delete m_tileHolders[c][r];
            delete m_tileSprites[c][r];
            m_tileHolders[c][r] = nullptr;
            m_tileSprites[c][r] = nullptr;
        }
    }
}

// The renderer places sprites by its own copy of the view; both must change together or tiles and
// sprites drift apart.
void CScene::SetView(int32_t x, int32_t y) {
    m_viewX = m_renderer.m_viewX = x;
    m_viewY = m_renderer.m_viewY = y;
}

void CScene::MoveView(int32_t dx, int32_t dy) {
    SetView(m_viewX + dx, m_viewY + dy);
}

void CScene::DrawTiles() {
    if (m_tileWidth > 0 && m_tileHeight > 0) {
        const int32_t c = m_viewX / m_tileWidth;
        const int32_t r0 = m_viewY / m_tileHeight;
        // Two rows cover a vertical scroll: with 320-high tiles and m_viewY 500, rows 1 and 2 land
        // at y -180 and 140.
        for (int32_t r = r0; r <= r0 + 1; ++r) {
            // A view outside the grid has no tile there; the screen keeps what it had.
            if (c < 0 || c >= m_columns || r < 0 || r >= m_rows) continue;
            CSprite* tile = m_tileSprites[c][r];
            if (!tile) continue;
            tile->m_x = static_cast<int16_t>(c * m_tileWidth - m_viewX);
            tile->m_y = static_cast<int16_t>(r * m_tileHeight - m_viewY);
            m_renderer.DrawSpriteAt(tile);
        }
    }
    RedrawAll();
}

// A sprite added before SetAnimationList doesn't reach the animation list.
void CScene::AddAnimated(CAnimatedSprite* sprite, uint8_t layer) {
    AddSprite(sprite, layer);
    if (m_animationList) m_animationList->Add(sprite);
}

void CScene::RemoveAnimated(CAnimatedSprite* sprite) {
    RemoveSprite(sprite);
    if (m_animationList) m_animationList->Remove(sprite);
}
