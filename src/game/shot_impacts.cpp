#include "game/shot_impacts.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/statdump.h"

namespace {

constexpr int32_t kFrameTime = 75;
constexpr uint8_t kLayer = 244;
// The puff's centre lies on the tap.
constexpr int32_t kOffsetX = 14;
constexpr int32_t kOffsetY = 15;

}  // namespace

CShotImpacts::~CShotImpacts() {
    Release();
}

void CShotImpacts::Init(CScene* scene) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    for (auto& effect : m_effects) effect.reset();
    m_count = 0;
    m_frames = std::make_unique<CFrameSet>(pic::kImpact0.id, pic::kImpact4.id, pic::kImpact0.width,
                                           pic::kImpact0.height);
    m_scene = scene;
    SetStatProvider("impacts", [this](StatLines& l) { l.Add("impacts", m_count); });
}

void CShotImpacts::Add(int32_t x, int32_t y) {
    if (m_count >= kMaxLive || !m_scene) return;
    auto effect = std::make_unique<CEffect>();
    // A puff that could not be made takes no slot, so the table never holds a gap.
    if (!effect->Create(m_scene->ViewX() + x - kOffsetX, m_scene->ViewY() + y - kOffsetY, *m_frames,
                        kFrameTime, true)) {
        return;
    }
    m_scene->AddAnimated(effect->Sprite(), kLayer);
    m_effects[m_count++] = std::move(effect);
}

void CShotImpacts::Update() {
    // An effect moved into a freed slot waits for the next call.
    for (int32_t j = 0; j < m_count; ++j) {
        if (!m_effects[j]) continue;
        m_effects[j]->Update();
        if (m_effects[j]->Finished()) Remove(j);
    }
}

void CShotImpacts::Remove(int32_t j) {
    if (j < 0 || j >= m_count || !m_effects[j]) return;
    if (m_scene) m_scene->RemoveAnimated(m_effects[j]->Sprite());
    // Emptied first: moving the last slot onto itself would keep its puff alive.
    m_effects[j].reset();
    --m_count;
    m_effects[j] = std::move(m_effects[m_count]);
}

void CShotImpacts::Release() {
    for (auto& effect : m_effects) {
        // Destroyed sprites must not stay listed in the scene or the animation list.
        if (effect && m_scene) m_scene->RemoveAnimated(effect->Sprite());
        effect.reset();
    }
    m_count = 0;
    if (m_frames) m_frames->Release();
    m_frames.reset();
    if (m_scene) SetStatProvider("impacts", {});
    m_scene = nullptr;
}
