// The owner of one picture loaded by resource id.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"

class CPictureHolder {
  public:
    CPictureHolder(uint32_t resourceId, int32_t width, int32_t height);
    explicit CPictureHolder(const assets::Picture& picture)
        : CPictureHolder(picture.id, picture.width, picture.height) {}

    void Reload(uint32_t resourceId, int32_t width, int32_t height);
    void Release();
    // Borrowed, and null after Release. Reload makes a different object, so a sprite holding the
    // old pointer must be given the new one.
    CPicture* Picture() const { return m_picture.get(); }

    std::unique_ptr<CPicture> m_picture;
};
