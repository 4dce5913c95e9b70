// One pass of every game object as the game controller drives them, with the field full: 9
// targets, 33 enemy ships (the most the launch rules allow), 3 explosions, 29 shot impacts, the
// field's label and 35 points labels, the scenery, clip, clock and score, and the redraw the
// animation list makes after it. Everything is kept inside the view so that all of it is drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "assets/assets.h"
#include "game/explosions.h"
#include "game/game_clock.h"
#include "game/magazine.h"
#include "game/points_labels.h"
#include "game/saucer_fleet.h"
#include "game/scenery.h"
#include "game/score_counter.h"
#include "game/shot_impacts.h"
#include "game/target_field.h"
#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/resource_pack.h"

namespace {

// Presents cost the platform's copy, not ours: measured without it.
class QuietBackend : public platform::HeadlessBackend {
  public:
    QuietBackend() : HeadlessBackend(5000) {}
    void Present(const uint16_t*, int, const platform::Rect*, int) override {}
};

constexpr int32_t kViewY = 639;
// Passes before the field is filled again: within 300 ms of play nothing of it has ended.
constexpr int kPassesPerField = 30;

class FullField {
  public:
    explicit FullField(CScene& scene) : m_scene(scene) {}

    void Build() {
        std::mt19937 rng(11);
        auto inView = [&](int32_t w, int32_t h) {
            return PathParameters{.startX = static_cast<int32_t>(rng() % (240 - w)),
                                  .startY = kViewY + static_cast<int32_t>(rng() % (320 - h))};
        };
        // Flies from a point in the view along a line that stays in it for the whole round.
        auto keepInView = [&](CTarget& t, int32_t speed) {
            PathParameters p = inView(t.m_width, t.m_height);
            p.endX = p.startX + (rng() % 2 ? 300 : -300);
            p.endY = p.startY + (rng() % 2 ? 40 : -40);
            p.speed = speed;
            t.SetPath(kPathLine, p);
            t.Sprite()->m_x = p.startX;
            t.Sprite()->m_y = p.startY;
        };

        scenery.Init(&m_scene);
        fleet.Init(&m_scene);
        clip.Init(212, 5, &m_scene, 7);
        impacts.Init(&m_scene);
        explosions.Init(&m_scene);
        moreExplosions.Init(&m_scene);
        field.m_explosions = &explosions;
        field.Init(&m_scene);
        font.Load(pic::kGameFont, 48);
        score.Init(3, 10, &m_scene);
        clock.Init(3, 225, 180, &m_scene);
        clock.Start();
        labels.Init(&m_scene, &font);

        const InputEvent none;
        while (fleet.Count() < 3) fleet.Process(none, false, CSaucerFleet::kModePass);
        while (fleet.Process(none, true, CSaucerFleet::kModeFormation).type ==
               FleetReport::kFormationLaunched) {
        }
        for (int i = 0; i < fleet.Count(); ++i) keepInView(*fleet.Ship(i), 1);

        while (field.TargetCount() < 9) {
            const int n = field.TargetCount();
            if (n == 0) {
                field.SpawnAlien();
            } else if (n < 4) {
                field.SpawnShip();
            } else {
                field.SpawnAsteroid();
            }
        }
        for (int i = 0; i < field.TargetCount(); ++i) keepInView(*field.m_targets[i], 2);
        field.Reward(100, kViewY + 100, CTargetField::kAlien);

        explosions.Add(60, kViewY + 80, CSaucerFleet::kSaucerDown);
        explosions.Add(120, kViewY + 200, CSaucerFleet::kPodDown);
        moreExplosions.Add(180, kViewY + 150, 5);
        for (int k = 0; k < CShotImpacts::kMaxLive; ++k) {
            const PathParameters p = inView(34, 40);
            impacts.Add(p.startX + 14, p.startY - kViewY + 15);
        }
        for (int k = 0; k < CPointsLabels::kSlots; ++k) {
            const PathParameters p = inView(40, 30);
            labels.Add(p.startX + 15, p.startY, CSaucerFleet::kPodUp, 25);
        }
        score.AddPoints(1000);
        m_scene.DrawTiles();
    }

    void Release() {
        fleet.Release();
        scenery.Release();
        clip.Release();
        impacts.Release();
        score.Release();
        clock.Release();
        explosions.Release();
        moreExplosions.Release();
        labels.Release();
        field.Release();
        font.Unload();
        m_scene.m_sprites.Clear();
        if (m_scene.m_animationList) m_scene.m_animationList->Clear();
    }

    // One pass of the game controller's objects for an event that taps nothing.
    void Pass(const InputEvent& event) {
        benchmark::DoNotOptimize(fleet.Process(event, true, CSaucerFleet::kModePass));
        labels.Update(event);
        benchmark::DoNotOptimize(field.Process(event, true));
        impacts.Update();
        benchmark::DoNotOptimize(clock.Tick());
        score.Tick();
        explosions.Update();
        moreExplosions.Update();
    }

    CScenery scenery;
    CSaucerFleet fleet;
    CMagazine clip;
    CShotImpacts impacts;
    CExplosions explosions;
    // The game keeps two explosions at most; a second set carries the third.
    CExplosions moreExplosions;
    CTargetField field;
    CFont font;
    CScoreCounter score;
    CGameClock clock;
    CPointsLabels labels;

  private:
    CScene& m_scene;
};

void BM_GameObjectsPassFullField(benchmark::State& state) {
    QuietBackend backend;
    platform::SetBackend(&backend);
    std::string error;
    const char* path = std::getenv("STARBREAK_BENCH_PACK");
    auto pack = path ? platform::ResourcePack::FromFile(path, error) : nullptr;
    if (!pack) {
        state.SkipWithError("needs STARBREAK_BENCH_PACK, the built pack (bench/run sets it)");
        platform::SetBackend(nullptr);
        return;
    }
    platform::InstallResourcePack(std::move(pack));
    {
        CScene scene(1, 3, 240, 320);
        scene.BuildTiles([](int32_t, int32_t row) { return static_cast<uint32_t>(148 - row); });
        CAnimationList animations;
        scene.SetAnimationList(&animations);
        animations.SetScene(&scene);
        scene.SetView(0, kViewY);
        auto field = std::make_unique<FullField>(scene);
        field->Build();
        state.counters["ships"] = field->fleet.Count();
        state.counters["targets"] = field->field.TargetCount();
        state.counters["explosions"] = field->explosions.Count() + field->moreExplosions.Count();
        state.counters["impacts"] = field->impacts.Count();
        state.counters["labels"] = field->labels.Count();
        state.counters["sprites"] = scene.m_sprites.m_count;

        int pass = 0;
        const InputEvent timer;
        for (auto _ : state) {
            if (pass == kPassesPerField) {
                state.PauseTiming();
                field->Release();
                field = std::make_unique<FullField>(scene);
                field->Build();
                pass = 0;
                state.ResumeTiming();
            }
            backend.Sleep(10);
            field->Pass(timer);
            animations.TickAll();
            ++pass;
        }
        field->Release();
        scene.ReleaseTiles();
    }
    platform::InstallResourcePack(nullptr);
    platform::SetBackend(nullptr);
}
BENCHMARK(BM_GameObjectsPassFullField)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
