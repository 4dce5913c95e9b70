// Puts the 320 x 240 landscape view into the window, letterboxed, integer-scaled or (fit mode)
// sharp-scaled to the largest 4:3 size, with the gamepad's pointer drawn over it (never into
// the view itself). Two ways, chosen per window:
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

#include "platform/fit_scaler.h"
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

    // Whole multiples with black bars, or the largest 4:3 view; redraws when it changes.
    void SetViewMode(ViewMode mode);
    ViewMode CurrentViewMode() const { return m_mode; }

    // The window's drawable in pixels, and where the view sits in it.
    void OutputSize(int& width, int& height) const;
    Letterbox CurrentLetterbox() const;

    // The pad's pointer at a view point, or hidden.
    void SetPointer(bool shown, int viewX, int viewY);
    bool PointerShown() const { return m_pointerShown; }

  private:
    void UpdateSurface(const Rect* rects, int count, bool all);
    // Pixels to scale into: the window surface, or the fit view's own frame for the renderer.
    struct Target {
        uint8_t* pixels;
        int pitch, bytes, width, height;
        int x, y;                 // where the view's top left lies in it
        const uint32_t* colours;  // RGB565 -> its pixel format; null: RGB565 as it is
    };
    // One view rectangle into the surface: whole blocks, or through the fit scaler. Answers
    // the part of the target it wrote (empty when none).
    Rect ScaleWhole(const Letterbox& box, const Rect& r);
    Rect ScaleFit(const Target& to, const Rect& r);
    void UpdateRenderer(const Rect* rects, int count);
    // The fit view through the renderer: scaled on the CPU as for the surface (the same pixels;
    // a GPU filter through a target texture cost several times as much under software GL),
    // sent as a texture of the view's output size and drawn one to one.
    void RenderFit(const Letterbox& box, const Rect* rects, int count);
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
    SDL_Texture* m_fitTexture = nullptr;  // the fit view at its output size
    std::vector<uint16_t> m_fitFrame;     // what it holds
    std::vector<uint16_t> m_staging;

    ViewMode m_mode = ViewMode::Integer;
    FitScaler m_scaler;
    // Scaled view rows of the rectangle in hand, by the view row they came from (-1: none).
    std::vector<uint16_t> m_scaled[2];
    int m_scaledRow[2] = {-1, -1};
    std::vector<uint16_t> m_line;

    bool m_pointerShown = false;
    int m_pointerX = 0, m_pointerY = 0;
};

}  // namespace platform
