/*
 * Slides a panel of five buttons in from the right edge, then turns a press and a lift on the same
 * button into a screen change. Enter builds the pictures and rewinds the slide; until Process has
 * finished it, stylus events are ignored and FocusableControls reports nothing. A press stores the
 * button's code in m_pressed, and a lift over that button passes the code to Act, which drives the
 * sound, the game session and the view manager. Panel and buttons are blitted by hand, so each
 * drawing step must be followed by PresentPanel.
 */
#include "screens/pause_view.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "screens/game_session.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"

namespace {

constexpr int32_t kButtonY = CPauseView::kButtonTop;
// Pressed pictures are drawn 4 pixels higher than the y given to the buttons (210).
constexpr int32_t kPressedTop = 206;
constexpr int32_t kPressedBottom = 314;
// One size, taken from the Resume picture, serves all five buttons, both for their bounds and for
// the part of the pressed picture that is copied.
constexpr int32_t kButtonWidth = pic::kPauseResume.width;
constexpr int32_t kButtonHeight = pic::kPauseResume.height;
constexpr int32_t kPanelRight = CRenderer::kScreenWidth;
constexpr int32_t kPanelBottom = CRenderer::kScreenHeight;

// The code is what m_pressed and Act work with; it is not the control id. Options, for example,
// has id 4 but code 1.
struct ButtonSpec {
    uint16_t id;
    int32_t x;
    uint32_t normal, pressed;
    uint8_t code;
};

// By slot: Options, Exit, Score, Help, Resume.
constexpr ButtonSpec kButtons[CPauseView::kSlotCount] = {
    {4, 82, pic::kPauseOptions.id, pic::kPauseOptionsPressed.id, CPauseView::kOptions},
    {1, 172, pic::kPauseExit.id, pic::kPauseExitPressed.id, CPauseView::kExit},
    {3, 112, pic::kPauseScore.id, pic::kPauseScorePressed.id, CPauseView::kScore},
    {2, 142, pic::kPauseHelp.id, pic::kPauseHelpPressed.id, CPauseView::kHelp},
    {0, CPauseView::kResumeLeft, pic::kPauseResume.id, pic::kPauseResumePressed.id,
     CPauseView::kResume},
};

// The buttons touch (their bounds are inclusive), so which one a boundary point belongs to
// depends on the order they are asked in; pressing and lifting ask in different orders.
constexpr std::array<int, CPauseView::kSlotCount> kPressOrder = {
    CPauseView::kSlotResume, CPauseView::kSlotExit, CPauseView::kSlotOptions,
    CPauseView::kSlotScore, CPauseView::kSlotHelp};
constexpr std::array<int, CPauseView::kSlotCount> kLiftOrder = {
    CPauseView::kSlotResume, CPauseView::kSlotExit, CPauseView::kSlotScore,
    CPauseView::kSlotOptions, CPauseView::kSlotHelp};

}  // namespace

CPauseView::CPauseView(CSettings* settings, CSoundService* sound, CGameSession* game)
    : m_settings(settings), m_sound(sound), m_game(game) {}

void CPauseView::Enter() {
    m_sliding = 1;
    // With 0 here the first Process normally finds the interval long past and takes a step at
    // once.
    m_lastSlide = 0;
    m_pressed = kNone;
    m_panelPicture = std::make_unique<CPictureHolder>(pic::kPausePanel);
    m_panel = std::make_unique<CSprite>(m_panelPicture.get(), kPanelRight, kPanelTop, false, false,
                                        false, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        m_buttons[i] = std::make_unique<CButton>();
        m_buttons[i]->Init({.id = kButtons[i].id,
                            .x = kButtons[i].x,
                            .y = kButtonY,
                            .width = kButtonWidth,
                            .height = kButtonHeight,
                            .firstPicture = kButtons[i].normal,
                            .lastPicture = kButtons[i].pressed});
    }
    // The source starts with zero width and the destination with left equal to right. Each slide
    // step widens both by the same amount, so the panel is uncovered from its left side and never
    // scaled.
    m_panelSource = {0, 0, 0, pic::kPausePanel.height};
    m_panelDest = {kPanelRight, kPanelTop, kPanelRight, kPanelBottom};
    m_buttonSource = {0, 0, kButtonWidth, kButtonHeight};
    m_buttonDest.top = kPressedTop;
    m_buttonDest.bottom = kPressedBottom;
}

void CPauseView::Leave() {
    if (m_panelPicture) m_panelPicture->Release();
    m_panelPicture.reset();
    if (m_panel) m_panel->Release();
    m_panel.reset();
    // The null checks let Leave run again, or before any Enter, without touching a button.
    for (auto& button : m_buttons) {
        if (button) button->Release();
        button.reset();
    }
}

int CPauseView::FocusableControls(const CControl** out, int max) const {
    int n = 0;
    if (m_sliding) return n;
    for (const auto& button : m_buttons)
        if (button && n < max) out[n++] = button.get();
    return n;
}

