/*
 * Runs the flying objects of the shooting field. Each Process call ages the score label, tests a
 * shot against the targets and steps them, updates the hit animations, and may spawn one new
 * object. A hit copies what it needs from the target, plays its effect, removes it and turns its
 * kind into a TargetReport. Targets and effects sit in packed arrays whose live entries fill the
 * first slots. The scene is handed pointers to their sprites, so a sprite leaves the scene before
 * its owner is destroyed. Init must come first; until then, and after Release, a pass returns an
 * empty report.
 */
#include "game/target_field.h"

#include "assets/assets.h"
#include "game/explosions.h"
#include "graphics/scene.h"
#include "platform/statdump.h"
#include "sound/sound_service.h"
#include "storage/settings.h"

namespace {

constexpr uint8_t kObjectLayer = 229;
constexpr uint8_t kShipLayer = 40;
constexpr uint8_t kSmokeLayer = 228;
constexpr uint8_t kAlienHitLayer = 229;
constexpr uint8_t kLabelLayer = 229;

constexpr int32_t kWorldHeight = 960;

constexpr int32_t kSpawnChance = 30;
constexpr int32_t kSpawnDraw = 7;

// Counts draws, not time: after a bonus the next five draws of 2 in Reward only lower it from 6 to
// 1 and pay the usual point, and the sixth gives a bonus again.
constexpr int16_t kBonusCooldown = 6;
constexpr int16_t kAlienPoints = 50;
constexpr int16_t kShipPenalty = -50;
constexpr int16_t kAsteroidSeconds = 30;

std::unique_ptr<CPictureHolder> LoadPicture(const assets::Picture& picture) {
    return std::make_unique<CPictureHolder>(picture);
}

}  // namespace

CTargetField::~CTargetField() {
    Release();
}

void CTargetField::Init(CScene* scene) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    for (auto& target : m_targets) target.reset();
    for (auto& effect : m_effects) effect.reset();
    m_targetCount = m_effectCount = 0;
    m_alienPresent = 0;
    m_labelTimer = m_bonusCooldown = 0;
    m_label.reset();
    m_asteroidFrames = std::make_unique<CFrameSet>(pic::kAsteroid0, pic::kAsteroid2);
    m_smokeFrames = std::make_unique<CFrameSet>(pic::kAsteroidSmoke0, pic::kAsteroidSmoke5);
    m_alienFrames = std::make_unique<CFrameSet>(pic::kAlien, pic::kAlien);
    m_alienHitFrames = std::make_unique<CFrameSet>(pic::kAlienBurst0, pic::kAlienBurst5);
    m_downShipFrames = std::make_unique<CFrameSet>(pic::kFriendDown0, pic::kFriendDown4);
    m_upShipFrames = std::make_unique<CFrameSet>(pic::kFriendUp0, pic::kFriendUp4);
    m_plusTimePicture = LoadPicture(pic::kLabelPlusTime);
    m_plus50Picture = LoadPicture(pic::kLabelPlus50);
    m_plus1Picture = LoadPicture(pic::kLabelPlus1);
    m_bonusPicture = LoadPicture(pic::kLabelBonus);
    m_minusTimePicture = LoadPicture(pic::kLabelMinusTime);
    m_minus50Picture = LoadPicture(pic::kLabelMinus50);
    m_scene = scene;
    // The provider captures this, so it must be withdrawn before the field goes away; the
    // destructor does that through Release.
    SetStatProvider("target_field", [this](StatLines& l) {
        l.Add("targets", m_targetCount);
        l.Add("alien", m_alienPresent ? 1 : 0);
        l.Add("effects", m_effectCount);
        for (int32_t i = 0; i < m_targetCount; ++i) {
            const CTarget* target = m_targets[i].get();
            if (!target || !target->Sprite()) continue;
            l.Add("field", std::to_string(i) + " " + target->Placement());
        }
    });
}

