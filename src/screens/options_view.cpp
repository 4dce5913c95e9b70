/*
 * Edits the settings in place, with a snapshot to undo the changes. Enter draws the background,
 * builds the controls from m_settings and fills m_savedSettings. Process offers an event to the
 * check boxes and buttons, then to the music slider, then to the sound slider; each change goes
 * straight into m_settings and, for volumes, to the sound service. OK saves the settings, CANCEL
 * copies the snapshot back, and both return to the earlier screen. m_settings is used without a
 * null check and must be set; m_sound may be null.
 */
#include "screens/options_view.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "assets/assets.h"
#include "graphics/picture_holder.h"
#include "graphics/scene.h"
#include "platform/statdump.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"

namespace {

constexpr int32_t kSliderY = 25;
constexpr int32_t kMusicSliderX = 63;
constexpr int32_t kSoundSliderX = 108;
constexpr int16_t kVolumeMin = 0;
constexpr int16_t kVolumeMax = 70;
constexpr int8_t kVolumeStep = 6;

// A stored volume past what a slider can hold starts the slider in the middle, never wrapped
// into range.
int32_t SliderValue(uint32_t volume) {
    // A volume of 4000000000 does not fit int32_t; here it becomes 2147483647, still far above
    // kVolumeMax.
    return static_cast<int32_t>(std::min<uint32_t>(volume, std::numeric_limits<int32_t>::max()));
}

// Both sliders get the same id, so events are told apart by which slider's HandleInput took them.
// First and last picture are the same for track and for knob, which gives each a single look.
CSlider::Options VolumeSlider(int32_t x, const assets::Picture& track, uint32_t volume) {
    return {.id = COptionsView::kSliderId,
            .x = x,
            .y = kSliderY,
            .trackWidth = track.width,
            .trackHeight = track.height,
            .knobWidth = pic::kSliderKnob.width,
            .knobHeight = pic::kSliderKnob.height,
            .trackFirstPicture = track.id,
            .trackLastPicture = track.id,
            .knobFirstPicture = pic::kSliderKnob.id,
            .knobLastPicture = pic::kSliderKnob.id,
            .min = kVolumeMin,
            .max = kVolumeMax,
            .value = SliderValue(volume),
            .step = kVolumeStep,
            .visible = 0,
            .keyed = true};
}

// Ticked is frame 0: state 0 means on.
CCheckBox::Options Box(uint16_t id, int32_t x, int32_t y, const assets::Picture& ticked,
                       const assets::Picture& empty, bool on) {
    return {.id = id,
            .x = x,
            .y = y,
            .width = ticked.width,
            .height = ticked.height,
            .firstPicture = ticked.id,
            .lastPicture = empty.id,
            .state = on ? 0 : 1};
}

}  // namespace

// Takes the snapshot that CANCEL restores. A field copied here needs its counterpart in CopyTo, or
// changes to it would survive CANCEL.
StoredSettings StoredSettings::From(const CSettings& s) {
    StoredSettings saved;
    // The byte count is that of the snapshot's array, here and in CopyTo, so the arrays on both
    // sides must match in size.
    std::memcpy(saved.userName, s.m_userName, sizeof saved.userName);
    std::memcpy(saved.playerName, s.m_playerName, sizeof saved.playerName);
    saved.lastScore = s.m_lastScore;
    saved.soundVolume = s.m_soundVolume;
    saved.musicVolume = s.m_musicVolume;
    saved.shipsHit = s.m_shipsHit;
    saved.asteroidsHit = s.m_asteroidsHit;
    saved.penaltyPoints = s.m_penaltyPoints;
    saved.accuracy = s.m_accuracy;
    saved.menuAnimation = s.m_menuAnimation;
    saved.specialEffects = s.m_specialEffects;
    return saved;
}

