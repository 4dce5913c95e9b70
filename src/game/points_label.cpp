/*
 * Draws a number as a text sprite and moves it along a motion path. Create puts it in the scene,
 * SetPath gives it a route, and Step then moves it until the path is done; without a path Step
 * does nothing and the label never finishes.
 */
#include "game/points_label.h"

#include "game/score_counter.h"
#include "graphics/scene.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t kMaxChars = 7;
constexpr uint32_t kMoveIntervalMs = 50;

}  // namespace

void CPointsLabel::Create(int32_t x, int32_t y, int32_t value, CFont* font, CScene* scene,
                          uint8_t layer) {
    m_font = font;
    m_scene = scene;
    m_label = std::make_unique<CTextSprite>();
    m_label->Init(x, y, font, kMaxChars, true, false);
    const CSprite* sprite = m_label->Sprite();
    m_height = static_cast<int16_t>(sprite->m_height);
    m_width = static_cast<int16_t>(sprite->m_width);
    m_finished = 0;
    scene->AddSprite(m_label->Sprite(), layer);
    m_label->SetTextAndMark(CScoreCounter::NumberText(value), *scene);
    m_lastMove = platform::TickCount();
}

void CPointsLabel::SetPath(int32_t kind, const LabelPath& path) {
    m_path = MakeMotionPath(kind, {.startX = path.startX,
                                   .startY = path.startY,
                                   .endX = path.endX,
                                   .endY = path.endY,
                                   .speed = path.speed});
}

void CPointsLabel::Step() {
    const uint32_t now = platform::TickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps. Exactly 50 ms
    // is still too soon; 51 is enough.
    if (now - m_lastMove <= kMoveIntervalMs || !m_path) return;
    m_lastMove = now;
    // Asked before Next, so the sprite keeps its last position in the step that finishes it.
    if (m_path->IsDone()) {
        m_finished = 1;
        return;
    }
    const PathPoint p = m_path->Next();
    CSprite* sprite = m_label->Sprite();
    sprite->m_x = p.x;
    sprite->m_y = p.y;
    m_scene->MarkChanged(sprite);
}

void CPointsLabel::Hide() {
    if (m_label && m_scene) m_scene->RemoveSprite(m_label->Sprite());
}

void CPointsLabel::Show(uint8_t layer) {
    if (!m_label || !m_scene) return;
    m_scene->AddSprite(m_label->Sprite(), layer);
    m_scene->MarkChanged(m_label->Sprite());
}

// Does not take the sprite out of the scene: that has to happen first, through Hide or
// RemoveSprite.
void CPointsLabel::Release() {
    m_path.reset();
    m_font = nullptr;
    if (m_label) m_label->Release();
    m_label.reset();
}