TargetReport CTargetField::Process(const InputEvent& event, bool canShoot) {
    if (!m_scene) return {};
    if (m_labelTimer > 0) {
        // Reward sets 400, so the first 399 passes count it down to 1 and the 400th takes the
        // label off the scene before freeing it.
        if (m_labelTimer == 1) {
            m_scene->RemoveSprite(m_label.get());
            m_scene->RedrawAll();
            m_label.reset();
            m_labelTimer = 0;
        } else {
            --m_labelTimer;
        }
    }

    // A removed object's slot takes the last one, which this pass then does not reach.
    const bool shot = event.type == kEventStylusDown && canShoot;
    // Taken once, although RemoveTarget lowers m_targetCount. With three targets and slot 0
    // finished, slot 2 moves into slot 0, slot 1 is stepped, and slot 2 is found null and skipped;
    // the moved target waits for the next pass.
    const int32_t targets = m_targetCount;
    for (int32_t i = 0; i < targets; ++i) {
        CTarget* target = m_targets[i].get();
        if (!target) continue;
        if (shot && target->HitTest(event.x, event.y, m_scene->ViewX(), m_scene->ViewY()) != 0) {
            // Copied because RemoveTarget destroys the target while Reward still needs the values
            // afterwards.
            const int32_t x = target->Sprite()->m_x;
            const int32_t y = target->Sprite()->m_y;
            const uint8_t kind = target->m_kind;
            PlayHitEffect(x, y, kind);
            RemoveTarget(i);
            // Leaving here ends the pass: one shot takes one target, later targets do not step,
            // effects do not update and nothing spawns.
            return Reward(x, y, kind);
        }
        target->Step(*m_scene);
        // A target that finishes its path goes without a report, so missing it changes neither
        // points nor time.
        if (target->Finished()) RemoveTarget(i);
    }

    const int32_t effects = m_effectCount;
    for (int32_t j = 0; j < effects; ++j) {
        if (!m_effects[j]) continue;
        m_effects[j]->Update();
        if (m_effects[j]->Finished()) {
            RemoveEffect(j);
            // RemoveEffect needs the old count to find the last effect and leaves it unchanged, so
            // it is lowered here. RemoveTarget lowers its own count.
            if (m_effectCount > 0) --m_effectCount;
            m_scene->RedrawAll();
        }
    }

    // Spawning comes last, so a new object first moves on a later pass. With a limit of 8 this can
    // bring the count to nine, one below the ten slots.
    if (m_targetCount <= kSpawnLimit && m_random.Roll(kSpawnChance) == kSpawnDraw) SpawnRandom();
    return {};
}

void CTargetField::SpawnRandom() {
    if (!m_scene) return;
    // A 6 calls for an alien, 8, 12 or 14 for a ship, other remainders for an asteroid. A 6 while
    // an alien is present spawns nothing. With special effects off no asteroid is made here, and
    // asteroids are the only source of Reward's time and bonus results.
    const int32_t r = m_random.Roll(197) % 17;
    if (r == 6) {
        if (!m_alienPresent) SpawnAlien();
    } else if (r == 8 || r == 12 || r == 14) {
        SpawnShip();
    } else if (SpecialEffects()) {
        SpawnAsteroid();
    }
}

// Taking the target by value means a refused one is destroyed on return, before the scene has seen
// its sprite.
bool CTargetField::Place(std::unique_ptr<CTarget> target, bool made, uint8_t layer) {
    if (!made || !m_scene || m_targetCount >= kTargetSlots) return false;
    m_scene->AddAnimated(target->Sprite(), layer);
    m_targets[m_targetCount++] = std::move(target);
    return true;
}

void CTargetField::SpawnAsteroid() {
    if (!m_scene) return;
    const int32_t y = m_random.Roll(kWorldHeight);
    const int32_t speed = m_random.Roll(2) + 2;
    auto target = std::make_unique<CTarget>();
    const bool made = target->Create(*m_asteroidFrames, {.x = -50,
                                                         .y = y,
                                                         .frameInterval = 80,
                                                         .kind = kAsteroid,
                                                         .moveInterval = 60,
                                                         .mode = CAnimatedSprite::kBackAndForth});
    if (made) {
        // Starts 50 left of x 0 and climbs 200 rows on its way across: y 500 at x -50 becomes y
        // 300 at x 290.
        target->SetPath(kPathLine,
                        {.startX = -50, .startY = y, .endX = 290, .endY = y - 200, .speed = speed});
    }
    Place(std::move(target), made, kObjectLayer);
}

void CTargetField::SpawnAlien() {
    if (!m_scene) return;
    // Measured from the top of the current view, while asteroids use the whole world height: with
    // the view at 300 and a roll of 100 the alien sits at 428.
    const int32_t y = m_scene->ViewY() + m_random.Roll(292) + 28;
    auto target = std::make_unique<CTarget>();
    const bool made = target->Create(*m_alienFrames, {.x = 240,
                                                      .y = y,
                                                      .frameInterval = 0,
                                                      .kind = kAlien,
                                                      .moveInterval = 200,
                                                      .mode = CAnimatedSprite::kBackAndForth});
    if (made) {
        // The width is read only after a successful Create: an alien 40 wide shuttles between x
        // 240 and 200.
        target->SetPath(kPathShuttle, {.startX = 240,
                                       .startY = y,
                                       .endX = 240 - target->m_width,
                                       .endY = y,
                                       .xStep = -10,
                                       .yStep = 0,
                                       .wait = 10});
    }
    // The flag follows a real placement; set after a failed one, it would block further aliens,
    // since no target would be there to clear it.
    if (Place(std::move(target), made, kObjectLayer)) m_alienPresent = 1;
}

