// The back buffer's owner: presenter, dirty rectangles, the view offset, and the clipped
// picture and sprite draws that record what they cover.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"
#include "graphics/presenter.h"
#include "graphics/sprite.h"

class CRenderer {
  public:
    static constexpr int32_t kMaxDirty = 20;
    static constexpr int32_t kScreenWidth = 240;
    static constexpr int32_t kScreenHeight = 320;
    static constexpr int32_t kNothingDone = 256;

    CRenderer();
    virtual ~CRenderer();

    void AddDirty(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void PresentDirty();
    void PresentAll();
    void GreyOutBackBuffer();
    CDisplaySurface* BackBuffer() const { return m_presenter->BackBuffer(); }

    int32_t DrawPicture(const CPicture* picture, int32_t x, int32_t y, bool keyed, uint16_t key,
                        bool blend);
    void GrabUnder(CPicture* picture, int32_t x, int32_t y);
    void DrawSprite(CSprite* sprite);
    void DrawSpriteAt(CSprite* sprite);
    void EraseSprite(CSprite* sprite);
    void EraseSpriteAt(CSprite* sprite, int32_t worldX, int32_t worldY);

    std::unique_ptr<CPresenter> m_presenter;
    platform::Rect m_dirty[kMaxDirty] = {};
    int32_t m_dirtyCount = 0;
    int32_t m_viewX = 0;
    int32_t m_viewY = 0;

  private:
    void DrawSpriteOnScreen(CSprite* sprite, int32_t dx, int32_t dy);
    void EraseSpriteOnScreen(CSprite* sprite, int32_t dx, int32_t dy);
};

// Clipped blit of one picture into another, clipped to the destination's size; records nothing.
void DrawPictureInto(const CPicture* source, CPicture* destination, int32_t x, int32_t y,
                     bool keyed, uint16_t key, bool blend);
