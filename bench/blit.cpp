// The four blit modes on the 240 x 320 back buffer, against SDL2's blits of RGB565 surfaces
// with the nearest settings, and the opaque blit against memcpy of the same rows.
#include "graphics/blit.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "graphics/surface.h"

namespace {

// The colour the keyed blits are told to skip, given in the same RGB565 value to our blits and to
// SDL's.
constexpr uint16_t kKey = 0xF81F;

enum Shape { kSprite, kFullScreen };

// Size of the source picture and where its top-left corner lands on the back buffer.
struct Case {
    int width, height, x, y;
};

// The sprite is centred: (240 - 48) / 2 = 96 and (320 - 48) / 2 = 136. The full-screen case covers
// the buffer exactly, so neither shape needs clipping.
Case CaseOf(Shape shape) {
    return shape == kSprite ? Case{48, 48, 96, 136} : Case{240, 320, 0, 0};
}

// Sprites are discs covering about half their box; full-screen pictures carry a random mask.
uint16_t PixelOf(Shape shape, int x, int y, std::mt19937& rng) {
    // 0x0821 sets the lowest bit of red, green and blue, so no channel of a drawn colour is zero.
    const uint16_t colour = static_cast<uint16_t>(rng() | 0x0821);
    if (shape == kSprite) {
        // Radius 19 around (24, 24): on the middle row x runs from 6 to 42, and the area is about
        // 1134 of the 2304 pixels.
        const int dx = x - 24, dy = y - 24;
        return dx * dx + dy * dy < 19 * 19 ? (colour == kKey ? 0x1234 : colour) : kKey;
    }
    // A second draw decides the mask, so about half the pixels are the key, scattered singly
    // rather than in the long runs a disc gives.
    return rng() % 2 ? kKey : (colour == kKey ? 0x1234 : colour);
}

std::unique_ptr<CSurface> Picture(Shape shape) {
    const Case c = CaseOf(shape);
    auto s = std::make_unique<CSurface>(c.width, c.height);
    // The fixed seed gives each benchmark of a shape the same pixels, so their times can be
    // compared.
    std::mt19937 rng(1);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) s->SetPixel(x, y, PixelOf(shape, x, y, rng));
    return s;
}

// Random pixels from another seed than the pictures use, so a blend mixes two unrelated values.
std::unique_ptr<CSurface> BackBuffer() {
    auto s = std::make_unique<CSurface>(240, 320);
    std::mt19937 rng(2);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) s->SetPixel(x, y, static_cast<uint16_t>(rng()));
    return s;
}

// Blit is a template parameter, so each lambda has its own type and can be inlined into the timed
// loop. The surfaces are made before the loop and the destination is not refilled, so a blend
// works on the result of the pass before.
template <typename Blit>
void RunOurs(benchmark::State& state, Shape shape, Blit blit) {
    const Case c = CaseOf(shape);
    auto source = Picture(shape);
    auto dest = BackBuffer();
    const Rect whole{0, 0, c.width, c.height};
    for (auto _ : state) {
        blit(*source, *dest, c.x, c.y, whole);
        // Together these two make the compiler treat the pixels as read after each pass, so it
        // cannot drop or merge the writes.
        benchmark::DoNotOptimize(dest->m_pixels);
        benchmark::ClobberMemory();
    }
    // An item is one pixel of the box, skipped key pixels included: 2304 a pass for the sprite,
    // 76800 for the full screen.
    state.SetItemsProcessed(state.iterations() * c.width * c.height);
}

void BM_OursOpaque(benchmark::State& state) {
    RunOurs(state, Shape(state.range(0)),
            [](auto& s, auto& d, int x, int y, const Rect& r) { BlitOpaque(s, d, x, y, r); });
}
void BM_OursKeyed(benchmark::State& state) {
    RunOurs(state, Shape(state.range(0)),
            [](auto& s, auto& d, int x, int y, const Rect& r) { BlitKeyed(s, d, x, y, r, kKey); });
}
void BM_OursBlend(benchmark::State& state) {
    RunOurs(state, Shape(state.range(0)),
            [](auto& s, auto& d, int x, int y, const Rect& r) { BlitBlend(s, d, x, y, r); });
}
void BM_OursKeyedBlend(benchmark::State& state) {
    RunOurs(state, Shape(state.range(0)), [](auto& s, auto& d, int x, int y, const Rect& r) {
        BlitKeyedBlend(s, d, x, y, r, kKey);
    });
}