void CTargetField::SpawnShip() {
    if (!m_scene) return;
    // An odd roll sends the ship down from above the world, any other up from below it; the paths
    // end 75 rows outside, at y 1035 or -75.
    const bool down = m_random.Roll(30) % 2 == 1;
    int32_t x0, y0, x1, y1;
    if (down) {
        x0 = m_random.Roll(140);
        y0 = -75 - m_random.Roll(40);
        x1 = m_random.Roll(150);
        y1 = kWorldHeight + 75;
    } else {
        y0 = kWorldHeight + m_random.Roll(50);
        x0 = m_random.Roll(140);
        x1 = m_random.Roll(150);
        y1 = -75;
    }
    const int32_t speed = m_random.Roll(30);
    auto target = std::make_unique<CTarget>();
    const bool made = target->Create(down ? *m_downShipFrames : *m_upShipFrames,
                                     {.x = x0,
                                      .y = y0,
                                      .frameInterval = 180,
                                      .kind = down ? kShipDown : kShipUp,
                                      .moveInterval = 200,
                                      .mode = CAnimatedSprite::kBackAndForthHold,
                                      .holdFrame = 3,
                                      .holdTime = 3000,
                                      .randomHold = true});
    if (made) {
        target->SetPath(kPathLine,
                        {.startX = x0, .startY = y0, .endX = x1, .endY = y1, .speed = speed});
    }
    Place(std::move(target), made, kShipLayer);
}

void CTargetField::AddEffect(int32_t x, int32_t y, const CFrameSet& frames, int32_t frameTime,
                             bool blended, uint8_t layer) {
    // Quick hits can outrun the animations; once the slots are full a hit shows none.
    if (m_effectCount >= kEffectSlots || !m_scene) return;
    auto effect = std::make_unique<CEffect>();
    if (!effect->Create(x, y, frames, frameTime, blended)) return;
    m_scene->AddAnimated(effect->Sprite(), layer);
    m_effects[m_effectCount++] = std::move(effect);
}

// Works only from the copied position and kind. An asteroid hit makes smoke but no sound here; its
// sound, if any, comes from Reward.
void CTargetField::PlayHitEffect(int32_t x, int32_t y, uint8_t kind) {
    if (!m_scene) return;
    switch (kind) {
        case kAsteroid:
            AddEffect(x, y, *m_smokeFrames, 80, true, kSmokeLayer);
            break;
        case kAlien:
            AddEffect(x, y, *m_alienHitFrames, 100, false, kAlienHitLayer);
            m_alienPresent = 0;
            Play(wav::kAlienHit.id);
            break;
        case kShipDown:
        case kShipUp:
            Play(wav::kShipHit.id);
            if (m_explosions) m_explosions->Add(x, y, kind == kShipDown ? 5 : 6);
            Play(wav::kFriendDestroyed.id);
            break;
        default:
            break;
    }
}

TargetReport CTargetField::Reward(int32_t x, int32_t y, uint8_t kind) {
    // The old sprite must leave the scene before m_label is given a new one, because that
    // assignment would destroy it.
    RemoveLabel();
    CPictureHolder* picture = nullptr;
    TargetReport report;
    if (kind == kAlien) {
        picture = m_plus50Picture.get();
        report = {TargetReport::kPoints, kAlienPoints};
    } else if (kind == kShipDown || kind == kShipUp) {
        picture = m_minus50Picture.get();
        report = {TargetReport::kPoints, kShipPenalty};
    } else if (kind == kAsteroid) {
        const int32_t r = m_random.Roll(100) % 13;
        if (r == 0) {
            picture = m_plusTimePicture.get();
            report = {TargetReport::kTime, kAsteroidSeconds};
            Play(wav::kPlusTime.id);
        } else if (r == 1) {
            picture = m_minusTimePicture.get();
            report = {TargetReport::kTime, -kAsteroidSeconds};
            Play(wav::kMinusTime.id);
        } else if (r == 2 && m_bonusCooldown <= 1) {
            picture = m_bonusPicture.get();
            report = {TargetReport::kBonus, 0};
            m_bonusCooldown = kBonusCooldown;
            Play(wav::kBonusWave.id);
        } else {
            // Reached with r at 2 only while the cooldown is above 1, so this never takes it below
            // 1.
            if (r == 2) --m_bonusCooldown;
            picture = m_plus1Picture.get();
            report = {TargetReport::kPoints, 1};
        }
    }
    if (picture && m_scene) {
        m_label = std::make_unique<CSprite>(picture, x + 20, y - 10, true, true, false,
                                            CAnimatedSprite::kKeyFromPicture);
        m_scene->AddSprite(m_label.get(), kLabelLayer);
        m_labelTimer = kLabelPasses;
    }
    return report;
}

