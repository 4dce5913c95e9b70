// Sprites ordered by layer over a back buffer, and the redraw cycle: draw lowest layer first,
// present the dirty rectangles, then take the save-under sprites off again from the top down.
#pragma once

#include <cstdint>

#include "graphics/renderer.h"
#include "graphics/sprite.h"
#include "graphics/sprite_list.h"

class CLayeredScene {
  public:
    static constexpr uint8_t kNoneChanged = 255;

    CLayeredScene() = default;
    CLayeredScene(const CLayeredScene&) = delete;
    CLayeredScene& operator=(const CLayeredScene&) = delete;
    virtual ~CLayeredScene() = default;
    virtual int32_t ViewX() const = 0;
    virtual int32_t ViewY() const = 0;

    void AddSprite(CSprite* sprite, uint8_t layer);
    void RemoveSprite(CSprite* sprite);
    void DrawSprite(CSprite* sprite);
    void DrawSpriteAndPresent(CSprite* sprite);
    void DrawAllSprites();
    void DrawSpriteAt(CSprite* sprite);
    void MarkChanged(CSprite* sprite);
    void RedrawAll();
    void RedrawChanged();
    // The presenter of the back buffer, for screens and dialogs that present what they draw.
    CPresenter* Presenter() const { return m_renderer.m_presenter.get(); }

    CRenderer m_renderer;
    CSpriteList m_sprites;
    uint8_t m_lowestChangedLayer = 1;

  private:
    void MarkCoveredLaterSprites(CSprite* sprite);
};
