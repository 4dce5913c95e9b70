// A positioned drawable: picture, scene position, layer, draw mode and an optional save-under
// picture that keeps the background behind it.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"
#include "graphics/picture_holder.h"

class CSprite {
  public:
    // A sprite with no picture yet (animated and text sprites set theirs later).
    CSprite() = default;
    // key 0xFFFF takes the picture's top-left pixel as the colour key.
    CSprite(CPictureHolder* holder, int32_t x, int32_t y, bool saveUnder, bool keyed, bool blend,
            uint16_t key);
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;
    virtual ~CSprite();

    void SetPicture(CPictureHolder* holder, int32_t x, int32_t y, bool saveUnder, bool keyed,
                    bool blend, uint16_t key);
    void SetPictureDirect(CPicture* picture, int32_t x, int32_t y, bool saveUnder, bool keyed,
                          bool blend, uint16_t key);
    int32_t MakeSaveUnder();
    void Release();
    void ReleaseHolder();

    uint8_t m_dirty = 0;
    std::unique_ptr<CPicture> m_saveUnder;
    CPicture* m_picture = nullptr;
    CPictureHolder* m_holder = nullptr;
    int32_t m_x = 0, m_y = 0;
    int32_t m_width = 0, m_height = 0;
    uint8_t m_hasSaveUnder = 0;
    uint8_t m_keyed = 0;
    uint8_t m_blend = 0;
    uint16_t m_key = 0;
    uint8_t m_layer = 0;
};