void CTargetField::RemoveTarget(int32_t i) {
    if (i < 0 || i >= m_targetCount || !m_targets[i] || !m_scene) return;
    // An alien can also leave by finishing its path unhit; without this the flag would keep
    // another from spawning.
    if (m_targets[i]->m_kind == kAlien) m_alienPresent = 0;
    m_scene->RemoveAnimated(m_targets[i]->Sprite());
    m_scene->RedrawAll();
    m_targets[i].reset();
    // Lowered first so that it indexes the last live target. With four targets and i 1, slot 3
    // moves to slot 1; with i 3 the emptied slot moves onto itself and stays null.
    --m_targetCount;
    m_targets[i] = std::move(m_targets[m_targetCount]);
}

void CTargetField::RemoveEffect(int32_t j) {
    if (j < 0 || j >= m_effectCount || !m_effects[j] || !m_scene) return;
    m_scene->RemoveAnimated(m_effects[j]->Sprite());
    m_effects[j].reset();
    m_effects[j] = std::move(m_effects[m_effectCount - 1]);
}

void CTargetField::RemoveLabel() {
    if (!m_label) return;
    if (m_scene) m_scene->RemoveSprite(m_label.get());
    m_label.reset();
    m_labelTimer = 0;
}

// Takes the sprites out of the scene but keeps the objects, counts and label timer, so Show can
// put them back.
void CTargetField::Hide() {
    if (!m_scene) return;
    if (m_label) m_scene->RemoveSprite(m_label.get());
    for (int32_t i = 0; i < m_targetCount; ++i) {
        if (m_targets[i]) m_scene->RemoveSprite(m_targets[i]->Sprite());
    }
    for (int32_t j = 0; j < m_effectCount; ++j) {
        if (m_effects[j]) m_scene->RemoveSprite(m_effects[j]->Sprite());
    }
}

// Adds each sprite on the layer stored in it. It belongs after a Hide; without one, sprites
// already in the scene would be added again.
void CTargetField::Show() {
    if (!m_scene) return;
    for (int32_t i = 0; i < m_targetCount; ++i) {
        if (m_targets[i])
            m_scene->AddSprite(m_targets[i]->Sprite(), m_targets[i]->Sprite()->m_layer);
    }
    for (int32_t j = 0; j < m_effectCount; ++j) {
        if (m_effects[j])
            m_scene->AddSprite(m_effects[j]->Sprite(), m_effects[j]->Sprite()->m_layer);
    }
    if (m_label) m_scene->AddSprite(m_label.get(), m_label->m_layer);
}

void CTargetField::Release() {
    for (auto& target : m_targets) {
        if (target && m_scene) m_scene->RemoveAnimated(target->Sprite());
        target.reset();
    }
    for (auto& effect : m_effects) {
        // Destroyed sprites must not stay listed in the scene or the animation list.
        if (effect && m_scene) m_scene->RemoveAnimated(effect->Sprite());
        effect.reset();
    }
    m_targetCount = m_effectCount = 0;
    m_alienPresent = 0;
    // Frames go after the targets and effects, whose sprites point at the frame pictures. The
    // label likewise goes before the pictures below.
    for (auto* frames : {&m_asteroidFrames, &m_smokeFrames, &m_alienFrames, &m_alienHitFrames,
                         &m_downShipFrames, &m_upShipFrames}) {
        if (*frames) (*frames)->Release();
        frames->reset();
    }
    if (m_label && m_scene) m_scene->RemoveSprite(m_label.get());
    m_label.reset();
    m_labelTimer = 0;
    for (auto* picture : {&m_plusTimePicture, &m_plus50Picture, &m_plus1Picture, &m_bonusPicture,
                          &m_minusTimePicture, &m_minus50Picture}) {
        if (*picture) (*picture)->Release();
        picture->reset();
    }
    if (m_scene) SetStatProvider("target_field", {});
    // Cleared last, as the steps above need the scene to unlist their sprites.
    m_scene = nullptr;
}

void CTargetField::Play(uint32_t waveId) {
    if (m_sound) m_sound->Play(waveId, false, false);
}

bool CTargetField::SpecialEffects() const {
    return !m_settings || m_settings->m_specialEffects;
}
