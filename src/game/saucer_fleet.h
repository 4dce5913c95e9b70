// The enemy ships the player hunts: saucers and pods crossing the whole world up or down, on
// straight or zigzag courses. A tap on a ship destroys it; a tap on a transparent spot inside
// its box makes it flee the other way at speed. On request a V of five pods flies in.
#pragma once

#include <cstdint>
#include <memory>

#include "game/target.h"
#include "graphics/frame_set.h"
#include "input/input_event.h"

class CScene;
class CSoundService;

// What a pass of the fleet reports to the game controller, which acts on kShipDestroyed only.
struct FleetReport {
    enum Type : int32_t {
        kNothing = 1,
        kShipDestroyed = 2,
        kShipLaunched = 3,
        kNearMiss = 4,
        kFormationLaunched = 5,
        kFormationRefused = 6,
    };
    int32_t type = kNothing;
    int32_t x = 0, y = 0;
    uint8_t kind = 0;
};

class CSaucerFleet {
  public:
    static constexpr int kSlots = 35;
    // Ship kinds.
    static constexpr uint8_t kSaucerDown = 1;
    static constexpr uint8_t kSaucerUp = 2;
    static constexpr uint8_t kPodDown = 3;
    static constexpr uint8_t kPodUp = 4;
    // Process modes.
    static constexpr int32_t kModePass = 0;
    static constexpr int32_t kModeFormation = 10;
    // Random launches stop at this many live ships, formations at kFormationLimit.
    static constexpr uint8_t kLaunchLimit = 7;
    static constexpr uint8_t kFormationLimit = 29;

    CSaucerFleet() = default;
    CSaucerFleet(const CSaucerFleet&) = delete;
    CSaucerFleet& operator=(const CSaucerFleet&) = delete;
    virtual ~CSaucerFleet();

    // scene is not owned.
    void Init(CScene* scene);
    // Mode 0: one pass (hits, moves, a launch now and then). Mode 10: a formation of five pods.
    FleetReport Process(const InputEvent& event, bool canShoot, int32_t mode);
    void Hide();
    void Show();
    void Release();

    uint8_t Count() const { return m_targetCount; }
    CTarget* Ship(int i) const { return i >= 0 && i < kSlots ? m_targets[i].get() : nullptr; }
    // The sprite layer of a ship of that kind outside a formation.
    static uint8_t LayerOf(uint8_t kind);

    std::unique_ptr<CTarget> m_targets[kSlots];
    uint8_t m_targetCount = 0;
    std::unique_ptr<CFrameSet> m_downPodFrames;
    std::unique_ptr<CFrameSet> m_upPodFrames;
    std::unique_ptr<CFrameSet> m_downSaucerFrames;
    std::unique_ptr<CFrameSet> m_upSaucerFrames;
    CScene* m_scene = nullptr;
    // Not owned; set by the owner. Without it a fleeing ship is silent.
    CSoundService* m_sound = nullptr;

  private:
    void Launch();
    void Flee(int32_t x, int32_t y, uint8_t kind);
    void LaunchFormation();
    // Puts a ship made by the caller into the next free slot, on the layer; false when the table
    // is full (the ship is released then).
    bool AddShip(std::unique_ptr<CTarget> ship, uint8_t layer);
    void RemoveTarget(int i);
    // The report for the ship in the last live slot.
    FleetReport ReportNewest(int32_t type) const;
};
