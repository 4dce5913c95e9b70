/*
 * Owns the back buffer and hands its pixels, row stride and rectangles to the current platform
 * backend; presenting everything is one rectangle over the whole surface.
 */
#include "graphics/presenter.h"

CPresenter::CPresenter(int32_t window)
    : m_backBuffer(
          std::make_unique<CDisplaySurface>(platform::kDisplayWidth, platform::kDisplayHeight)),
      m_window(window) {}

void CPresenter::PresentAll() {
    platform::Rect whole{0, 0, m_backBuffer->m_width, m_backBuffer->m_height};
    PresentRects(&whole, 1);
}

void CPresenter::PresentRects(const platform::Rect* rects, int32_t count) {
    platform::CurrentBackend().Present(m_backBuffer->m_pixels, m_backBuffer->m_rowStride, rects,
                                       count);
}
