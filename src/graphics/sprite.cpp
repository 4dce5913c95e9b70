/*
 * Binds a sprite to a borrowed picture and, if asked, allocates a save-under of the same size. The
 * constructor and SetPicture both end in SetPictureDirect, which sets all drawing state together.
 * Destroying a sprite leaves its holder alone; ReleaseHolder is what deletes it.
 */
#include "graphics/sprite.h"

CSprite::CSprite(CPictureHolder* holder, int32_t x, int32_t y, bool saveUnder, bool keyed,
                 bool blend, uint16_t key)
    : m_hasSaveUnder(saveUnder) {
    SetPicture(holder, x, y, saveUnder, keyed, blend, key);
}

CSprite::~CSprite() {
    if (m_hasSaveUnder) Release();
}

void CSprite::SetPicture(CPictureHolder* holder, int32_t x, int32_t y, bool saveUnder, bool keyed,
                         bool blend, uint16_t key) {
    m_holder = holder;
    SetPictureDirect(holder ? holder->Picture() : nullptr, x, y, saveUnder, keyed, blend, key);
}

void CSprite::SetPictureDirect(CPicture* picture, int32_t x, int32_t y, bool saveUnder, bool keyed,
                               bool blend, uint16_t key) {
    m_x = x;
    m_y = y;
    m_picture = picture;
    m_width = picture ? picture->m_width : 0;
    m_height = picture ? picture->m_height : 0;
    m_keyed = keyed;
    m_blend = blend;
    const bool hasPixels = picture && picture->m_surface && m_width > 0 && m_height > 0;
    // With no pixels to sample, 0xFFFF itself stays as the key.
    m_key = key == 0xFFFF && hasPixels ? picture->Pixel(0, 0) : key;
    // A new save-under doesn't hold the old background, so erase the sprite from the screen before
    // changing its picture.
    if (saveUnder) {
        MakeSaveUnder();
        m_hasSaveUnder = 1;
    } else {
        if (m_saveUnder) m_saveUnder->Release();
        m_saveUnder.reset();
        m_hasSaveUnder = 0;
    }
}

int32_t CSprite::MakeSaveUnder() {
    if (m_saveUnder) m_saveUnder->Release();
    m_saveUnder = std::make_unique<CPicture>();
    m_saveUnder->Create(m_width, m_height);
    return 0;
}

void CSprite::Release() {
    if (m_hasSaveUnder && m_saveUnder) m_saveUnder->Release();
    m_saveUnder.reset();
    m_hasSaveUnder = 0;
    m_picture = nullptr;
}

// Meant for a holder made with new that nothing else deletes; holders of the scene's tile sprites
// belong to ReleaseTiles.
void CSprite::ReleaseHolder() {
    if (!m_holder) return;
    m_holder->Release();
    delete m_holder;
    m_holder = nullptr;
}