void StoredSettings::CopyTo(CSettings& s) const {
    std::memcpy(s.m_userName, userName, sizeof userName);
    std::memcpy(s.m_playerName, playerName, sizeof playerName);
    s.m_lastScore = lastScore;
    s.m_soundVolume = soundVolume;
    s.m_musicVolume = musicVolume;
    s.m_shipsHit = shipsHit;
    s.m_asteroidsHit = asteroidsHit;
    s.m_penaltyPoints = penaltyPoints;
    s.m_accuracy = accuracy;
    s.m_menuAnimation = menuAnimation;
    s.m_specialEffects = specialEffects;
}

COptionsView::COptionsView(const ScreenContext& context)
    : m_sound(context.sound), m_settings(context.settings) {}

// The provider captures this, so it is withdrawn here if Enter ever registered it.
COptionsView::~COptionsView() {
    if (m_statsShown) SetStatProvider("options", nullptr);
}

void COptionsView::Enter() {
    m_touched = 0;
    {
        // Drawn into the back buffer once and not added to the scene, so holder and sprite can end
        // with this block.
        CPictureHolder background(pic::kOptionsBackground);
        CSprite sprite(&background, 0, 0, false, false, false, 0);
        m_scene->DrawSprite(&sprite);
        sprite.Release();
        background.Release();
    }

    m_effectsBox = std::make_unique<CCheckBox>();
    m_effectsBox->Init(Box(kEffectsId, 160, 145, pic::kEffectsBoxTicked, pic::kEffectsBoxEmpty,
                           m_settings->m_specialEffects));
    AddControl(m_effectsBox.get());
    ShowControl(m_effectsBox.get(), kControlLayer);
    m_animsBox = std::make_unique<CCheckBox>();
    m_animsBox->Init(Box(kAnimsId, 160, 26, pic::kAnimsBoxTicked, pic::kAnimsBoxEmpty,
                         m_settings->m_menuAnimation));
    AddControl(m_animsBox.get());
    ShowControl(m_animsBox.get(), kControlLayer);

    // The sliders are shown but not added to the control list, so Process and FocusableControls
    // have to deal with them on their own.
    m_musicSlider = std::make_unique<CSlider>();
    m_musicSlider->Init(
        VolumeSlider(kMusicSliderX, pic::kMusicSliderTrack, m_settings->m_musicVolume));
    m_musicSlider->m_visible = 1;
    m_musicSlider->Show(*m_scene, kSliderLayer);
    m_soundSlider = std::make_unique<CSlider>();
    m_soundSlider->Init(
        VolumeSlider(kSoundSliderX, pic::kSoundSliderTrack, m_settings->m_soundVolume));
    m_soundSlider->m_visible = 1;
    m_soundSlider->Show(*m_scene, kSliderLayer);

    m_okButton = std::make_unique<CButton>();
    m_okButton->Init({.id = kOkId,
                      .x = 204,
                      .y = 10,
                      .width = pic::kOptionsOk.width,
                      .height = pic::kOptionsOk.height,
                      .firstPicture = pic::kOptionsOk.id,
                      .lastPicture = pic::kOptionsOkPressed.id});
    AddControl(m_okButton.get());
    ShowControl(m_okButton.get(), kControlLayer);
    m_cancelButton = std::make_unique<CButton>();
    m_cancelButton->Init({.id = kCancelId,
                          .x = 204,
                          .y = 64,
                          .width = pic::kOptionsCancel.width,
                          .height = pic::kOptionsCancel.height,
                          .firstPicture = pic::kOptionsCancel.id,
                          .lastPicture = pic::kOptionsCancelPressed.id});
    AddControl(m_cancelButton.get());
    ShowControl(m_cancelButton.get(), kControlLayer);

    // Has to come before the first event, since Process writes into m_settings directly.
    m_savedSettings = StoredSettings::From(*m_settings);
    m_scene->RedrawAll();

    if (!m_statsShown) {
        // Only runs that opened the options report them.
        m_statsShown = true;
        SetStatProvider("options", [this](StatLines& lines) {
            lines.Add("music_volume", m_settings->m_musicVolume);
            lines.Add("sound_volume", m_settings->m_soundVolume);
            lines.Add("menu_animation", m_settings->m_menuAnimation);
            lines.Add("special_effects", m_settings->m_specialEffects);
            if (!m_sound) return;
            lines.Add("sound_service_music_volume", m_sound->MusicVolume());
            lines.Add("sound_service_effects_volume", m_sound->EffectsVolume());
        });
    }
}

