/*
 * Keeps the live explosions packed at the front of m_effects, with m_count as both their number
 * and the next free index. Add picks pictures, offset and layer by ship kind and puts the sprite
 * in the scene; Update polls the effects and removes the finished ones; Release gives everything
 * back. Init must run first, since Add does nothing without a scene.
 */
#include "game/explosions.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/statdump.h"

namespace {

constexpr int32_t kFrameTime = 90;
constexpr uint8_t kSaucerLayer = 131;
constexpr uint8_t kPodLayer = 51;
constexpr uint8_t kFighterLayer = 41;

}  // namespace

CExplosions::~CExplosions() {
    Release();
}

void CExplosions::Init(CScene* scene) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    for (auto& effect : m_effects) effect.reset();
    m_count = 0;
    m_saucerFrames = std::make_unique<CFrameSet>(pic::kSaucerBurst0, pic::kSaucerBurst6);
    m_podFrames = std::make_unique<CFrameSet>(pic::kPodBlast0, pic::kPodBlast4);
    m_pod2Frames = std::make_unique<CFrameSet>(pic::kPodBlastB0, pic::kPodBlastB4);
    m_fighterFrames = std::make_unique<CFrameSet>(pic::kFighterBlastA0, pic::kFighterBlastA4);
    m_fighter2Frames = std::make_unique<CFrameSet>(pic::kFighterBlastB0, pic::kFighterBlastB4);
    m_scene = scene;
    SetStatProvider("explosions", [this](StatLines& l) { l.Add("explosions", m_count); });
}

void CExplosions::Add(int32_t x, int32_t y, int32_t kind) {
    if (m_count >= kMaxLive || !m_scene) return;
    const CFrameSet* frames = nullptr;
    uint8_t layer = 0;
    if (kind >= 0 && kind <= 2) {
        frames = m_saucerFrames.get();
        y -= 25;
        layer = kSaucerLayer;
    } else if (kind >= 3 && kind <= 6) {
        // Kind 3 takes the first set and kind 6 the last, so the order of this table is tied to
        // the kind numbers; kinds 3 and 4 share the pod layer.
        const CFrameSet* sets[] = {m_podFrames.get(), m_pod2Frames.get(), m_fighterFrames.get(),
                                   m_fighter2Frames.get()};
        frames = sets[kind - 3];
        x -= 4;
        y -= 12;
        layer = kind <= 4 ? kPodLayer : kFighterLayer;
    } else {
        return;
    }
    auto effect = std::make_unique<CEffect>();
    // A set that could not be made takes no slot, so the table never holds a gap.
    if (!effect->Create(x, y, *frames, kFrameTime, false)) return;
    m_scene->AddAnimated(effect->Sprite(), layer);
    m_effects[m_count++] = std::move(effect);
}

void CExplosions::Update() {
    // An effect moved into a freed slot waits for the next call.
    const int32_t n = m_count;
    for (int32_t j = 0; j < n; ++j) {
        // Removing slot 0 of two moves slot 1 down and leaves index 1 empty while n is still 2.
        if (!m_effects[j]) continue;
        m_effects[j]->Update();
        if (m_effects[j]->Finished()) Remove(j);
    }
}

void CExplosions::Remove(int32_t j) {
    if (j < 0 || j >= kSlots || !m_effects[j]) return;
    if (m_scene) m_scene->RemoveAnimated(m_effects[j]->Sprite());
    m_effects[j].reset();
    if (m_count > 0) {
        --m_count;
        // The last live effect fills the hole; when j was itself the last, this moves an empty
        // pointer onto itself, which changes nothing.
        m_effects[j] = std::move(m_effects[m_count]);
    }
}

void CExplosions::Release() {
    for (auto& effect : m_effects) {
        // Destroyed sprites must not stay listed in the scene or the animation list.
        if (effect && m_scene) m_scene->RemoveAnimated(effect->Sprite());
        effect.reset();
    }
    m_count = 0;
    for (auto* frames :
         {&m_saucerFrames, &m_podFrames, &m_pod2Frames, &m_fighterFrames, &m_fighter2Frames}) {
        if (*frames) (*frames)->Release();
        frames->reset();
    }
    // The provider captured this, so it must go before the object does.
    if (m_scene) SetStatProvider("explosions", {});
    m_scene = nullptr;
}
