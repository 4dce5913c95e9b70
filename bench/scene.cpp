// A full scene redraw as the game does after each scroll step: background tiles, then 40
// sprites of mixed modes, some with save-under, presented and erased again.
#include "graphics/scene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "platform/headless/headless_backend.h"

namespace {

// Presents cost the platform's copy, not ours: measured without it.
class QuietBackend : public platform::HeadlessBackend {
  public:
    void Present(const uint16_t*, int, const platform::Rect*, int) override {}
};

void BM_SceneDrawTiles40Sprites(benchmark::State& state) {
    QuietBackend backend;
    platform::SetBackend(&backend);
    auto scene = std::make_unique<CScene>(1, 3, 240, 320);
    // Rows 0, 1 and 2 get the numbers 148, 147 and 146.
    scene->BuildTiles([](int32_t, int32_t row) { return static_cast<uint32_t>(148 - row); });
    std::mt19937 rng(4);
    // The bounds repeat the 1 x 3 grid given to the constructor. Each tile is filled with one
    // colour, so the tile art plays no part in the result.
    for (int c = 0; c < 1; ++c)
        for (int r = 0; r < 3; ++r)
            scene->m_tileHolders[c][r]->Picture()->m_surface->Fill(static_cast<uint16_t>(rng()));

    std::vector<std::unique_ptr<CPictureHolder>> holders;
    std::vector<std::unique_ptr<CSprite>> sprites;
    for (int i = 0; i < 40; ++i) {
        // Each side is 16 to 63 pixels.
        const int w = 16 + static_cast<int>(rng() % 48), h = 16 + static_cast<int>(rng() % 48);
        auto holder = std::make_unique<CPictureHolder>(1, w, h);
        CSurface& s = *holder->Picture()->m_surface;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Doubled coordinates keep the centre a whole number for odd sizes too. With w = h
                // = 32 the test is a disc of radius 16 around (16, 16). The | 1 keeps pixels
                // inside it different from the 0 outside.
                const int dx = 2 * x - w, dy = 2 * y - h;
                s.SetPixel(x, y, dx * dx + dy * dy < w * h ? static_cast<uint16_t>(rng() | 1) : 0);
            }
        }
        // The three periods 4, 3 and 2 mix the modes in a pattern that repeats every 12 sprites;
        // of the 40, 30 are keyed, 14 blend and 20 save what is under them.
        const bool keyed = i % 4 != 0, blend = i % 3 == 0, saveUnder = i % 2 == 0;
        // x runs from -20 to 239 and y from 300 to 659, so some sprites cross the edges of the
        // view and are clipped.
        const int x = static_cast<int>(rng() % 260) - 20, y = 300 + static_cast<int>(rng() % 360);
        sprites.push_back(
            std::make_unique<CSprite>(holder.get(), x, y, saveUnder, keyed, blend, 0));
        scene->AddSprite(sprites.back().get(), static_cast<uint8_t>(1 + i % 5));
        holders.push_back(std::move(holder));
    }
    scene->SetView(0, 319);
    for (auto _ : state) {
        scene->DrawTiles();
        benchmark::ClobberMemory();
    }
    // The scene was given plain pointers, so its list is emptied before the sprites are destroyed.
    // The holders the sprites were built on are still alive then.
    scene->m_sprites.Clear();
    sprites.clear();
    scene->ReleaseTiles();
    scene.reset();
    platform::SetBackend(nullptr);
}
BENCHMARK(BM_SceneDrawTiles40Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
