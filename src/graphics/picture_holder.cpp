/*
 * Each Reload destroys the old picture before loading into a new CPicture, so the two are never
 * held at once.
 */
#include "graphics/picture_holder.h"

CPictureHolder::CPictureHolder(uint32_t resourceId, int32_t width, int32_t height) {
    Reload(resourceId, width, height);
}

void CPictureHolder::Reload(uint32_t resourceId, int32_t width, int32_t height) {
    Release();
    m_picture = std::make_unique<CPicture>();
    m_picture->Load(resourceId, width, height);
}

void CPictureHolder::Release() {
    if (m_picture) m_picture->Release();
    m_picture.reset();
}
