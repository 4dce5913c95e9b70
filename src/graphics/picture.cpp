/*
 * Owns a 16-bit pixel surface and forwards drawing to the blits, with g_drawTarget as the
 * destination, or as the source when grabbing. Load or Create must supply the surface before any
 * draw, grab or pixel read, and the draw target must be set. The variants without a rectangle
 * cover the whole picture.
 */
#include "graphics/picture.h"

#include "graphics/picture_codec.h"

void CPicture::Clear() {
    m_surface.reset();
    m_width = 0;
    m_height = 0;
}

void CPicture::Load(uint32_t resourceId, int32_t width, int32_t height) {
    Create(width, height);
    // The capacity is in bytes, two per pixel: 64 x 48 gives 6144. The decoder zeroes whatever the
    // stream does not fill, so a short resource leaves black pixels at the end.
    DecodePicture(resourceId, reinterpret_cast<uint8_t*>(m_surface->m_pixels),
                  static_cast<size_t>(m_height) * (m_width > 0 ? m_width : 0) * 2);
}

void CPicture::Create(int32_t width, int32_t height) {
    // Narrowing can change the size: a width of 40000 is stored as -25536, and the surface then
    // gets width 0.
    m_width = static_cast<int16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_surface.reset();
    // The surface takes the stored (16-bit) size, so fields and pixels never disagree.
    m_surface = std::make_unique<CSurface>(m_width > 0 ? m_width : 0, m_height);
}

void CPicture::Release() {
    // Unlike Clear, this keeps the width and height.
    m_surface.reset();
}

void CPicture::Draw(uint16_t x, uint16_t y) const {
    BlitOpaqueWhole(*m_surface, *g_drawTarget, x, y);
}

void CPicture::DrawRect(uint16_t x, uint16_t y, const Rect& rect) const {
    BlitOpaque(*m_surface, *g_drawTarget, x, y, rect);
}

void CPicture::DrawBlend(uint16_t x, uint16_t y) const {
    DrawBlendRect(x, y, Whole());
}

void CPicture::DrawBlendRect(uint16_t x, uint16_t y, const Rect& rect) const {
    BlitBlend(*m_surface, *g_drawTarget, x, y, rect);
}

void CPicture::DrawKeyed(uint16_t x, uint16_t y, uint16_t key) const {
    DrawKeyedRect(x, y, Whole(), key);
}

void CPicture::DrawKeyedRect(uint16_t x, uint16_t y, const Rect& rect, uint16_t key) const {
    BlitKeyed(*m_surface, *g_drawTarget, x, y, rect, key);
}

void CPicture::DrawKeyedAt(uint16_t x, uint16_t y, int32_t kx, int32_t ky) const {
    // The transparent colour is read from the picture's own pixel at (kx, ky), which must lie
    // inside it.
    DrawKeyed(x, y, Pixel(kx, ky));
}

void CPicture::DrawKeyedBlend(uint16_t x, uint16_t y, uint16_t key) const {
    DrawKeyedBlendRect(x, y, Whole(), key);
}

void CPicture::DrawKeyedBlendRect(uint16_t x, uint16_t y, const Rect& rect, uint16_t key) const {
    BlitKeyedBlend(*m_surface, *g_drawTarget, x, y, rect, key);
}

void CPicture::Grab(uint16_t x, uint16_t y) {
    // The picture's size sets the area copied: 16 x 8 at (10, 20) reads {10, 20, 26, 28}, which
    // must fit inside the target.
    BlitOpaque(*g_drawTarget, *m_surface, 0, 0, Rect{x, y, x + m_width, y + m_height});
}

void CPicture::GrabRect(int32_t px, int32_t py, const Rect& rect) {
    BlitOpaque(*g_drawTarget, *m_surface, px, py, rect);
}
