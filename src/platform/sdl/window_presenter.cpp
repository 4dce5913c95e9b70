/*
 * Draws the 16-bit view, with the pad's crosshair laid over it, into a window of whatever size.
 * Open settles on one of two paths: writing pixels straight into the window's surface, or
 * uploading textures to an SDL renderer. After that, Update takes the view rectangles that
 * changed, and Redraw takes the whole view. On both paths FitView places the view, whole-number
 * scales repeat pixels and other sizes go through m_scaler, which must be configured for the
 * current box before ScaleFit runs. ComposeRow supplies the view rows for both, so the crosshair
 * never gets into the view's own pixels.
 */
#include "platform/sdl/window_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The pad's crosshair: four arms around a dot, white with a black edge so it reads on every
// part of the scene.
constexpr int kPointerSize = 15, kPointerHalf = kPointerSize / 2;
// kClear has to stay zero, because the mask starts out zero-filled and the edge pass looks for
// cells still holding that value.
enum : uint8_t { kClear = 0, kEdge = 1, kInk = 2 };

struct PointerMask {
    uint8_t at[kPointerSize][kPointerSize] = {};
    // Two passes: the ink first, then an edge on each clear cell that touches ink, diagonals
    // included. Along an arm's axis the ink lies at distance 0 and at 3 to 7; distance 1 touches
    // the dot and distance 2 touches the arm, so both become edge. The second pass looks only for
    // kInk, so edges don't spread from other edges.
    constexpr PointerMask() {
        auto arm = [](int d) { return d >= 3 && d <= kPointerHalf; };
        for (int y = 0; y < kPointerSize; ++y)
            for (int x = 0; x < kPointerSize; ++x) {
                const int dx = x - kPointerHalf, dy = y - kPointerHalf;
                const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
                if ((dx == 0 && (arm(ay) || ay == 0)) || (dy == 0 && arm(ax))) at[y][x] = kInk;
            }
        for (int y = 0; y < kPointerSize; ++y)
            for (int x = 0; x < kPointerSize; ++x) {
                if (at[y][x] != kClear) continue;
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    for (int nx = x - 1; nx <= x + 1; ++nx)
                        if (ny >= 0 && nx >= 0 && ny < kPointerSize && nx < kPointerSize &&
                            at[ny][nx] == kInk)
                            at[y][x] = kEdge;
            }
    }
};
constexpr PointerMask kPointer;

// A rectangle wholly outside the view comes back inverted, not as zeros: one starting 5 columns
// past the right side gets left = kViewWidth + 5 and right = kViewWidth. Callers that go on to
// draw test the result with Empty.
Rect Clip(const Rect& r) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kViewWidth),
            std::min(r.bottom, kViewHeight)};
}

bool Empty(const Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Stores one mapped colour in a surface pixel of the given size. The memcpy calls avoid any demand
// on alignment; a 3-byte pixel is written lowest byte first.
void Put(uint8_t* p, int bytes, uint32_t c) {
    switch (bytes) {
        case 4:
            std::memcpy(p, &c, 4);
            break;
        case 2: {
            const auto v = static_cast<uint16_t>(c);
            std::memcpy(p, &v, 2);
            break;
        }
        default:
            for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(c >> (8 * i));
    }
}

}  // namespace

// Textures go before the renderer, since destroying a renderer also destroys its textures and
// would leave these pointers dangling. The window surface belongs to the window and is not freed
// here.
WindowPresenter::~WindowPresenter() {
    if (m_fitTexture) SDL_DestroyTexture(m_fitTexture);
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

// The environment variable wins over the driver's name, but only with one of the two exact words;
// another value is ignored. A null driver name ends up at the renderer.
WindowPresenter::Path WindowPresenter::PreferredPath(const char* videoDriver) {
    if (const char* forced = std::getenv("STARBREAK_PRESENT")) {
        if (!std::strcmp(forced, "surface")) return Path::Surface;
        if (!std::strcmp(forced, "renderer")) return Path::Renderer;
    }
    // X11's window surface is the drawable itself, pixel for pixel, in shared memory, and a
    // page's is its canvas. Other drivers stand a texture in for it anyway, scaled to points on
    // HiDPI.
    for (const char* direct : {"x11", "dummy", "offscreen", "emscripten"})
        if (videoDriver && !std::strcmp(videoDriver, direct)) return Path::Surface;
    return Path::Renderer;
}

// A surface that cannot be had is not an error: the path switches to the renderer, and only a
// failure there returns false. On success the first frame has already been drawn.
bool WindowPresenter::Open(SDL_Window* window, Path path, std::string& error) {
    m_window = window;
    m_path = path;
    if (path == Path::Surface) {
        // SDL would otherwise test for a hardware GL driver first, loading one to find out.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (AcquireSurface()) {
            Redraw();
            return true;
        }
        m_path = Path::Renderer;
    }
    m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565,
                                      SDL_TEXTUREACCESS_STREAMING, kViewWidth, kViewHeight);
    // Without a renderer no texture was created either, so this one test covers both failures.
    if (!m_texture) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    const Rect all{0, 0, kViewWidth, kViewHeight};
    UpdateRenderer(&all, 1);
    return true;
}

