// Copies the back buffer, whole or as rectangles, to the main window.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/surface.h"
#include "platform/platform.h"

class CPresenter {
  public:
    // The window's client area is the display: 240 x 320.
    explicit CPresenter(int32_t window = 0);

    CDisplaySurface* BackBuffer() const { return m_backBuffer.get(); }
    void PresentAll();
    void PresentRects(const platform::Rect* rects, int32_t count);

    std::unique_ptr<CDisplaySurface> m_backBuffer;
    // The platform layer has one main window and no handles; kept for the window's identity.
    int32_t m_window = 0;
};
