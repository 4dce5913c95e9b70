// Smoke puffs where a shot hit nothing: up to 29 at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/effect.h"
#include "graphics/frame_set.h"
#include "input/input_event.h"

class CScene;

class CShotImpacts {
  public:
    static constexpr int kSlots = 30;
    static constexpr int kMaxLive = kSlots - 1;

    CShotImpacts() = default;
    CShotImpacts(const CShotImpacts&) = delete;
    CShotImpacts& operator=(const CShotImpacts&) = delete;
    ~CShotImpacts();

    void Init(CScene* scene);
    // (x, y): the stylus position on the screen.
    void Add(int32_t x, int32_t y);
    void Update();
    // The controller hands every object the pass's event; impacts need none of it.
    void Update(const InputEvent& /*event*/, bool /*canShoot*/) { Update(); }
    void Remove(int32_t j);
    void Release();

    int32_t Count() const { return m_count; }

    std::array<std::unique_ptr<CEffect>, kSlots> m_effects;
    uint8_t m_count = 0;
    std::unique_ptr<CFrameSet> m_frames;
    CScene* m_scene = nullptr;
};
