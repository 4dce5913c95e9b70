/*
 * Holds a score and a second, shown number that trails it. AddPoints changes the score at once and
 * sets the counting direction; each Tick then moves the shown number by one and rewrites the label
 * until the two agree. The label is a sprite placed in scene coordinates, so FollowView has to be
 * called after the view moves to keep it in its corner.
 */
#include "game/score_counter.h"

#include <cstdlib>

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/statdump.h"

namespace {

constexpr uint8_t kMaxChars = 7;
constexpr uint16_t kFirstCode = 48;

}  // namespace

CScoreCounter::~CScoreCounter() {
    // The provider set in Init captures this, so it must not outlive the object.
    SetStatProvider("score_counter", nullptr);
}

std::u16string CScoreCounter::NumberText(int32_t value) {
    if (value < 0) return u"0";
    std::u16string s;
    for (char c : std::to_string(value)) s += static_cast<char16_t>(c);
    return s;
}

void CScoreCounter::Init(int16_t offsetX, int16_t offsetY, CScene* scene) {
    // A game that was never released gives its sprites back first.
    if (m_label) Release();
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_scene = scene;
    m_score = m_shown = 0;
    m_font = std::make_unique<CFont>();
    m_font->Load(pic::kGameFont, kFirstCode);
    m_label = std::make_unique<CTextSprite>();
    m_label->Init(scene->ViewX() + offsetX, scene->ViewY() + offsetY, m_font.get(), kMaxChars, true,
                  false);
    scene->AddSprite(m_label->Sprite(), kLayer);
    m_label->SetTextAndMark(NumberText(m_score), *scene);

    SetStatProvider("score_counter",
                    [this](StatLines& lines) { lines.Add("score_shown", m_shown); });
}

void CScoreCounter::AddPoints(int32_t points) {
    // Counting starts from the old score: at 3, AddPoints(-5) gives shown 3, step -1 and score 0,
    // and three ticks show 2, 1, 0.
    m_shown = m_score;
    m_step = points < 0 ? -1 : 1;
    m_score += points;
    if (m_score < 0) m_score = 0;
}

void CScoreCounter::Tick() {
    // Once the numbers agree, a tick costs no new text and no redraw.
    if (m_shown == m_score) return;
    m_shown += m_step;
    if (std::abs(m_shown - m_score) < std::abs(m_step)) m_shown = m_score;
    // Every redraw of this scene puts back what a save-under sprite covered, so a new text
    // needs no erase of the old one first.
    if (m_label && m_scene) m_label->SetTextAndMark(NumberText(m_shown), *m_scene);
}

void CScoreCounter::FollowView() {
    if (!m_label || !m_scene) return;
    CSprite* sprite = m_label->Sprite();
    sprite->m_x = m_scene->ViewX() + m_offsetX;
    sprite->m_y = m_scene->ViewY() + m_offsetY;
    m_scene->MarkChanged(sprite);
}

void CScoreCounter::Hide() {
    if (m_label && m_scene) m_scene->RemoveSprite(m_label->Sprite());
}

void CScoreCounter::Show() {
    if (!m_label || !m_scene) return;
    m_scene->AddSprite(m_label->Sprite(), kLayer);
    m_label->SetTextAndMark(NumberText(m_score), *m_scene);
}

void CScoreCounter::Release() {
    SetStatProvider("score_counter", nullptr);
    // The scene holds a plain pointer to the label's sprite, so it is taken out before the label
    // is destroyed. A second Release finds no label and skips this.
    if (m_label && m_scene) m_scene->RemoveSprite(m_label->Sprite());
    if (m_font) m_font->Unload();
    m_font.reset();
    if (m_label) m_label->Release();
    m_label.reset();
}
