#include "graphics/animation_list.h"

#include "graphics/layered_scene.h"

void CAnimationList::TickAll() {
    CSprite* sprite = m_sprites.First();
    if (!sprite) return;
    bool changed = false;
    const uint16_t count = m_sprites.m_count;
    for (uint16_t i = 0; i < count && sprite; ++i, sprite = m_sprites.Next()) {
        if (static_cast<CAnimatedSprite*>(sprite)->Tick() && m_scene) {
            // MarkChanged walks the scene's list; this iteration holds the animation list's cursor.
            m_scene->MarkChanged(sprite);
            changed = true;
        }
    }
    if (changed) m_scene->RedrawAll();
}
