/*
 * Moves names, volumes, switches and the last game's figures between memory and one registry key.
 * The constructor prepares the high-score table, then Load opens the key and passes the volumes to
 * the sound service. The key stays open until the destructor has saved through it. m_sound may be
 * null and is tested before each use, and an m_key of kNoRegKey turns Save into a no-op.
 */
#include "storage/settings.h"

#include <algorithm>
#include <string_view>

#include "platform/platform.h"
#include "platform/save_scope.h"
#include "sound/sound_service.h"
#include "storage/wide_field.h"

namespace {

constexpr std::u16string_view kKeyPath = u"Quillmark\\Starbreak";
constexpr std::u16string_view kDefaultName = u"NONAME";

}  // namespace

CSettings::CSettings(CSoundService* sound)
    : m_sound(sound), m_hiScores(std::make_unique<CHiScores>()) {
    // Must precede the table's Load, which finds nothing to read until the database exists.
    m_hiScores->CreateDatabase();
    m_hiScores->Load();
    Load();
}

CSettings::~CSettings() {
    // Save needs the key, so it comes before the close.
    Save();
    platform::RegCloseKey(m_key);
    m_key = platform::kNoRegKey;
    // Destroying the table runs its Store, in a save scope of its own, so a failed settings save
    // does not hold back the scores.
    m_hiScores.reset();
}

// Also resets the sound service's volumes, but leaves the high scores, m_gameScore and
// m_resultsPending alone.
void CSettings::SetDefaults() {
    SetField(m_userName, kDefaultName);
    SetField(m_playerName, kDefaultName);
    m_soundVolume = 64;
    m_musicVolume = 64;
    if (m_sound) {
        m_sound->SetEffectsVolume(m_soundVolume);
        m_sound->SetMusicVolume(m_musicVolume);
    }
    m_lastScore = 0;
    m_shipsHit = 0;
    m_asteroidsHit = 0;
    m_penaltyPoints = 0;
    m_accuracy = 0;
    m_menuAnimation = true;
    m_specialEffects = true;
}

void CSettings::Load() {
    bool created = false;
    if (platform::RegCreateKey(kKeyPath, m_key, created) != platform::kErrorNone) {
        // The game then runs on defaults, and Save returns at once.
        m_key = platform::kNoRegKey;
        SetDefaults();
        return;
    }
    // A key made just now has no values to read; the defaults get into it at the next Save.
    if (created) {
        SetDefaults();
        return;
    }

    // A number that cannot be read resets everything read so far; reading goes on.
    auto readNumber = [this](std::u16string_view name, uint32_t& field) {
        uint32_t value = 0;
        if (platform::RegReadNumber(m_key, name, value) != platform::kErrorNone) {
            // If LastScores fails, a SoundVol of 30 already read goes back to 64 here and in the
            // sound service, while the switches and names are still read afterwards.
            SetDefaults();
            return false;
        }
        field = value;
        return true;
    };
    if (readNumber(u"SoundVol", m_soundVolume) && m_sound) m_sound->SetEffectsVolume(m_soundVolume);
    if (readNumber(u"MusicVol", m_musicVolume) && m_sound) m_sound->SetMusicVolume(m_musicVolume);
    readNumber(u"KilledDucks", m_shipsHit);
    readNumber(u"KilledLeafs", m_asteroidsHit);
    readNumber(u"NegPoints", m_penaltyPoints);
    readNumber(u"PersentageSuccess", m_accuracy);
    readNumber(u"LastScores", m_lastScore);
    uint32_t flag = 0;
    // Only 1 means on; any other stored number switches the animation off.
    if (readNumber(u"MenuAnimation", flag)) m_menuAnimation = flag == 1;
    if (readNumber(u"SpecialEffects", flag)) m_specialEffects = flag == 1;

    auto readString = [this](std::u16string_view name, char16_t(&field)[kNameSize]) {
        uint32_t bytes = 0;
        // The size itself is not used. A name that cannot be read leaves the field as it is:
        // empty, or NONAME if a number failed before.
        if (platform::RegReadStringSize(m_key, name, bytes) != platform::kErrorNone) return;
        // A longer stored name is cut to the field.
        char16_t buffer[kNameSize] = {};
        if (platform::RegReadString(m_key, name, buffer) == platform::kErrorNone)
            SetField(field, FieldText(buffer));
    };
    readString(u"UserName", m_userName);
    readString(u"PlayerName", m_playerName);
}

void CSettings::Save() {
    if (m_key == platform::kNoRegKey) return;
    platform::SaveScope save;    // every value of this save, or none of them
    if (save.Refused()) return;  // the player knows nothing can be saved in this run
    bool written = true;
    // Each failed write shows its own message and the remaining values are still tried, but a
    // single failure keeps the save from being committed.
    auto check = [&written](uint32_t error) {
        if (error == platform::kErrorNone) return;
        written = false;
        platform::MessageBox("Can not add information into registry!");
    };
    check(platform::RegWriteNumber(m_key, u"SoundVol", m_soundVolume));
    check(platform::RegWriteNumber(m_key, u"MusicVol", m_musicVolume));
    check(platform::RegWriteNumber(m_key, u"KilledDucks", m_shipsHit));
    check(platform::RegWriteNumber(m_key, u"KilledLeafs", m_asteroidsHit));
    check(platform::RegWriteNumber(m_key, u"NegPoints", m_penaltyPoints));
    check(platform::RegWriteNumber(m_key, u"PersentageSuccess", m_accuracy));
    check(platform::RegWriteNumber(m_key, u"LastScores", m_lastScore));
    check(platform::RegWriteString(m_key, u"UserName", FieldText(m_userName)));
    check(platform::RegWriteString(m_key, u"PlayerName", FieldText(m_playerName)));
    check(platform::RegWriteNumber(m_key, u"MenuAnimation", m_menuAnimation ? 1 : 0));
    check(platform::RegWriteNumber(m_key, u"SpecialEffects", m_specialEffects ? 1 : 0));
    // A failed write has told the player already; so has the store if nothing can be saved now.
    if (!written) return;
    const uint32_t error = save.Commit();
    if (!save.Refused()) check(error);
}
