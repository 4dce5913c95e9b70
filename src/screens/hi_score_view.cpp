/*
 * Shows the score table or the last game's figures over one background, and takes a finished
 * game's result into the table. Enter adds a pending result, builds the pictures, text and
 * buttons, and calls Redraw, which draws the half that m_statsMode selects. One text sprite serves
 * every string: it is moved, filled and drawn into the back buffer each time. Old text therefore
 * stays until Repaint lays the background over it. The statistics and score buttons take turns in
 * one place of the control list.
 */
#include "screens/hi_score_view.h"

#include <string>

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/statdump.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "storage/settings.h"
#include "storage/wide_field.h"
#include "widgets/confirm_dialog.h"

namespace {

constexpr uint8_t kButtonLayer = 1;
constexpr uint16_t kFontFirstCode = 48;

// Table mode: headings, then one row of five every 18 display columns.
constexpr int32_t kHeadingX = 58;
constexpr int32_t kFirstRowX = 81, kRowStep = 18;
// Text runs towards smaller y, so the two-digit rank starts 8 further out than the one-digit
// ranks.
constexpr int32_t kRankY = 300, kRankTenY = 308, kNameY = 270, kScoreY = 130;
constexpr int32_t kMarkerDx = 2, kMarkerY = 280;
// Rows a name may take before it would touch the score column.
constexpr int32_t kNameRoom = kNameY - kScoreY - 4;

// Statistics mode: label and value rows.
constexpr int32_t kLabelY = 300;
struct StatRow {
    std::u16string_view label;
    int32_t x, valueY;
};
// RedrawStatistics pairs these rows with its values by index, so both lists need the same order. A
// longer label needs a smaller valueY: "NAME:" leaves room from 225, "PENALTY POINTS:" only from
// 75.
constexpr StatRow kStatRows[] = {
    {u"NAME:", 63, 225},           {u"SCORE:", 83, 210},          {u"SHIPS HIT:", 103, 165},
    {u"ASTEROIDS HIT:", 123, 100}, {u"PENALTY POINTS:", 143, 75}, {u"ACCURACY:", 163, 155},
};
// The font draws "," with the strip's percent glyph.
constexpr char16_t kPercent = u',';

// The digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
std::u16string Decimal(long long value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// Only builds the button; it takes no part in the screen until it is put into the control list.
void MakeButton(std::unique_ptr<CButton>& button, uint16_t id, int32_t y,
                const assets::Picture& idle, const assets::Picture& pressed) {
    button = std::make_unique<CButton>();
    button->Init({.id = id,
                  .x = 204,
                  .y = y,
                  .width = idle.width,
                  .height = idle.height,
                  .firstPicture = idle.id,
                  .lastPicture = pressed.id});
}

// Accepts a button that was never made, so Leave needs no tests of its own.
void ReleaseButton(std::unique_ptr<CButton>& button) {
    if (button) button->Release();
    button.reset();
}

}  // namespace

CHiScoreView::CHiScoreView(CSettings* settings, CSoundService* sound)
    : m_settings(settings), m_sound(sound) {}

// The provider set in Enter captures this, so it must be withdrawn before the object goes. Leave
// keeps it, as it reads only the settings and works with the screen closed.
CHiScoreView::~CHiScoreView() {
    SetStatProvider("hiscores", nullptr);
}

void CHiScoreView::Enter() {
    // Runs that never come here keep their statdump as it was.
    SetStatProvider("hiscores", [this](StatLines& lines) {
        const CHiScores& table = *m_settings->m_hiScores;
        const int n = table.CountUsed();
        lines.Add("hiscores", n);
        for (int i = 0; i < n; ++i) {
            const HiScoreRecord r = table.GetRecord(i);
            lines.Add("hiscore" + std::to_string(i + 1), QuotedText(FieldText(r.m_name)) + " " +
                                                             std::to_string(r.m_score) +
                                                             (r.m_newest ? " newest" : ""));
        }
    });
    CSettings& settings = *m_settings;
    CHiScores& table = *settings.m_hiScores;
    m_firstShown = 0;
    // Clearing m_resultsPending keeps a second visit from adding the same game again. Without a
    // user name nothing is inserted and the result stays pending.
    if (!FieldText(settings.m_userName).empty() && settings.m_resultsPending) {
        m_newRecord = HiScoreRecord{};
        m_newRecord.m_newest = true;
        m_newRecord.m_score = settings.m_gameScore;
        SetField(m_newRecord.m_name, FieldText(settings.m_userName));
        table.Insert(m_newRecord);
        settings.m_resultsPending = false;
    }

    // Kept until Leave, because Repaint draws it again.
    m_background = std::make_unique<CPictureHolder>(pic::kScoresBackground);
    m_backgroundSprite =
        std::make_unique<CSprite>(m_background.get(), 0, 0, false, false, false, 0);
    m_scene->DrawSprite(m_backgroundSprite.get());

    m_font = std::make_unique<CFont>();
    m_font->Load(pic::kMenuFont, kFontFirstCode);
    m_text = std::make_unique<CTextSprite>();
    m_text->Init(0, 0, m_font.get(), kMaxTextChars, true, false);

    MakeButton(m_okButton, kOkId, 10, pic::kScoresOk, pic::kScoresOkPressed);
    MakeButton(m_resetButton, kResetId, 82, pic::kScoresReset, pic::kScoresResetPressed);
    MakeButton(m_statsButton, kStatsId, 184, pic::kScoresStats, pic::kScoresStatsPressed);
    // Built but not added to the controls: it comes in through ReplaceControl when the statistics
    // are shown.
    MakeButton(m_scoreButton, kScoreId, 184, pic::kScoresScore, pic::kScoresScorePressed);
    AddControl(m_okButton.get());
    AddControl(m_resetButton.get());
    AddControl(m_statsButton.get());
    m_statsMode = 0;
    m_controlsShown = false;

    if (const int n = table.CountUsed(); n > 0) {
        // Sorted before the search, so that the index found is the place in the table and tells
        // which page to open.
        table.Sort();
        const std::u16string_view name = FieldText(settings.m_userName);
        for (int i = 0; i < n; ++i) {
            const HiScoreRecord r = table.GetRecord(i);
            if (r.m_score != settings.m_gameScore || FieldText(r.m_name) != name) continue;
            // The first record with the player's name and score decides: index 0 opens the first
            // page, index kPageSize the second. If none matches, the first page stays.
            m_firstShown = i >= kPageSize ? kPageSize : 0;
            break;
        }
    }
    Redraw();
}

void CHiScoreView::Leave() {
    // The controls are plain pointers to the buttons, so the list is emptied before the buttons
    // are freed.
    ClearControls();
    // The sprite points at the background holder and so goes first.
    m_backgroundSprite.reset();
    if (m_background) m_background->Release();
    m_background.reset();
    if (m_font) m_font->Unload();
    m_font.reset();
    if (m_text) m_text->Release();
    m_text.reset();
    ReleaseButton(m_okButton);
    ReleaseButton(m_resetButton);
    ReleaseButton(m_statsButton);
    ReleaseButton(m_scoreButton);
}

// y is where the text begins, and the text extends from there towards smaller y. The sprite's own
// corner is the far end, which is known only once SetText has measured the string: a text 60 long
// at y 300 is drawn at 240.
void CHiScoreView::PutText(std::u16string_view text, int32_t x, int32_t y) {
    // The text sprite keeps its last text when given none: that would be drawn again here.
    if (text.empty()) return;
    CSprite& sprite = *m_text->Sprite();
    sprite.m_x = x;
    sprite.m_y = y;
    m_text->SetText(text);
    sprite.m_y -= sprite.m_height;
    m_scene->DrawSprite(&sprite);
}

// Drops letters from the end until the name fits kNameRoom, which is 270 - 130 - 4 = 136 rows. One
// letter is kept whatever its size, and an empty name draws nothing.
void CHiScoreView::PutName(std::u16string_view name, int32_t x) {
    // Eight wide letters (W) are longer than the column: the last ones would run into the score.
    while (name.size() > 1) {
        // The text sprite is the measure here; PutText sets the final text again when it draws.
        m_text->SetText(name);
        if (m_text->Sprite()->m_height <= kNameRoom) break;
        name.remove_suffix(1);
    }
    PutText(name, x, kNameY);
}

// Gives -1 for a button that is not in the list, which also tells the callers which of the two
// exchanged buttons is in use.
int CHiScoreView::ControlIndex(const CButton* button) const {
    for (int i = 0; i < m_controlCount; ++i)
        if (m_controls[i] == button) return i;
    return -1;
}

// Puts the new button into the old one's place, so the count and the other controls stay as they
// are. If from is not in the list nothing changes, so a repeated call does no harm.
void CHiScoreView::ReplaceControl(CButton* from, CButton* to) {
    const int index = ControlIndex(from);
    if (index < 0) return;
    m_scene->RemoveSprite(&from->m_sprite);
    m_controls[index] = to;
    ShowControl(to, kButtonLayer);
}

// Draws over what the back buffer holds, so the caller must have laid the background first, as
// Enter and Repaint do.
void CHiScoreView::Redraw() {
    if (!m_controlsShown) {
        ShowControl(m_okButton.get(), kButtonLayer);
        ShowControl(m_resetButton.get(), kButtonLayer);
        m_controlsShown = true;
    }
    if (m_statsMode)
        RedrawStatistics();
    else
        RedrawTable();
    m_scene->RedrawAll();
}

void CHiScoreView::RedrawStatistics() {
    m_resetButton->m_state = CButton::kDisabled;
    // True only on the way in from the table; a repaint within the statistics leaves the buttons
    // alone.
    if (ControlIndex(m_statsButton.get()) >= 0) {
        ReplaceControl(m_statsButton.get(), m_scoreButton.get());
        m_scene->RedrawAll();
    }
    const CSettings& s = *m_settings;
    const std::u16string values[] = {
        std::u16string(FieldText(s.m_playerName)),
        Decimal(s.m_lastScore),
        Decimal(s.m_shipsHit),
        Decimal(s.m_asteroidsHit),
        Decimal(s.m_penaltyPoints),
        Decimal(s.m_accuracy) + kPercent,
    };
    for (size_t i = 0; i < std::size(kStatRows); ++i) {
        const StatRow& row = kStatRows[i];
        PutText(row.label, row.x, kLabelY);
        // An empty player name leaves just its label, since PutText ignores empty text.
        PutText(values[i], row.x, row.valueY);
    }
}

void CHiScoreView::RedrawTable() {
    if (ControlIndex(m_scoreButton.get()) >= 0) {
        // Set only when coming back from the statistics, which had disabled the button.
        m_resetButton->m_state = CButton::kIdle;
        ReplaceControl(m_scoreButton.get(), m_statsButton.get());
        m_scene->RedrawAll();
    }
    CHiScores& table = *m_settings->m_hiScores;
    const int n = table.CountUsed();
    // Sorted on each redraw, because the row and the rank both come from the record's index.
    if (n > 0) table.Sort();
    PutText(u"NAME", kHeadingX, kNameY);
    PutText(u"SCORE", kHeadingX, kScoreY);
    const int first = m_firstShown == kPageSize ? kPageSize : 0;
    // Stops at the last used record, so a partly filled page simply ends early.
    for (int i = first; i < n && i < first + kPageSize; ++i) {
        const HiScoreRecord r = table.GetRecord(i);
        // Rows are counted from the page's first record: the third one on either page lies at 2 *
        // 18 + 81 = 117.
        const int32_t x = (i - first) * kRowStep + kFirstRowX;
        PutName(FieldText(r.m_name), x);
        PutText(Decimal(r.m_score), x, kScoreY);
        // The newest entry gets a marker picture in place of its rank.
        if (r.m_newest) {
            CPictureHolder marker(pic::kNewestMarker);
            CSprite sprite(&marker, x + kMarkerDx, kMarkerY, false, true, false, 0xFFFF);
            m_scene->DrawSprite(&sprite);
            marker.Release();
        } else {
            // i counts through the whole table, so the second page goes on from the ranks of the
            // first.
            PutText(Decimal(i + 1), x, i + 1 == CHiScores::kRecordCount ? kRankTenY : kRankY);
        }
    }
}

void CHiScoreView::Repaint() {
    m_scene->DrawSprite(m_backgroundSprite.get());
    Redraw();
}

int CHiScoreView::Process(InputEvent& event) {
    if (event.type == kEventNothing) return kNotConsumed;
    if (OfferToControls(event) != 1 || event.type != kEventButtonActivated) {
        // In the table a press that activates no button can switch between the two pages; the
        // event is still reported as not consumed.
        if (event.type == kEventStylusDown && !m_statsMode &&
            m_settings->m_hiScores->CountUsed() >= 4) {
            m_firstShown = m_firstShown == kPageSize ? 0 : kPageSize;
            Repaint();
        }
        return kNotConsumed;
    }
    if (m_sound) m_sound->Play(wav::kButtonClick.id, false, false);
    switch (event.controlId) {
        case kOkId:
            // Opened by the end of a game: the new entry goes to the database now.
            if (m_views->m_previous == kScreenGame) m_settings->m_hiScores->Store();
            m_views->Back();
            return kConsumed;
        case kResetId: {
            auto dialog = std::make_unique<CConfirmDialog>(m_scene, m_sound);
            // The table is emptied only on the answer 1; with another answer the screen is just
            // painted again.
            if (dialog->Run() == 1) m_settings->m_hiScores->Clear();
            // The dialog is destroyed before the repaint, so the screen is drawn with the dialog
            // already gone.
            dialog.reset();
            Repaint();
            return kConsumed;
        }
        case kStatsId:
            // Only the mode changes here; RedrawStatistics, reached through Repaint, exchanges the
            // buttons and disables the reset.
            m_statsMode = 1;
            Repaint();
            return kConsumed;
        case kScoreId:
            m_statsMode = 0;
            Repaint();
            return kConsumed;
        default:
            return kNotConsumed;
    }
}