void BM_MemcpyRows(benchmark::State& state) {
    const Case c = CaseOf(Shape(state.range(0)));
    auto source = Picture(Shape(state.range(0)));
    auto dest = BackBuffer();
    for (auto _ : state) {
        // Copied row by row because a sprite fills only part of each destination row: 96 bytes for
        // the sprite, 480 for the full screen.
        for (int j = 0; j < c.height; ++j)
            std::memcpy(dest->Row(c.y + j) + c.x, source->Row(j), static_cast<size_t>(c.width) * 2);
        benchmark::DoNotOptimize(dest->m_pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c.width * c.height);
}

// SdlCases runs from the first to the last enumerator, so a new mode has to go between them to be
// measured.
enum SdlMode { kSdlOpaque, kSdlKey, kSdlKeyRle, kSdlAlpha128, kSdlKeyAlpha128 };

void BM_Sdl(benchmark::State& state) {
    const Shape shape = Shape(state.range(0));
    const SdlMode mode = SdlMode(state.range(1));
    const Case c = CaseOf(shape);
    auto picture = Picture(shape);
    auto back = BackBuffer();
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dest = SDL_CreateRGBSurfaceWithFormat(0, 240, 320, 16, SDL_PIXELFORMAT_RGB565);
    // SDL chooses the pitch and may pad the rows, so each row's start is found from the pitch in
    // bytes and not from the width.
    for (int y = 0; y < c.height; ++y)
        std::memcpy(static_cast<uint8_t*>(source->pixels) + y * source->pitch, picture->Row(y),
                    static_cast<size_t>(c.width) * 2);
    for (int y = 0; y < 320; ++y)
        std::memcpy(static_cast<uint8_t*>(dest->pixels) + y * dest->pitch, back->Row(y), 480);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (mode == kSdlKey || mode == kSdlKeyRle || mode == kSdlKeyAlpha128)
        SDL_SetColorKey(source, SDL_TRUE, kKey);
    // SDL does the run-length encoding at the next blit, so the first pass of the loop carries its
    // cost.
    if (mode == kSdlKeyRle) SDL_SetSurfaceRLE(source, 1);
    // The alpha modulation counts only in blend mode, which is why the mode set above is replaced
    // here; 128 of 255 is about half.
    if (mode == kSdlAlpha128 || mode == kSdlKeyAlpha128) {
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(source, 128);
    }
    SDL_Rect at{c.x, c.y, c.width, c.height};
    for (auto _ : state) {
        // SDL_BlitSurface writes the clipped rectangle back into its last argument, so each pass
        // starts from a fresh copy.
        SDL_Rect where = at;
        SDL_BlitSurface(source, nullptr, dest, &where);
        benchmark::DoNotOptimize(dest->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c.width * c.height);
    SDL_FreeSurface(source);
    SDL_FreeSurface(dest);
}

void Shapes(benchmark::internal::Benchmark* b) {
    b->Arg(kSprite)->Arg(kFullScreen);
}
// Two shapes by five modes make ten runs; BM_Sdl reads the shape from range(0) and the mode from
// range(1).
void SdlCases(benchmark::internal::Benchmark* b) {
    for (int shape : {kSprite, kFullScreen})
        for (int mode = kSdlOpaque; mode <= kSdlKeyAlpha128; ++mode) b->Args({shape, mode});
}

BENCHMARK(BM_OursOpaque)->Apply(Shapes);
BENCHMARK(BM_OursKeyed)->Apply(Shapes);
BENCHMARK(BM_OursBlend)->Apply(Shapes);
BENCHMARK(BM_OursKeyedBlend)->Apply(Shapes);
BENCHMARK(BM_MemcpyRows)->Apply(Shapes);
BENCHMARK(BM_Sdl)->Apply(SdlCases);

}  // namespace

BENCHMARK_MAIN();
