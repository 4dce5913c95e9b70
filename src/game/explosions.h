// Explosions where ships are destroyed: two at most at any time, one picture set per kind of
// ship.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/effect.h"
#include "graphics/frame_set.h"
#include "input/input_event.h"

class CScene;

class CExplosions {
  public:
    static constexpr int kSlots = 3;
    static constexpr int kMaxLive = 2;

    CExplosions() = default;
    CExplosions(const CExplosions&) = delete;
    CExplosions& operator=(const CExplosions&) = delete;
    ~CExplosions();

    void Init(CScene* scene);
    // (x, y): the destroyed ship's sprite position in scene coordinates; kind 0 ... 6.
    void Add(int32_t x, int32_t y, int32_t kind);
    void Update();
    // The controller hands every object the pass's event; explosions need none of it.
    void Update(const InputEvent& /*event*/, bool /*canShoot*/) { Update(); }
    void Remove(int32_t j);
    void Release();

    int32_t Count() const { return m_count; }

    std::array<std::unique_ptr<CEffect>, kSlots> m_effects;
    uint8_t m_count = 0;
    std::unique_ptr<CFrameSet> m_saucerFrames;
    std::unique_ptr<CFrameSet> m_podFrames;
    std::unique_ptr<CFrameSet> m_pod2Frames;
    std::unique_ptr<CFrameSet> m_fighterFrames;
    std::unique_ptr<CFrameSet> m_fighter2Frames;
    CScene* m_scene = nullptr;
};
