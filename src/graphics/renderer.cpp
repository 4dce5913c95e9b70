/*
 * Draws pictures and sprites into g_drawTarget, clipped to the screen, and records the covered
 * areas so that PresentDirty copies just those to the window. DrawSprite and EraseSprite subtract
 * the view offset from scene positions, while DrawSpriteAt takes screen positions. A sprite with a
 * save-under grabs the background before it is drawn and puts it back when erased, so overlapping
 * sprites must be erased in the reverse order of drawing.
 */
#include "graphics/renderer.h"

#include <algorithm>

namespace {

constexpr int32_t kW = CRenderer::kScreenWidth;
constexpr int32_t kH = CRenderer::kScreenHeight;

uint32_t Area(const platform::Rect& r) {
    return static_cast<uint32_t>(r.bottom - r.top) * static_cast<uint32_t>(r.right - r.left);
}

platform::Rect Bounds(const platform::Rect& a, const platform::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// One axis of the screen clip: the destination start, and the source span that stays visible.
struct Span {
    int32_t dest, first, last;
};

// Trims the source's start where it lies before 0 and its end where it passes the limit: pos 220,
// size 50, limit 240 gives dest 220 and source 0 to 20.
Span ClipToScreen(int32_t pos, int32_t size, int32_t limit) {
    Span s{std::max(pos, 0), pos < 0 ? -pos : 0, size};
    if (size + s.dest > limit) s.last = limit - s.dest;
    s.last = std::max(s.last, s.first);  // a picture wider than the screen, far off its edge
    return s;
}

// A source larger than its destination still fills it: pos -10, size 300, limit 240 gives dest 0
// and source 10 to 250, a full 240 pixels.
Span ClipToPicture(int32_t pos, int32_t size, int32_t limit) {
    Span s = pos < 0 ? Span{0, -pos, pos + size > limit ? -pos + limit : size}
                     : Span{pos, 0, pos + size > limit ? limit - pos : size};
    s.last = std::max(s.last, s.first);
    return s;
}

bool Usable(const CPicture* picture) {
    return picture && picture->m_surface;
}

}  // namespace

CRenderer::CRenderer() : m_presenter(std::make_unique<CPresenter>()) {
    g_drawTarget = m_presenter->BackBuffer();
}

CRenderer::~CRenderer() {
    // Another renderer may have taken the global over since; its target must then stay.
    if (m_presenter && g_drawTarget == m_presenter->BackBuffer()) g_drawTarget = nullptr;
}

// Joins the new rectangle to the first stored one that passes the test. The grown rectangle isn't
// compared with the rest, so entries can overlap.
void CRenderer::AddDirty(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const platform::Rect added{left, top, right, bottom};
    for (int32_t i = 0; i < m_dirtyCount; ++i) {
        const platform::Rect u = Bounds(m_dirty[i], added);
        // Merging needs a union smaller than one and a half times both areas together. Two 10 x 10
        // squares side by side give 300 > 200 and merge; with a gap of 10 the union is 300 and
        // they stay apart.
        const uint32_t s = (3 * Area(m_dirty[i]) + 3 * Area(added)) >> 1;
        if (s > Area(u)) {
            m_dirty[i] = u;
            return;
        }
    }
    if (m_dirtyCount == kMaxDirty) {
        // No room: the last rectangle grows to cover the new one, so nothing goes unpresented.
        m_dirty[kMaxDirty - 1] = Bounds(m_dirty[kMaxDirty - 1], added);
        return;
    }
    m_dirty[m_dirtyCount++] = added;
}

void CRenderer::PresentDirty() {
    m_presenter->PresentRects(m_dirty, m_dirtyCount);
    m_dirtyCount = 0;
}

// Leaves the dirty list alone, so the next PresentDirty still copies the rectangles collected
// before.
void CRenderer::PresentAll() {
    m_presenter->PresentAll();
}

void CRenderer::GreyOutBackBuffer() {
    BackBuffer()->GreyOut();
}

// Clipping uses the screen size, not that of g_drawTarget, so the target must be at least 240 x
// 320.
int32_t CRenderer::DrawPicture(const CPicture* picture, int32_t x, int32_t y, bool keyed,
                               uint16_t key, bool blend) {
    // Reports a missing picture or surface; a picture wholly off screen returns 0, like a drawn
    // one.
    if (!Usable(picture)) return kNothingDone;
    const int32_t w = picture->m_width, h = picture->m_height;
    if (y > kH || x > kW || y + h < 0 || x + w < 0) return 0;
    if (x >= 0 && y >= 0 && x + w <= kW && y + h <= kH) {
        BlitInMode(*picture->m_surface, *g_drawTarget, x, y, picture->Whole(), keyed, key, blend);
        AddDirty(x, y, x + w, y + h);
        return 0;
    }
    const Span sx = ClipToScreen(x, w, kW), sy = ClipToScreen(y, h, kH);
    BlitInMode(*picture->m_surface, *g_drawTarget, sx.dest, sy.dest,
               Rect{sx.first, sy.first, sx.last, sy.last}, keyed, key, blend);
    AddDirty(sx.dest, sy.dest, sx.dest + (sx.last - sx.first), sy.dest + (sy.last - sy.first));
    return 0;
}

void CRenderer::GrabUnder(CPicture* picture, int32_t x, int32_t y) {
    if (!Usable(picture)) return;
    const int32_t w = picture->m_width, h = picture->m_height;
    if (y > kH || x > kW || y + h < 0 || x + w < 0) return;
    if (x >= 0 && y >= 0 && x + w <= kW && y + h <= kH) {
        BlitOpaque(*g_drawTarget, *picture->m_surface, 0, 0, Rect{x, y, x + w, y + h});
        return;
    }
    const Span sx = ClipToScreen(x, w, kW), sy = ClipToScreen(y, h, kH);
    // The grabbed part keeps its place in the picture: at x = -10 and width 50, screen columns 0
    // to 40 go to picture columns 10 to 50, where DrawPicture reads them when erasing at the same
    // position.
    BlitOpaque(
        *g_drawTarget, *picture->m_surface, sx.first, sy.first,
        Rect{sx.dest, sy.dest, sx.dest + (sx.last - sx.first), sy.dest + (sy.last - sy.first)});
}

void CRenderer::DrawSpriteOnScreen(CSprite* sprite, int32_t dx, int32_t dy) {
    if (dx + sprite->m_width <= 0 || dx >= kW) return;
    if (dy + sprite->m_height <= 0 || dy >= kH) return;
    if (sprite->m_saveUnder) GrabUnder(sprite->m_saveUnder.get(), dx, dy);
    if (sprite->m_picture) {
        DrawPicture(sprite->m_picture, dx, dy, sprite->m_keyed, sprite->m_key, sprite->m_blend);
    }
}

void CRenderer::EraseSpriteOnScreen(CSprite* sprite, int32_t dx, int32_t dy) {
    if (dx + sprite->m_width <= 0 || dx >= kW) return;
    if (dy + sprite->m_height <= 0 || dy >= kH) return;
    if (sprite->m_saveUnder) DrawPicture(sprite->m_saveUnder.get(), dx, dy, false, 0, false);
}

void CRenderer::DrawSprite(CSprite* sprite) {
    DrawSpriteOnScreen(sprite, sprite->m_x - m_viewX, sprite->m_y - m_viewY);
}

void CRenderer::DrawSpriteAt(CSprite* sprite) {
    DrawSpriteOnScreen(sprite, sprite->m_x, sprite->m_y);
}

void CRenderer::EraseSprite(CSprite* sprite) {
    EraseSpriteOnScreen(sprite, sprite->m_x - m_viewX, sprite->m_y - m_viewY);
}

// Takes the position of the matching draw, so a sprite can be erased after m_x and m_y have
// changed; the view must still be the same.
void CRenderer::EraseSpriteAt(CSprite* sprite, int32_t worldX, int32_t worldY) {
    EraseSpriteOnScreen(sprite, worldX - m_viewX, worldY - m_viewY);
}

void DrawPictureInto(const CPicture* source, CPicture* destination, int32_t x, int32_t y,
                     bool keyed, uint16_t key, bool blend) {
    if (!Usable(source) || !Usable(destination)) return;
    const int32_t W = destination->m_width, H = destination->m_height;
    const int32_t w = source->m_width, h = source->m_height;
    if (y > H || x > W || y + h < 0 || x + w < 0) return;
    if (x >= 0 && y >= 0 && x + w <= W && y + h <= H) {
        BlitInMode(*source->m_surface, *destination->m_surface, x, y, source->Whole(), keyed, key,
                   blend);
        return;
    }
    const Span sx = ClipToPicture(x, w, W), sy = ClipToPicture(y, h, H);
    BlitInMode(*source->m_surface, *destination->m_surface, sx.dest, sy.dest,
               Rect{sx.first, sy.first, sx.last, sy.last}, keyed, key, blend);
}