// Fetches the surface anew for each draw and keeps a table from every 16-bit view colour to the
// surface's own pixel value, so drawing costs one lookup per pixel.
bool WindowPresenter::AcquireSurface() {
    // SDL makes a new surface after a resize; asking again is cheap when nothing changed.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface || surface->format->BytesPerPixel < 2) return false;
    m_surface = surface;
    // The table depends only on the pixel format, so a resize that keeps the format doesn't
    // rebuild it.
    if (m_colourFormat != surface->format->format) {
        m_colourFormat = surface->format->format;
        m_colours.resize(65536);
        for (uint32_t v = 0; v < 65536; ++v) {
            // The top bits are repeated in the low ones so that the full range is reached: red 31
            // becomes 248 | 7 = 255 and red 16 becomes 128 | 4 = 132, where a plain shift would
            // stop at 248.
            const unsigned r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
            m_colours[v] = SDL_MapRGB(surface->format, static_cast<Uint8>(r << 3 | r >> 2),
                                      static_cast<Uint8>(g << 2 | g >> 4),
                                      static_cast<Uint8>(b << 3 | b >> 2));
        }
    }
    return true;
}

// Answers in pixels, not in the window's points, and falls back to the view's own size when there
// is nothing to ask.
void WindowPresenter::OutputSize(int& width, int& height) const {
    width = kViewWidth;
    height = kViewHeight;
    if (m_path == Path::Surface && m_window)
        SDL_GetWindowSizeInPixels(m_window, &width, &height);
    else if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
}

Letterbox WindowPresenter::CurrentLetterbox() const {
    int w = 0, h = 0;
    OutputSize(w, h);
    return FitView(w, h, m_mode);
}

// A new mode can move and resize the box, so changed rectangles would not be enough. On the
// renderer path the two kinds of scaling also keep separate textures, and only the one in use is
// kept up to date.
void WindowPresenter::SetViewMode(ViewMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    Redraw();
}

void WindowPresenter::Update(const Rect* viewRects, int count) {
    if (m_path == Path::Surface)
        UpdateSurface(viewRects, count, false);
    else
        UpdateRenderer(viewRects, count);
}

void WindowPresenter::Redraw() {
    const Rect all{0, 0, kViewWidth, kViewHeight};
    if (m_path == Path::Surface)
        UpdateSurface(&all, 1, true);
    else
        UpdateRenderer(&all, 1);
}

// The right and bottom sides are exclusive, hence the + 1: a pointer at x = 100 covers columns 93
// to 107 and gives 93 to 108. Near the view's border the rectangle is cut, at x = 0 to columns 0
// to 7.
Rect WindowPresenter::PointerRect() const {
    return Clip({m_pointerX - kPointerHalf, m_pointerY - kPointerHalf,
                 m_pointerX + kPointerHalf + 1, m_pointerY + kPointerHalf + 1});
}

void WindowPresenter::SetPointer(bool shown, int viewX, int viewY) {
    viewX = std::clamp(viewX, 0, kViewWidth - 1);
    viewY = std::clamp(viewY, 0, kViewHeight - 1);
    // Nothing to draw when the pointer stays hidden, wherever it is said to be, or stays shown in
    // the same place.
    if (shown == m_pointerShown && (!shown || (viewX == m_pointerX && viewY == m_pointerY))) return;
    Rect rects[2];
    int count = 0;
    // The old place must be taken before the position changes; redrawing it from the view is what
    // erases the crosshair there.
    if (m_pointerShown) rects[count++] = PointerRect();
    m_pointerShown = shown;
    m_pointerX = viewX;
    m_pointerY = viewY;
    if (shown) rects[count++] = PointerRect();
    Update(rects, count);
}