void CPauseView::DrawPanel() {
    BlitOpaque(*m_panelPicture->Picture()->m_surface, *m_scene->m_renderer.BackBuffer(),
               m_panelDest.left, m_panelDest.top, m_panelSource);
}

// Shows only the strip the panel covers so far; the game picture to its left is not presented
// again.
void CPauseView::PresentPanel() {
    m_scene->m_renderer.m_presenter->PresentRects(&m_panelDest, 1);
}

int CPauseView::FirstHit(const std::array<int, kSlotCount>& order, int32_t x, int32_t y) {
    for (int slot : order)
        if (m_buttons[slot]->HitTest(x, y)) return slot;
    return kSlotCount;
}

int CPauseView::Process(InputEvent& event) {
    // While the slide runs, every path below returns early, so a tap made during it is dropped.
    if (m_sliding) {
        if (m_settings->m_menuAnimation) {
            const uint32_t now = platform::TickCount();
            // The unsigned difference stays right when the tick counter wraps. A step needs more
            // than 30 ms: at 30 the pass does nothing, at 31 it moves.
            if (now - m_lastSlide <= kSlideIntervalMs) return kNotConsumed;
            m_lastSlide = now;
            // Tested before moving, so the end takes a pass of its own: from x = 80 one step draws
            // the panel at 70, and the next timed pass only clears m_sliding.
            if (m_panel->m_x <= kPanelLeft) {
                m_sliding = 0;
            } else {
                m_panel->m_x -= kSlideStep;
                m_panelSource.right += kSlideStep;
                m_panelDest.left -= kSlideStep;
                DrawPanel();
                PresentPanel();
            }
        } else {
            // Without menu animation the panel goes to its final place in a single pass, with the
            // source opened to the full picture width.
            m_panel->m_x = kPanelLeft;
            m_panelDest.left = kPanelLeft;
            m_panelSource.right = pic::kPausePanel.width;
            DrawPanel();
            PresentPanel();
            m_sliding = 0;
        }
        return kNotConsumed;
    }

    if (event.type == kEventStylusDown) {
        // Repainting the whole panel first wipes any pressed picture left from an earlier press.
        DrawPanel();
        if (const int slot = FirstHit(kPressOrder, event.x, event.y); slot != kSlotCount) {
            m_pressed = kButtons[slot].code;
            m_buttonDest.left = m_buttons[slot]->m_sprite.m_x;
            m_buttonDest.right = m_buttonDest.left + kButtonWidth;
            // Frame 1 is the pressed picture. It goes over the fresh panel before the single
            // present below, so both appear together.
            BlitOpaque(*m_buttons[slot]->m_sprite.m_frames[1]->m_surface,
                       *m_scene->m_renderer.BackBuffer(), m_buttonDest.left, kPressedTop,
                       m_buttonSource);
        }
        PresentPanel();
    } else if (event.type == kEventStylusUp) {
        DrawPanel();
        PresentPanel();
        // The loop goes on past a button that is hit but was not the one pressed. On a point
        // shared by Options and Score the press picks Options (code 1); the lift asks Score first,
        // finds code 3, and continues to Options, so the tap still counts.
        for (int slot : kLiftOrder) {
            if (m_buttons[slot]->HitTest(event.x, event.y) && kButtons[slot].code == m_pressed) {
                Act(m_pressed);
                break;
            }
        }
    }
    return kNotConsumed;
}

// Process passes only the code of a button that was hit, so kNone never gets here; the default
// branch would take it for Help. The view manager merely notes the requested screen, and this one
// is left on the manager's next pass.
void CPauseView::Act(uint8_t code) {
    constexpr uint32_t kGameMusic = wav::kGameMusic.id;
    constexpr uint32_t kClick = wav::kButtonClick.id;
    switch (code) {
        case kResume:
            m_scene->DrawTiles();
            m_views->Back();
            // Must come before both Play calls, or it would silence the music and the click just
            // started.
            m_sound->StopAll();
            m_sound->Play(kGameMusic, true, true);
            m_sound->Play(kClick, false, false);
            return;
        case kExit:
            m_game->EndGame();
            // Cuts the history back to its first entry; GoTo with 1 then pushes the current screen
            // on top, making the depth 2.
            m_views->m_historyDepth = 1;
            m_scene->SetView(0, 0);
            m_sound->Play(kClick, false, false);
            m_views->GoTo(kScreenMainMenu, 1);
            return;
        // Options, Score and Help suspend the game instead of ending it, and GoTo with 0 adds
        // nothing to the history.
        default: {
            const ScreenNumber next = code == kScore     ? kScreenHiScore
                                      : code == kOptions ? kScreenOptions
                                                         : kScreenHelp;
            m_game->Suspend();
            m_scene->SetView(0, 0);
            m_sound->Play(kClick, false, false);
            m_views->GoTo(next, 0);
            return;
        }
    }
}