void COptionsView::RedrawSliders() {
    for (CSlider* slider : {m_musicSlider.get(), m_soundSlider.get()}) {
        m_scene->MarkChanged(&slider->m_sprite);
        m_scene->MarkChanged(&slider->m_knob->m_sprite);
    }
    m_scene->RedrawChanged();
}

int COptionsView::Process(InputEvent& e) {
    if (OfferToControls(e) == 1) {
        m_touched = 1;
        if (e.type == kEventButtonActivated) {
            if (m_sound) m_sound->Play(wav::kButtonClick.id, false, false);
            if (e.controlId == kOkId) {
                m_settings->Save();
                // Nothing below may run once the view is left: Leave destroys the sliders that the
                // code there dereferences.
                m_views->Back();
                return kConsumed;
            }
            if (e.controlId == kCancelId) {
                // Restoring the settings alone would leave the sound service at the levels tried
                // out, so both volumes are set again.
                m_savedSettings.CopyTo(*m_settings);
                if (m_sound) {
                    m_sound->SetMusicVolume(m_settings->m_musicVolume);
                    m_sound->SetEffectsVolume(m_settings->m_soundVolume);
                }
                m_views->Back();
                return kConsumed;
            }
        }
    }

    // The box's own state is not consulted: each toggle flips the setting.
    if (e.type == kEventCheckBoxToggled) {
        m_touched = 1;
        if (e.controlId == kAnimsId) m_settings->m_menuAnimation = !m_settings->m_menuAnimation;
        if (e.controlId == kEffectsId) m_settings->m_specialEffects = !m_settings->m_specialEffects;
    }

    // Asked before the sound slider, and this branch returns, so one event never moves both.
    if (m_musicSlider->HandleInput(e) == 1) {
        m_touched = 1;
        RedrawSliders();
        if (e.type == kEventSliderMoved) {
            const uint32_t v = static_cast<uint32_t>(e.sliderValue);
            // The music starts again so that the new level is heard.
            if (m_sound) {
                m_sound->SetMusicVolume(v);
                m_sound->StopAll();
                m_sound->Play(wav::kMenuMusic.id, true, true);
            }
            m_settings->m_musicVolume = v;
            e.type = kEventNothing;
        }
        return kNotConsumed;
    }

    // The first stylus-down nothing of the screen took is dropped: it never reaches the sound
    // slider.
    if (e.type == kEventStylusDown && m_touched == 0) {
        e.type = kEventNothing;
        m_touched = 1;
        return kNotConsumed;
    }

    if (m_soundSlider->HandleInput(e) == 1) {
        RedrawSliders();
        if (e.type == kEventSliderMoved) {
            const uint32_t v = static_cast<uint32_t>(e.sliderValue);
            // The sample is played after the level is set, so that it is heard at the new one;
            // unlike the music slider's branch, this stops nothing.
            if (m_sound) {
                m_sound->SetEffectsVolume(v);
                m_sound->Play(wav::kEffectsVolumeSample.id, false, false);
            }
            m_settings->m_soundVolume = v;
            e.type = kEventNothing;
        }
    }
    return kNotConsumed;
}

// Appends the sliders to what the base class lists, as far as max allows. Before Enter and after
// Leave they are null and are skipped.
int COptionsView::FocusableControls(const CControl** out, int max) const {
    int n = CView::FocusableControls(out, max);
    for (const CSlider* slider : {m_musicSlider.get(), m_soundSlider.get()})
        if (slider && n < max) out[n++] = slider;
    return n;
}

void COptionsView::Leave() {
    ClearControls();
    m_musicSlider.reset();
    m_soundSlider.reset();
    // Generic because check boxes and buttons are different types; a null control is skipped, so a
    // repeated call finds nothing to release.
    auto drop = [](auto& control) {
        if (control) control->Release();
        control.reset();
    };
    drop(m_effectsBox);
    drop(m_animsBox);
    drop(m_okButton);
    drop(m_cancelButton);
}
