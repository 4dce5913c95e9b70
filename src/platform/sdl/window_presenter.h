// Puts the 320 x 240 landscape view into the window, integer-scaled and letterboxed, with the
// gamepad's pointer drawn over it (never into the view itself). Two ways, chosen per window:
//
// - the window surface: each changed rectangle is scaled on the CPU straight into the window's
//   own pixels and only those pixels are sent to the display (X11 shared memory). No GPU
//   pipeline, no GL driver loaded: the cheapest on X11, where the window's pixels are its
//   drawable's (docs/footprint.md has the figures);
// - a streaming texture drawn by SDL's renderer, where the window surface would be a scaled
//   stand-in for the real drawable (HiDPI Wayland, KMS) or is not offered at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/view_mapping.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class WindowPresenter {
  public:
    enum class Path { Surface, Renderer };
    using Frame = std::array<uint16_t, kViewWidth * kViewHeight>;

    // view: the landscape frame the backend keeps; read on every update, never written.
    explicit WindowPresenter(const Frame& view) : m_view(view) {}
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The path SDL's video driver suits best, unless STARBREAK_PRESENT (surface or renderer)
    // says otherwise.
    static Path PreferredPath(const char* videoDriver);

    // False with error when neither path works for this window.
    bool Open(SDL_Window* window, Path path, std::string& error);
    Path CurrentPath() const { return m_path; }

    // Sends these rectangles of the view (view coordinates) to the window.
    void Update(const Rect* viewRects, int count);
    // Everything again: the window was exposed, resized or changed mode.
    void Redraw();

    // The window's drawable in pixels, and where the view sits in it.
    void OutputSize(int& width, int& height) const;
    Letterbox CurrentLetterbox() const;

    // The pad's pointer at a view point, or hidden.
    void SetPointer(bool shown, int viewX, int viewY);
    bool PointerShown() const { return m_pointerShown; }

  private:
    void UpdateSurface(const Rect* rects, int count, bool all);
    void UpdateRenderer(const Rect* rects, int count);
    bool AcquireSurface();
    // One row of the view from x0 to x1 as the player sees it: the pointer drawn over it.
    void ComposeRow(int y, int x0, int x1, uint16_t* out) const;
    Rect PointerRect() const;

    const Frame& m_view;
    SDL_Window* m_window = nullptr;
    Path m_path = Path::Surface;
    SDL_Surface* m_surface = nullptr;  // the window's; SDL owns it
    std::vector<uint32_t> m_colours;   // RGB565 -> the surface's pixel format
    uint32_t m_colourFormat = 0;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<uint16_t> m_staging;

    bool m_pointerShown = false;
    int m_pointerX = 0, m_pointerY = 0;
};

}  // namespace platform