// Copies columns x0 up to but not including x1 of view row y, so out[0] is column x0, then paints
// the crosshair over the copy where the two overlap.
void WindowPresenter::ComposeRow(int y, int x0, int x1, uint16_t* out) const {
    std::memcpy(out, &m_view[static_cast<size_t>(y) * kViewWidth + x0],
                static_cast<size_t>(x1 - x0) * 2);
    const int my = y - (m_pointerY - kPointerHalf);
    if (!m_pointerShown || my < 0 || my >= kPointerSize) return;
    const int from = std::max(x0, m_pointerX - kPointerHalf);
    const int to = std::min(x1, m_pointerX + kPointerHalf + 1);
    for (int x = from; x < to; ++x) {
        const uint8_t m = kPointer.at[my][x - (m_pointerX - kPointerHalf)];
        if (m != kClear) out[x - x0] = m == kInk ? 0xFFFF : 0x0000;
    }
}

void WindowPresenter::UpdateSurface(const Rect* rects, int count, bool all) {
    // The size is read before AcquireSurface, which may put a different surface in m_surface;
    // afterwards the change could not be noticed.
    const int oldW = m_surface ? m_surface->w : -1, oldH = m_surface ? m_surface->h : -1;
    if (!AcquireSurface()) return;
    SDL_Surface* s = m_surface;
    const Rect whole{0, 0, kViewWidth, kViewHeight};
    if (s->w != oldW || s->h != oldH) all = true;  // a new surface holds nothing yet
    if (all) {
        rects = &whole;
        count = 1;
    }
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    // Scaling writes only inside the box, so this fill is what makes the bars around it black.
    if (all) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    const Letterbox box = FitView(s->w, s->h, m_mode);
    // Configured only when the box's size changes; a whole-number scale doesn't use the scaler at
    // all.
    if (!box.Whole() && (m_scaler.OutWidth() != box.width || m_scaler.OutHeight() != box.height))
        m_scaler.Configure(kViewWidth, kViewHeight, box.width, box.height);
    std::vector<SDL_Rect> sent;
    sent.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Rect r = Clip(rects[i]);
        if (Empty(r)) continue;
        const Rect out =
            box.Whole()
                ? ScaleWhole(box, r)
                : ScaleFit({static_cast<uint8_t*>(s->pixels), s->pitch, s->format->BytesPerPixel,
                            s->w, s->h, box.x, box.y, m_colours.data()},
                           r);
        if (!Empty(out))
            sent.push_back({out.left, out.top, out.right - out.left, out.bottom - out.top});
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // A full redraw also touched the bars, which are in none of the rectangles, so the whole
    // window is sent.
    if (all)
        SDL_UpdateWindowSurface(m_window);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(m_window, sent.data(), static_cast<int>(sent.size()));
}

// Turns each view pixel into an n by n block and returns the surface area written, empty when all
// of it is clipped away. With box.x = 10 and n = 3, view columns 5 to 6 fill surface columns 25 to
// 30.
Rect WindowPresenter::ScaleWhole(const Letterbox& box, const Rect& r) {
    SDL_Surface* s = m_surface;
    const int bytes = s->format->BytesPerPixel, n = box.scale;
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    // The rectangle in the surface, clipped to it (a window smaller than the view).
    const int ox0 = std::max(box.x + r.left * n, 0), ox1 = std::min(box.x + r.right * n, s->w);
    const int oy0 = std::max(box.y + r.top * n, 0), oy1 = std::min(box.y + r.bottom * n, s->h);
    if (ox0 >= ox1 || oy0 >= oy1) return {};
    const size_t span = static_cast<size_t>(ox1 - ox0) * bytes;
    uint16_t row[kViewWidth];
    // No view row is -1, so the first line is always composed and the copy below never reads a
    // line this call did not write.
    int composed = -1;
    for (int oy = oy0; oy < oy1; ++oy) {
        uint8_t* dst =
            pixels + static_cast<ptrdiff_t>(oy) * s->pitch + static_cast<ptrdiff_t>(ox0) * bytes;
        const int vy = (oy - box.y) / n;
        if (vy == composed) {  // the same view row again: copy the line above
            std::memcpy(dst, dst - s->pitch, span);
            continue;
        }
        composed = vy;
        ComposeRow(vy, r.left, r.right, row);
        // Whole blocks only: a rectangle clipped at either side may begin or end inside a block
        // and takes the slower loop below.
        if (bytes == 4 && ox0 == box.x + r.left * n && ox1 == box.x + r.right * n) {
            auto* d = reinterpret_cast<uint32_t*>(dst);  // 32-bit rows are 4-aligned
            for (int k = 0; k < r.right - r.left; ++k) {
                const uint32_t c = m_colours[row[k]];
                for (int j = 0; j < n; ++j) *d++ = c;
            }
            continue;
        }
        // Each pixel finds its own view column, which holds under clipping too: with box.x = -4, n
        // = 3 and r.left = 0, surface column 0 reads view column 4 / 3 = 1.
        for (int ox = ox0; ox < ox1; ++ox, dst += bytes)
            Put(dst, bytes, m_colours[row[(ox - box.x) / n - r.left]]);
    }
    return {ox0, oy0, ox1, oy1};
}

