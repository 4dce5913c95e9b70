/*
 * Keeps the floating numbers packed at the front of m_labels, with m_count as the end. Add appends
 * one with a short path to the left, Update steps them and drops the finished ones, and Release
 * clears the table. Init supplies the scene and font, and Add does nothing before it.
 */
#include "game/points_labels.h"

#include "graphics/scene.h"
#include "platform/statdump.h"

namespace {

// From 3 to 15 pixels left of the hit, one pixel a move.
constexpr int32_t kPathStartDx = -3;
// The line counts as done within 5 pixels of its end, so the label gets no further than 10 pixels
// left: seven moves from -3 to -10, and the eighth step finishes it.
constexpr int32_t kPathEndDx = -15;
constexpr uint8_t kPathSpeed = 1;

}  // namespace

CPointsLabels::~CPointsLabels() {
    SetStatProvider("labels", nullptr);
}

void CPointsLabels::Init(CScene* scene, CFont* font) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    for (auto& label : m_labels) label.reset();
    m_count = 0;
    m_scene = scene;
    m_font = font;
    SetStatProvider("labels", [this](StatLines& lines) { lines.Add("labels", m_count); });
}

void CPointsLabels::Add(int32_t x, int32_t y, uint8_t, int32_t points) {
    if (m_count >= kSlots || !m_scene) return;
    auto label = std::make_unique<CPointsLabel>();
    label->Create(x, y, points, m_font, m_scene, kLayer);
    label->SetPath(kPathLine, {.startX = static_cast<int16_t>(x + kPathStartDx),
                               .startY = static_cast<int16_t>(y),
                               .endX = static_cast<int16_t>(x + kPathEndDx),
                               .endY = static_cast<int16_t>(y),
                               .speed = kPathSpeed});
    m_labels[m_count] = std::move(label);
    ++m_count;
}

void CPointsLabels::Update(const InputEvent&) {
    const int n = m_count;
    for (int j = 0; j < n; ++j) {
        CPointsLabel* label = m_labels[j].get();
        // A removal earlier in this pass moved the last label down and left its old slot empty.
        if (!label) continue;
        label->Step();
        if (!label->Finished()) continue;
        Remove(j);
        if (m_count > 0) --m_count;
        m_scene->RedrawAll();
    }
}

// Fills the gap with the last label but leaves m_count as it was; the caller must lower it
// afterwards, as Update does.
void CPointsLabels::Remove(int j) {
    if (j < 0 || j >= kSlots || !m_labels[j]) return;
    if (m_scene) m_scene->RemoveSprite(m_labels[j]->Sprite());
    m_labels[j]->Release();
    m_labels[j].reset();
    if (m_count > 0) {
        const int last = m_count - 1;
        m_labels[j] = std::move(m_labels[last]);
    }
}

void CPointsLabels::Release() {
    SetStatProvider("labels", nullptr);
    for (auto& label : m_labels) {
        if (!label) continue;
        // Out of the scene before it is freed, so the sprite list never holds a freed sprite.
        if (m_scene) m_scene->RemoveSprite(label->Sprite());
        label->Release();
        label.reset();
    }
    m_count = 0;
    m_scene = nullptr;
    m_font = nullptr;
}
