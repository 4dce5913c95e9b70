// A decoded picture resource, or an empty picture of a given size, held in a memory surface;
// its blits draw into g_drawTarget.
#pragma once

#include <cstdint>
#include <memory>

#include "assets/assets.h"
#include "graphics/blit.h"
#include "graphics/surface.h"

class CPicture {
  public:
    CPicture() = default;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    void Clear();
    void Load(uint32_t resourceId, int32_t width, int32_t height);
    void Load(const assets::Picture& picture) { Load(picture.id, picture.width, picture.height); }
    void Create(int32_t width, int32_t height);
    void Release();

    // Positions are unsigned 16-bit: callers pass positions already clipped to the target.
    void Draw(uint16_t x, uint16_t y) const;
    void DrawRect(uint16_t x, uint16_t y, const Rect& rect) const;
    void DrawBlend(uint16_t x, uint16_t y) const;
    void DrawBlendRect(uint16_t x, uint16_t y, const Rect& rect) const;
    void DrawKeyed(uint16_t x, uint16_t y, uint16_t key) const;
    void DrawKeyedRect(uint16_t x, uint16_t y, const Rect& rect, uint16_t key) const;
    void DrawKeyedAt(uint16_t x, uint16_t y, int32_t kx, int32_t ky) const;
    void DrawKeyedBlend(uint16_t x, uint16_t y, uint16_t key) const;
    void DrawKeyedBlendRect(uint16_t x, uint16_t y, const Rect& rect, uint16_t key) const;
    void Grab(uint16_t x, uint16_t y);
    void GrabRect(int32_t px, int32_t py, const Rect& rect);

    uint16_t Pixel(int32_t x, int32_t y) const { return m_surface->Pixel(x, y); }
    Rect Whole() const { return Rect{0, 0, m_width, m_height}; }

    std::unique_ptr<CSurface> m_surface;
    int16_t m_width = 0;
    uint16_t m_height = 0;
};