// Scales by a factor that is not whole, blending where an output pixel straddles two view pixels.
// Columns are scaled first, one view row at a time, and two such rows are then blended. The area
// returned can be larger than the rectangle's own blocks, and the caller has to send all of it.
Rect WindowPresenter::ScaleFit(const Target& to, const Rect& r) {
    const int bytes = to.bytes;
    // Every output pixel that reads the rectangle: its blocks and the seams around them.
    const FitScaler::Span cols = m_scaler.ColumnsOf(r.left, r.right);
    const FitScaler::Span rows = m_scaler.RowsOf(r.top, r.bottom);
    const int ox0 = std::max(to.x + cols.first, 0), ox1 = std::min(to.x + cols.last, to.width);
    const int oy0 = std::max(to.y + rows.first, 0), oy1 = std::min(to.y + rows.last, to.height);
    if (ox0 >= ox1 || oy0 >= oy1) return {};
    const int x0 = ox0 - to.x, x1 = ox1 - to.x, width = x1 - x0;
    // A seam column reads the view column beyond the rectangle too.
    const FitScaler::Span source = m_scaler.SourceColumns(x0, x1);
    uint16_t view[kViewWidth];
    for (auto& line : m_scaled) line.resize(static_cast<size_t>(width));
    m_line.resize(static_cast<size_t>(width));
    // The two kept rows are valid only for this rectangle's columns and the view as it is now, so
    // each call starts by forgetting them.
    m_scaledRow[0] = m_scaledRow[1] = -1;
    auto scaled = [&](int vy) -> const uint16_t* {
        for (int i = 0; i < 2; ++i)
            if (m_scaledRow[i] == vy) return m_scaled[i].data();
        // Rows are asked for in order: the older of the two is the one to replace.
        const int i = m_scaledRow[0] < m_scaledRow[1] ? 0 : 1;
        ComposeRow(vy, source.first, source.last, view);
        m_scaler.ScaleRow(view, source.first, x0, x1, m_scaled[i].data());
        m_scaledRow[i] = vy;
        return m_scaled[i].data();
    };
    const size_t span = static_cast<size_t>(width) * bytes;
    const FitScaler::Tap* above = nullptr;
    for (int oy = oy0; oy < oy1; ++oy) {
        uint8_t* dst =
            to.pixels + static_cast<ptrdiff_t>(oy) * to.pitch + static_cast<ptrdiff_t>(ox0) * bytes;
        const FitScaler::Tap& tap = m_scaler.Row(oy - to.y);
        // Copying is right only if neither line is blended and both read the same view row. Since
        // above starts out null, the line copied from was written by this call.
        if (above && !tap.next && !above->next && above->from == tap.from) {
            std::memcpy(dst, dst - to.pitch, span);  // the same view row again
            continue;
        }
        above = &tap;
        const uint16_t* line = scaled(tap.from);
        // A nonzero next is the weight of the following view row. Both rows stay available
        // together because two are kept, and the second request replaces the other one.
        if (tap.next) {
            const uint16_t* below = scaled(tap.from + 1);
            for (int k = 0; k < width; ++k)
                m_line[static_cast<size_t>(k)] = FitScaler::Blend(line[k], below[k], tap.next);
            line = m_line.data();
        }
        // Without a colour table the target already holds the view's 16-bit format, as RenderFit's
        // frame does, and the line is copied as it is.
        if (!to.colours) {
            std::memcpy(dst, line, span);
        } else if (bytes == 4) {
            auto* d = reinterpret_cast<uint32_t*>(dst);
            for (int k = 0; k < width; ++k) d[k] = to.colours[line[k]];
        } else {
            for (int k = 0; k < width; ++k, dst += bytes) Put(dst, bytes, to.colours[line[k]]);
        }
    }
    return {ox0, oy0, ox1, oy1};
}

