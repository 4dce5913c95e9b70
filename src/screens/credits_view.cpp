/*
 * Draws the roll straight into the back buffer, one step at a time. Enter blackens the display and
 * makes a sprite for each line; Process then draws the lines at their present rows, moves them up,
 * presents the buffer and blackens it for the next step. The sprites only carry picture, position
 * and key between steps. Opacity chooses from the row how a line is drawn.
 */
#include "screens/credits_view.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "graphics/transforms.h"
#include "platform/platform.h"
#include "screens/view_manager.h"

namespace {

struct CreditLine {
    assets::Picture picture;
    // No line starts above row 220, where Opacity still gives 0, so the roll begins on an empty
    // screen.
    int32_t startX;
};

// The gaps between the start rows are the gaps between the lines of the roll.
constexpr CreditLine kCreditLines[CCreditsView::kLines] = {
    {pic::kCreditsLine0, 220}, {pic::kCreditsLine1, 240},  {pic::kCreditsLine2, 260},
    {pic::kCreditsLine3, 300}, {pic::kCreditsLine4, 320},  {pic::kCreditsLine5, 360},
    {pic::kCreditsLine6, 380}, {pic::kCreditsLine7, 420},  {pic::kCreditsLine8, 440},
    {pic::kCreditsLine9, 480}, {pic::kCreditsLine10, 500},
};

// Rows from `from` down to the next band's start are drawn with `opacity`.
struct Band {
    int32_t from;
    float opacity;
};
// Must stay in falling order, because Opacity takes the first band that fits.
constexpr Band kBands[] = {
    {220, 0.0f}, {210, 0.1f}, {200, 0.2f}, {190, 0.3f}, {180, 0.4f}, {170, 0.5f}, {160, 0.6f},
    {150, 0.7f}, {140, 0.8f}, {130, 0.9f}, {100, 1.0f}, {90, 0.9f},  {80, 0.8f},  {70, 0.7f},
    {60, 0.6f},  {50, 0.5f},  {40, 0.4f},  {30, 0.3f},  {20, 0.2f},  {10, 0.1f},
};

}  // namespace

// Row 205 is below 220 and 210 but not below 200, so it gets 0.2. Rows under 10 match no band and
// get 0.
float CCreditsView::Opacity(int32_t x) {
    for (const Band& band : kBands)
        if (x >= band.from) return band.opacity;
    return 0.0f;
}

CCreditsView::~CCreditsView() {
    ReleaseLines();
}

void CCreditsView::Enter() {
    m_scene->m_renderer.BackBuffer()->Fill(0);
    m_scene->m_renderer.PresentAll();
    m_lastStep = 0;
    for (int i = 0; i < kLines; ++i) {
        const CreditLine& line = kCreditLines[i];
        m_linePictures[i] =
            new CPictureHolder(line.picture.id, line.picture.width, line.picture.height);
        m_lineSprites[i] =
            std::make_unique<CSprite>(m_linePictures[i], line.startX,
                                      kLinesEnd - line.picture.height, false, true, false, 0xFFFF);
    }
}

void CCreditsView::Leave() {
    ReleaseLines();
}

// Runs from both Leave and the destructor; a line already released is skipped. ReleaseHolder frees
// the picture, so the plain pointer to it is cleared at once.
void CCreditsView::ReleaseLines() {
    for (int i = 0; i < kLines; ++i) {
        if (!m_lineSprites[i]) continue;
        m_lineSprites[i]->ReleaseHolder();
        m_linePictures[i] = nullptr;
        m_lineSprites[i]->Release();
        m_lineSprites[i].reset();
    }
}

int CCreditsView::Process(InputEvent& event) {
    if (event.type == kEventStylusDown) {
        m_views->Back();
        return kConsumed;
    }
    const uint32_t now = platform::TickCount();
    // The unsigned difference stays right when the tick counter wraps round to zero.
    if (now - m_lastStep <= kStepMs) return kConsumed;
    m_lastStep = now;
    for (const std::unique_ptr<CSprite>& sprite : m_lineSprites) {
        const float opacity = Opacity(sprite->m_x);
        const CPicture* picture = sprite->m_picture;
        if (opacity >= 1.0f) {
            BlitOpaque(*picture->m_surface, *g_drawTarget, sprite->m_x, sprite->m_y,
                       picture->Whole());
        } else if (opacity > 0.0f) {
            BlitKeyedAlpha(*picture->m_surface, *g_drawTarget, sprite->m_x, sprite->m_y,
                           picture->Whole(), sprite->m_key, opacity);
        }
        // The start rows are all even, so each line lands exactly on -360 and jumps from there to
        // 220. As all lines travel the same way round, their gaps hold in later rounds.
        sprite->m_x = sprite->m_x <= kLastX ? kRestartX : sprite->m_x - kStep;
    }
    m_scene->m_renderer.PresentAll();
    m_scene->m_renderer.BackBuffer()->Fill(0);
    return kConsumed;
}
