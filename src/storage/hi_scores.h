// The ten best results, kept in memory and mirrored in the "HISCORESBK" record database.
#pragma once

#include <cstdint>

#include "platform/record_database.h"

struct HiScoreRecord {
    bool m_newest = false;  // the entry added last
    int32_t m_score = 0;
    int32_t m_reserved1 = 0;  // stored and loaded, never interpreted
    int32_t m_reserved2 = 0;
    char16_t m_name[10] = {};
};

class CHiScores {
  public:
    static constexpr int kRecordCount = 10;

    CHiScores() = default;
    ~CHiScores();  // writes the table back
    CHiScores(const CHiScores&) = delete;
    CHiScores& operator=(const CHiScores&) = delete;

    void CreateDatabase();
    void Load();
    void Store();

    HiScoreRecord GetRecord(int i) const;  // an empty record after its message for i > 9
    int CountUsed() const;
    bool Insert(const HiScoreRecord& record);
    void Sort();
    void Clear();

  private:
    bool WriteRecord(platform::DbHandle db, const HiScoreRecord& record);

    HiScoreRecord m_records[kRecordCount];
    platform::DbVolumeId m_storeVolume;
};