// Merges the changed rectangles into one bounding box for a single upload. Rectangles 0,0 to 10,10
// and 50,20 to 60,30 upload 0,0 to 60,30, including unchanged pixels between them.
void WindowPresenter::UpdateRenderer(const Rect* rects, int count) {
    if (!m_renderer || !m_texture) return;
    const Letterbox lb = CurrentLetterbox();
    if (!lb.Whole()) {
        RenderFit(lb, rects, count);
        return;
    }
    // Starts inverted so that the first rectangle replaces every side; if none is left after
    // clipping it stays empty and the upload is skipped, but the frame is still presented.
    Rect box{kViewWidth, kViewHeight, 0, 0};
    for (int i = 0; i < count; ++i) {
        const Rect r = Clip(rects[i]);
        if (Empty(r)) continue;
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    }
    if (!Empty(box)) {
        const int w = box.right - box.left, h = box.bottom - box.top;
        m_staging.resize(static_cast<size_t>(w) * h);
        for (int y = box.top; y < box.bottom; ++y)
            ComposeRow(y, box.left, box.right, &m_staging[static_cast<size_t>(y - box.top) * w]);
        const SDL_Rect area{box.left, box.top, w, h};
        SDL_UpdateTexture(m_texture, &area, m_staging.data(), w * 2);
    }
    // A renderer's back buffer is undefined after a present, so each frame is cleared and drawn in
    // full, however little changed.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect dest{lb.x, lb.y, lb.width, lb.height};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
    SDL_RenderPresent(m_renderer);
}

// Scales on the CPU into m_fitFrame and uploads the parts that changed to a texture of exactly the
// box's size, so the renderer copies it without scaling again.
void WindowPresenter::RenderFit(const Letterbox& box, const Rect* rects, int count) {
    const Rect whole{0, 0, kViewWidth, kViewHeight};
    int w = 0, h = 0;
    if (m_fitTexture) SDL_QueryTexture(m_fitTexture, nullptr, nullptr, &w, &h);
    // With no texture yet w and h are still 0, so the first call comes through here as well as
    // each change of size. Texture, frame and scaler must change together, as ScaleFit writes the
    // frame by the scaler's measurements.
    if (w != box.width || h != box.height) {
        if (m_fitTexture) SDL_DestroyTexture(m_fitTexture);
        m_fitTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565,
                                         SDL_TEXTUREACCESS_STREAMING, box.width, box.height);
        if (!m_fitTexture) return;
        m_fitFrame.assign(static_cast<size_t>(box.width) * box.height, 0);
        m_scaler.Configure(kViewWidth, kViewHeight, box.width, box.height);
        rects = &whole;  // a new texture holds nothing yet
        count = 1;
    }
    // The frame holds only the box, so its origin is 0, 0; the box's place in the window is
    // applied when the texture is copied.
    const Target frame{reinterpret_cast<uint8_t*>(m_fitFrame.data()),
                       box.width * 2,
                       2,
                       box.width,
                       box.height,
                       0,
                       0,
                       nullptr};
    for (int i = 0; i < count; ++i) {
        const Rect r = Clip(rects[i]);
        if (Empty(r)) continue;
        const Rect out = ScaleFit(frame, r);
        if (Empty(out)) continue;
        const SDL_Rect area{out.left, out.top, out.right - out.left, out.bottom - out.top};
        // The source starts at the area's first pixel but steps by the full frame's width, because
        // the area is a window into m_fitFrame and not a packed copy.
        SDL_UpdateTexture(m_fitTexture, &area,
                          &m_fitFrame[static_cast<size_t>(out.top) * box.width + out.left],
                          box.width * 2);
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect dest{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(m_renderer, m_fitTexture, nullptr, &dest);
    SDL_RenderPresent(m_renderer);
}

}  // namespace platform
