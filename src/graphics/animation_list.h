// The application's list of animated sprites, ticked once per unconsumed message; one scene
// redraw follows when any frame changed.
#pragma once

#include "graphics/animated_sprite.h"
#include "graphics/sprite_list.h"

class CLayeredScene;

class CAnimationList {
  public:
    void Add(CAnimatedSprite* sprite) { m_sprites.Insert(sprite, 0); }
    void Remove(CAnimatedSprite* sprite) { m_sprites.Remove(sprite); }
    void Clear() { m_sprites.Clear(); }
    void TickAll();
    void SetScene(CLayeredScene* scene) { m_scene = scene; }

    CSpriteList m_sprites;
    CLayeredScene* m_scene = nullptr;  // not owned
};
