/*
 * Counts the shots left in the clip and keeps a sprite in step with them: Init builds it at a
 * fixed offset from the view, Fire takes a shot and moves it one frame on, and Reload returns both
 * to the start. The sprite is placed in scene coordinates, so FollowView has to be called when the
 * view moves.
 */
#include "game/magazine.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/statdump.h"

namespace {

// Each Fire ticks the sprite once; with this interval that is one frame on.
constexpr int32_t kFrameIntervalMs = 1;

}  // namespace

CMagazine::~CMagazine() {
    // The provider registered in Init captures this, so it must go before the object does.
    SetStatProvider("magazine", nullptr);
}

void CMagazine::Init(int32_t offsetX, int32_t offsetY, CScene* scene, uint8_t capacity) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    m_scene = scene;
    m_shotsLeft = m_capacity = capacity;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_frames = std::make_unique<CFrameSet>(pic::kMagazine0.id, pic::kMagazine8.id,
                                           pic::kMagazine0.width, pic::kMagazine0.height);
    m_sprite = std::make_unique<CAnimatedSprite>();
    m_sprite->Init(*m_frames, {.x = scene->ViewX() + offsetX,
                               .y = scene->ViewY() + offsetY,
                               .saveUnder = true,
                               .keyed = true,
                               .blend = false,
                               .interval = kFrameIntervalMs,
                               .mode = CAnimatedSprite::kLoop});
    scene->AddSprite(m_sprite.get(), kLayer);
    scene->MarkChanged(m_sprite.get());

    SetStatProvider("magazine", [this](StatLines& lines) { lines.Add("shots_left", m_shotsLeft); });
}

void CMagazine::Fire() {
    // An empty clip stops here, so the unsigned count cannot wrap from 0 to 255.
    if (m_shotsLeft == 0 || !m_sprite) return;
    --m_shotsLeft;
    m_sprite->Tick();
    m_scene->MarkChanged(m_sprite.get());
}

void CMagazine::Reload() {
    m_shotsLeft = m_capacity;
    if (m_sprite) m_sprite->SetFrame(0);
}

void CMagazine::FollowView(int32_t, int32_t) {
    if (!m_sprite) return;
    m_sprite->m_x = m_scene->ViewX() + m_offsetX;
    m_sprite->m_y = m_scene->ViewY() + m_offsetY;
    m_scene->MarkChanged(m_sprite.get());
}

void CMagazine::Hide() {
    if (m_sprite) m_scene->RemoveSprite(m_sprite.get());
}

void CMagazine::Show() {
    if (!m_sprite) return;
    m_scene->AddSprite(m_sprite.get(), kLayer);
    m_scene->MarkChanged(m_sprite.get());
}

void CMagazine::Release() {
    SetStatProvider("magazine", nullptr);
    // The sprite leaves the scene before it is freed, and the frames it was built from go after
    // it.
    if (m_sprite) {
        m_scene->RemoveSprite(m_sprite.get());
        m_sprite->Release();
    }
    m_sprite.reset();
    if (m_frames) m_frames->Release();
    m_frames.reset();
    m_scene = nullptr;
}
