/*
 * Redraws layered sprites in a draw, present and erase cycle over the renderer's back buffer.
 * Plain sprites are redrawn when their own m_dirty is set, while save-under sprites are redrawn
 * when their layer is at or above m_lowestChangedLayer. MarkChanged updates both kinds of state,
 * and RedrawChanged consumes and resets them.
 */
#include "graphics/layered_scene.h"

#include <algorithm>

namespace {

bool Overlap(const CSprite* a, const CSprite* b) {
    // Edges that only touch do not overlap: x 0 with width 10 misses a sprite at x 10.
    return a->m_x < b->m_x + b->m_width && b->m_x < a->m_x + a->m_width &&
           a->m_y < b->m_y + b->m_height && b->m_y < a->m_y + a->m_height;
}

bool IsPlain(const CSprite* s) {
    return !s->m_saveUnder;
}

}  // namespace

void CLayeredScene::AddSprite(CSprite* sprite, uint8_t layer) {
    sprite->m_layer = layer;
    if (IsPlain(sprite)) sprite->m_dirty = 1;
    m_sprites.Insert(sprite, layer);
}

void CLayeredScene::RemoveSprite(CSprite* sprite) {
    m_sprites.Remove(sprite);
}

void CLayeredScene::DrawSprite(CSprite* sprite) {
    m_renderer.DrawSprite(sprite);
}

void CLayeredScene::DrawSpriteAndPresent(CSprite* sprite) {
    // Drops rectangles queued by earlier draws, so they are not presented here.
    m_renderer.m_dirtyCount = 0;
    m_renderer.DrawSprite(sprite);
    m_renderer.PresentDirty();
}

void CLayeredScene::DrawAllSprites() {
    for (uint32_t i = 0; i < m_sprites.m_count; ++i) m_renderer.DrawSprite(m_sprites.ItemAt(i));
}

void CLayeredScene::DrawSpriteAt(CSprite* sprite) {
    m_renderer.DrawSpriteAt(sprite);
}

void CLayeredScene::MarkChanged(CSprite* sprite) {
    m_lowestChangedLayer = std::min(m_lowestChangedLayer, sprite->m_layer);
    if (IsPlain(sprite)) sprite->m_dirty = 1;
    // Relies on layer order to stop at the first sprite not above the changed one. It moves the
    // list's cursor, so it must not run inside another cursor walk.
    for (CSprite* s = m_sprites.Last(); s && s->m_layer > sprite->m_layer; s = m_sprites.Prev()) {
        if (IsPlain(s) && !s->m_dirty && Overlap(s, sprite)) s->m_dirty = 1;
    }
}

void CLayeredScene::RedrawAll() {
    for (CSprite* s = m_sprites.First(); s; s = m_sprites.Next()) m_renderer.DrawSprite(s);
    m_renderer.PresentDirty();
    // Top down, because a save-under sprite may have saved pixels of the sprites beneath it.
    for (CSprite* s = m_sprites.Last(); s; s = m_sprites.Prev()) m_renderer.EraseSprite(s);
    m_lowestChangedLayer = kNoneChanged;
}

void CLayeredScene::MarkCoveredLaterSprites(CSprite* sprite) {
    // Walks the nodes directly: the caller's iteration holds the cursor.
    for (CSpriteList::Node* n = m_sprites.m_cursor ? m_sprites.m_cursor->next : nullptr; n;
         n = n->next) {
        CSprite* s = n->sprite;
        if (s->m_layer > sprite->m_layer && IsPlain(s) && !s->m_dirty && Overlap(s, sprite)) {
            s->m_dirty = 1;
        }
    }
}

void CLayeredScene::RedrawChanged() {
    for (CSprite* s = m_sprites.First(); s; s = m_sprites.Next()) {
        if (!IsPlain(s)) {
            // Runs even when the save-under sprite itself is not redrawn. Sprites marked here come
            // later in the list, so this same pass still draws them.
            MarkCoveredLaterSprites(s);
            if (s->m_layer >= m_lowestChangedLayer) m_renderer.DrawSprite(s);
        } else if (s->m_dirty) {
            m_renderer.DrawSprite(s);
        }
    }
    m_renderer.PresentDirty();
    for (CSprite* s = m_sprites.Last(); s; s = m_sprites.Prev()) {
        if (!IsPlain(s)) {
            // Must match the test of the drawing pass, so the layer limit and dirty flags are
            // reset only after their use here.
            if (s->m_layer >= m_lowestChangedLayer) m_renderer.EraseSprite(s);
        } else if (s->m_dirty) {
            m_renderer.EraseSprite(s);
            s->m_dirty = 0;
        }
    }
    m_lowestChangedLayer = kNoneChanged;
}
