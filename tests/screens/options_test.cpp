/*
 * Drives the options screen with stylus passes and checks what each gesture leaves in the
 * controls, the settings, the sound service and the store. A change reaches the settings at once,
 * and a volume the service as well; OK then writes the settings to the store, while CANCEL puts
 * back the values found on entering. A test that needs its own starting values calls Start, sets
 * them and only then calls Open, because the screen reads them as it is entered. The screen's
 * m_touched records that the first stylus-down has come, which decides whether a press on the
 * sound slider counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets.h"
#include "menu_fixture.h"
#include "platform/registry.h"

namespace {

// Display points: the middle of each control, and slider rows by value (the knob's centre).
constexpr int kMusicX = 63 + 18, kSoundX = 108 + 18;
constexpr int kBoxX = 169, kEffectsY = 157, kAnimsY = 38;
constexpr int kButtonX = 219, kOkY = 35, kCancelY = 123;
// One step of the value is two pixels, and larger values lie higher on the screen: RowOf(64) is
// 186 - 128 = 58, RowOf(50) is 86.
constexpr int RowOf(int value) {
    return 25 + 172 - 2 * value - 11;
}
// The knob's top edge, 11 rows above the centre that RowOf gives: for 64 it is 175 - 128 = 47.
constexpr int KnobY(int value) {
    return 25 + 172 - 2 * value - 22;
}

class OptionsTest : public MenuScreensTest {
  protected:
    // From the menu, as the player comes.
    void Open() { Arrive(kScreenMainMenu, kScreenOptions); }

    // Stylus down on the knob at `from`, dragged to `to`, lifted.
    void Drag(int x, int from, int to) {
        // The value at `from` must be the current one: a press on the knob moves nothing by
        // itself, but a press on the track beyond it already shifts the value.
        Pass(kEventStylusDown, x, RowOf(from));
        Pass(kEventStylusHeld, x, RowOf(to));
        Pass(kEventStylusUp, x, RowOf(to));
    }

    uint32_t Stored(std::u16string_view name) {
        platform::RegKey key;
        bool created = false;
        EXPECT_EQ(platform::RegCreateKey(u"Quillmark\\Starbreak", key, created),
                  platform::kErrorNone);
        // This marker comes back unchanged when the value was never stored, which is how a test
        // tells that nothing was written.
        uint32_t value = 0xDEAD;
        platform::RegReadNumber(key, name, value);
        platform::RegCloseKey(key);
        return value;
    }

    // A stretch of the mix, as the audio thread would pull it.
    std::vector<uint8_t> Mix() {
        std::vector<uint8_t> out(4096);
        m_backend.PullAudio(out.data(), out.size());
        return out;
    }
};

TEST_F(OptionsTest, EnterShowsTheSettingsAsTheyAre) {
    Start();
    settings->m_musicVolume = 64;
    settings->m_soundVolume = 10;
    settings->m_menuAnimation = false;
    settings->m_specialEffects = true;
    Open();
    ASSERT_EQ(views.m_current, kScreenOptions);
    // EFFECTS, ANIMS, OK, CANCEL; the sliders are in no list.
    ASSERT_EQ(options->m_controlCount, 4);
    const uint16_t ids[] = {8, 7, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(options->m_controls[i]->m_id, ids[i]);
    EXPECT_EQ(options->m_effectsBox->m_state, 0);  // ticked: on
    EXPECT_EQ(options->m_animsBox->m_state, 1);
    EXPECT_EQ(options->m_musicSlider->m_value, 64);
    EXPECT_EQ(options->m_musicSlider->m_knob->m_sprite.m_y, 47);
    EXPECT_EQ(options->m_soundSlider->m_value, 10);
    EXPECT_EQ(options->m_soundSlider->m_knob->m_sprite.m_y, KnobY(10));
    EXPECT_EQ(options->m_musicSlider->m_sprite.m_layer, 10);
    EXPECT_EQ(options->m_musicSlider->m_knob->m_sprite.m_layer, 11);
    EXPECT_EQ(options->m_touched, 0);
}

TEST_F(OptionsTest, CancelPutsBackAllFourValuesAndTheVolumesForNewSounds) {
    Start();
    settings->m_musicVolume = 40;
    settings->m_soundVolume = 20;
    Open();
    Drag(kMusicX, 40, 10);
    Drag(kSoundX, 20, 60);  // the first stylus-down that nothing took is already spent
    Tap(kBoxX, kEffectsY);
    Tap(kBoxX, kAnimsY);
    // The changes hold before OK is tapped, so CANCEL really has four altered values to undo.
    ASSERT_EQ(settings->m_musicVolume, 10u);
    ASSERT_EQ(settings->m_soundVolume, 60u);
    ASSERT_FALSE(settings->m_specialEffects);
    ASSERT_FALSE(settings->m_menuAnimation);
    EXPECT_EQ(sound->MusicVolume(), 10u);
    EXPECT_EQ(sound->EffectsVolume(), 60u);

    Tap(kButtonX, kCancelY);
    EXPECT_EQ(settings->m_musicVolume, 40u);
    EXPECT_EQ(settings->m_soundVolume, 20u);
    EXPECT_TRUE(settings->m_specialEffects);
    EXPECT_TRUE(settings->m_menuAnimation);
    EXPECT_EQ(sound->MusicVolume(), 40u);
    EXPECT_EQ(sound->EffectsVolume(), 20u);
    // Nothing was written; back to the menu.
    EXPECT_EQ(Stored(u"MusicVol"), 0xDEADu);
    EXPECT_EQ(views.m_next, kScreenMainMenu);
    // The tap only names the next screen; this pass makes the switch, and leaving empties the
    // control list.
    Pass();
    EXPECT_EQ(views.m_current, kScreenMainMenu);
    EXPECT_EQ(options->m_controlCount, 0);
}

TEST_F(OptionsTest, OkWritesEverySettingAndGoesBack) {
    Start();
    // Neither the accuracy nor the name has a control on this screen, so they show that OK stores
    // more than the four values it edits.
    settings->m_accuracy = 77;
    settings->m_userName[0] = u'Z';
    Open();
    Drag(kMusicX, 64, 30);
    Tap(kButtonX, kOkY);
    EXPECT_EQ(Stored(u"MusicVol"), 30u);
    EXPECT_EQ(Stored(u"SoundVol"), 64u);
    EXPECT_EQ(Stored(u"PersentageSuccess"), 77u);
    EXPECT_EQ(Stored(u"MenuAnimation"), 1u);
    EXPECT_EQ(views.m_next, kScreenMainMenu);
    // What the next start finds.
    settings.reset();
    // With the old settings object gone and the store closed, the new one has to read its values
    // back from the store.
    platform::CloseStore();
    CSettings next(nullptr);
    EXPECT_EQ(next.m_musicVolume, 30u);
    EXPECT_EQ(next.m_userName[0], u'Z');
}

TEST_F(OptionsTest, FirstStylusDownOnTheSoundSliderOrNothingIsDroppedOnceOnly) {
    for (int firstY : {RowOf(20), -1}) {  // on the sound track; on nothing
        Start();
        Open();
        if (firstY >= 0) {
            Pass(kEventStylusDown, kSoundX + 12, firstY);
            Pass(kEventStylusHeld, kSoundX + 12, firstY);
            Pass(kEventStylusUp, kSoundX + 12, firstY);
        } else {
            Tap(30, 300);
        }
        EXPECT_EQ(settings->m_soundVolume, 64u);
        EXPECT_EQ(options->m_soundSlider->m_state, CSlider::kIdle);
        EXPECT_EQ(options->m_touched, 1);
        // The second works.
        Pass(kEventStylusDown, kSoundX, RowOf(20));
        // The press on row 146 is well below the knob, whose centre is on row 58. It takes one
        // step of 6 off 64 and does not jump to the 20 that belongs to that row.
        EXPECT_EQ(settings->m_soundVolume, 58u);
        EXPECT_EQ(sound->EffectsVolume(), 58u);
        Pass(kEventStylusUp, kSoundX, RowOf(20));
        // The screen is left before its objects are destroyed. TearDown and SetUp by hand then
        // give the next round a fresh fixture, and the last SetUp is matched by the TearDown that
        // gtest runs itself.
        views.SwitchTo(kScreenHiScore);
        Pass();
        TearDown();
        SetUp();
    }
}

TEST_F(OptionsTest, FirstTapOnTheMusicSliderOrABoxWorksAtOnce) {
    Open();
    Pass(kEventStylusDown, kMusicX, RowOf(64) + 40);  // the track below the knob
    EXPECT_EQ(settings->m_musicVolume, 58u);
    EXPECT_EQ(options->m_touched, 1);
    Pass(kEventStylusUp, kMusicX, RowOf(64) + 40);
    Pass(kEventStylusDown, kSoundX, RowOf(20));
    EXPECT_EQ(settings->m_soundVolume, 58u);  // armed by the music slider

    // A box flips on the stylus-down, and two taps leave the setting as it was.
    Start();
    Open();
    Pass(kEventStylusDown, kBoxX, kEffectsY);
    EXPECT_FALSE(settings->m_specialEffects);
    Pass(kEventStylusUp, kBoxX, kEffectsY);
    Tap(kBoxX, kEffectsY);
    EXPECT_TRUE(settings->m_specialEffects);
    EXPECT_EQ(options->m_effectsBox->m_state, 0);
    EXPECT_EQ(options->m_touched, 1);
}

TEST_F(OptionsTest, MovingTheMusicRestartsTheMenuMusicAloneAtTheNewLevel) {
    Open();
    // Two effects are set playing so that the restart has something to cut off: the count falls
    // from 2 to the 1 voice of the music.
    sound->Play(wav::kButtonClick.id, false, false);
    sound->Play(wav::kEffectsVolumeSample.id, false, false);
    ASSERT_EQ(PlayingVoices(), 2);
    Pass(kEventStylusDown, kMusicX, RowOf(64));
    EXPECT_EQ(PlayingVoices(), 2);  // a press on the knob moves nothing
    // Empties the record, so that the next look holds just the calls made by the drag.
    sound->Take();
    Pass(kEventStylusHeld, kMusicX, RowOf(50));
    EXPECT_EQ(sound->Take(),
              (std::vector<HeardSound::Call>{{0, false, false}, {wav::kMenuMusic.id, true, true}}));
    EXPECT_EQ(PlayingVoices(), 1);
    EXPECT_EQ(sound->MusicVolume(), 50u);
    EXPECT_EQ(settings->m_musicVolume, 50u);
    Pass(kEventStylusUp, kMusicX, RowOf(50));
    EXPECT_EQ(PlayingVoices(), 1);
    // The sound slider plays a sample of its level, stopping nothing.
    sound->Take();
    Pass(kEventStylusDown, kSoundX, RowOf(20));
    EXPECT_EQ(sound->Take(),
              (std::vector<HeardSound::Call>{{wav::kEffectsVolumeSample.id, false, false}}));
    EXPECT_EQ(PlayingVoices(), 2);
}

TEST_F(OptionsTest, VolumesAboveSixtyFourAreKeptAsSetAndPlayedAtSixtyFour) {
    // 70 is the top of the slider, and each of these values must come through entering and OK
    // without being lowered to 64.
    for (int v = 65; v <= 70; ++v) {
        Start();
        settings->m_musicVolume = static_cast<uint32_t>(v);
        settings->m_soundVolume = static_cast<uint32_t>(v);
        Open();
        EXPECT_EQ(options->m_musicSlider->m_value, v);
        EXPECT_EQ(options->m_soundSlider->m_value, v);
        Tap(kButtonX, kOkY);
        EXPECT_EQ(Stored(u"MusicVol"), static_cast<uint32_t>(v));
        EXPECT_EQ(Stored(u"SoundVol"), static_cast<uint32_t>(v));
        views.SwitchTo(kScreenHiScore);
        Pass();
        TearDown();
        SetUp();
    }
    // Dragged to 70: stored as 70, and the restarted music mixes exactly as at 64.
    Open();
    Pass(kEventStylusDown, kMusicX, RowOf(64));
    // Row 26 lies above RowOf(70), which is 46, so the slider stops at 70.
    Pass(kEventStylusHeld, kMusicX, RowOf(80));  // past the end
    EXPECT_EQ(settings->m_musicVolume, 70u);
    EXPECT_EQ(sound->MusicVolume(), 70u);
    const std::vector<uint8_t> at70 = Mix();
    // The music is started afresh so that both stretches begin at the same place in the wave;
    // otherwise they could differ even at equal loudness.
    sound->StopAll();
    sound->SetMusicVolume(64);
    sound->Play(wav::kMenuMusic.id, true, true);
    EXPECT_EQ(Mix(), at70);
    sound->StopAll();
    // A lower volume must change the bytes, or the equality above would also hold for a mix that
    // ignores the volume.
    sound->SetMusicVolume(58);
    sound->Play(wav::kMenuMusic.id, true, true);
    EXPECT_NE(Mix(), at70);
}

TEST_F(OptionsTest, StoredVolumesOutsideTheRangeStartInTheMiddleAndCancelKeepsThem) {
    // 71 is the first value past the slider's end. 65536 + 30 would pass for 30 if cut to 16 bits,
    // and the last two are negative when taken as signed 32-bit numbers. Each must show as 35,
    // half of 70.
    for (uint32_t odd : {71u, 1000u, 65536u + 30u, 0x80000000u, 0xFFFFFFFFu}) {
        Start();
        settings->m_musicVolume = odd;
        settings->m_soundVolume = odd;
        Open();
        EXPECT_EQ(options->m_musicSlider->m_value, 35) << odd;
        EXPECT_EQ(options->m_soundSlider->m_knob->m_sprite.m_y, KnobY(35)) << odd;
        Tap(kButtonX, kCancelY);
        // CANCEL restores the number found on entering, not the 35 that the slider showed for it.
        EXPECT_EQ(settings->m_musicVolume, odd);
        EXPECT_EQ(sound->MusicVolume(), odd);
        views.SwitchTo(kScreenHiScore);
        Pass();
        TearDown();
        SetUp();
    }
}

TEST_F(OptionsTest, KeysDoNothing) {
    Open();
    // Keys are handed back as not consumed, and they do not use up the first stylus-down, so
    // m_touched stays 0.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Pass(kEventKeys), kNotConsumed);
    EXPECT_EQ(options->m_touched, 0);
    EXPECT_EQ(views.m_next, kScreenOptions);
    EXPECT_EQ(settings->m_musicVolume, 64u);
}

}  // namespace
