// The game's global state record: names, volumes, switches and the last game's statistics,
// kept in the registry between runs. Owns the high-score table.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/registry.h"
#include "storage/hi_scores.h"

class CSoundService;

class CSettings {
  public:
    // Loads the table and the registry values; the volumes go to the sound service.
    explicit CSettings(CSoundService* sound);
    ~CSettings();  // saves, then the table writes itself back
    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    void SetDefaults();
    void Save();

    static constexpr int kNameSize = 9;  // 8 letters and the terminator

    char16_t m_userName[kNameSize] = {};
    char16_t m_playerName[kNameSize] = {};
    uint32_t m_lastScore = 0;
    uint32_t m_soundVolume = 0;
    uint32_t m_musicVolume = 0;
    uint32_t m_shipsHit = 0;
    uint32_t m_asteroidsHit = 0;
    uint32_t m_penaltyPoints = 0;
    // The true percentage, never wrapped; may pass 100 (one tap can count two hits).
    uint32_t m_accuracy = 0;
    bool m_menuAnimation = false;
    bool m_specialEffects = false;
    CSoundService* m_sound;
    std::unique_ptr<CHiScores> m_hiScores;
    int32_t m_gameScore = 0;
    bool m_resultsPending = false;
    platform::RegKey m_key = platform::kNoRegKey;

  private:
    void Load();
};
