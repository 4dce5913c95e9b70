// Asteroids, the alien and the friendly ships: they appear at random, fly their paths, and are
// hit by the stylus. Each hit shows a hit animation or an explosion and a score label, and comes
// back to the game controller as a report; the field changes neither score nor time itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/effect.h"
#include "game/random.h"
#include "game/target.h"
#include "graphics/frame_set.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "input/input_event.h"

class CExplosions;
class CScene;
class CSettings;
class CSoundService;

// What one pass of the field gives the game controller.
struct TargetReport {
    enum Type : int32_t { kNothing = 0, kPoints = 1, kTime = 2, kBonus = 3 };
    int32_t type = kNothing;
    int16_t value = 0;  // points (may be negative) or seconds (+30 or -30)
};

class CTargetField {
  public:
    static constexpr int kTargetSlots = 10;
    static constexpr int kEffectSlots = 10;
    // A spawn needs no more than this many objects on the field.
    static constexpr int kSpawnLimit = 8;
    static constexpr int16_t kLabelPasses = 400;

    enum Kind : uint8_t { kAsteroid = 1, kAlien = 5, kShipDown = 6, kShipUp = 7 };

    CTargetField() = default;
    CTargetField(const CTargetField&) = delete;
    CTargetField& operator=(const CTargetField&) = delete;
    virtual ~CTargetField();

    void Init(CScene* scene);
    // One pass; canShoot: the clip holds a shot.
    TargetReport Process(const InputEvent& event, bool canShoot);
    void Hide();
    void Show();
    void Release();

    // The steps of a pass.
    void SpawnRandom();
    void SpawnAsteroid();
    void SpawnAlien();
    void SpawnShip();
    void PlayHitEffect(int32_t x, int32_t y, uint8_t kind);
    TargetReport Reward(int32_t x, int32_t y, uint8_t kind);
    void RemoveTarget(int32_t i);
    void RemoveEffect(int32_t j);

    int32_t TargetCount() const { return m_targetCount; }
    int32_t EffectCount() const { return m_effectCount; }
    bool AlienPresent() const { return m_alienPresent != 0; }

    std::array<std::unique_ptr<CTarget>, kTargetSlots> m_targets;
    uint8_t m_targetCount = 0;
    std::array<std::unique_ptr<CEffect>, kEffectSlots> m_effects;
    uint8_t m_effectCount = 0;
    uint8_t m_alienPresent = 0;
    std::unique_ptr<CFrameSet> m_asteroidFrames;
    std::unique_ptr<CFrameSet> m_smokeFrames;
    std::unique_ptr<CFrameSet> m_alienFrames;
    std::unique_ptr<CFrameSet> m_alienHitFrames;
    std::unique_ptr<CFrameSet> m_downShipFrames;
    std::unique_ptr<CFrameSet> m_upShipFrames;
    std::unique_ptr<CPictureHolder> m_plusTimePicture;
    std::unique_ptr<CPictureHolder> m_plus50Picture;
    std::unique_ptr<CPictureHolder> m_plus1Picture;
    std::unique_ptr<CPictureHolder> m_bonusPicture;
    std::unique_ptr<CPictureHolder> m_minusTimePicture;
    std::unique_ptr<CPictureHolder> m_minus50Picture;
    std::unique_ptr<CSprite> m_label;
    int16_t m_labelTimer = 0;
    int16_t m_bonusCooldown = 0;
    CScene* m_scene = nullptr;
    CRandom m_random;

    // Not owned; set by the owner before Init. Without a sound service the hits are silent;
    // without settings the special effects count as on; without explosions a friendly ship hit
    // shows none.
    CSoundService* m_sound = nullptr;
    const CSettings* m_settings = nullptr;
    CExplosions* m_explosions = nullptr;

  private:
    // Puts a made target into the next slot on its layer; false (nothing kept) otherwise.
    bool Place(std::unique_ptr<CTarget> target, bool made, uint8_t layer);
    void AddEffect(int32_t x, int32_t y, const CFrameSet& frames, int32_t frameTime, bool blended,
                   uint8_t layer);
    void RemoveLabel();
    void Play(uint32_t waveId);
    bool SpecialEffects() const;
};
