#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "storage/settings.h"
#include "store_fixture.h"

namespace {

std::u16string GenerationName(int32_t g) {
    std::string digits = "G" + std::to_string(g);
    return {digits.begin(), digits.end()};
}

// Saves generation after generation until killed; every field of a record says which
// generation wrote it.
// The first complete save is reported on readyFd, so the kill always lands among saves however
// slow the machine is.
[[noreturn]] void SaveForever(int32_t firstGeneration, int readyFd) {
    CSettings settings(nullptr);
    for (int32_t g = firstGeneration;; ++g) {
        settings.m_soundVolume = settings.m_musicVolume = settings.m_lastScore = g;
        settings.Save();
        settings.m_hiScores->Clear();
        for (int32_t slot = 0; slot < CHiScores::kRecordCount; ++slot) {
            HiScoreRecord record;
            record.m_newest = g & 1;
            record.m_score = g * 100 + slot;
            record.m_reserved1 = g;
            record.m_reserved2 = slot;
            std::u16string name = GenerationName(g);
            std::copy(name.begin(), name.end(), record.m_name);
            settings.m_hiScores->Insert(record);
        }
        settings.m_hiScores->Store();
        if (readyFd >= 0) {
            char ready = 1;
            (void)!write(readyFd, &ready, 1);
            close(readyFd);
            readyFd = -1;
        }
    }
}

class KillTest : public StoreTest {};

TEST_F(KillTest, AProcessKilledWhileSavingLeavesEveryRecordWhole) {
    { CSettings first(nullptr); }
    int32_t newestSeen = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Restart();  // a connection must not cross a fork
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveForever(round * 1'000'000 + 1, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);  // the child has saved once
        close(ready[0]);
        usleep(5'000 + round * 7'000);
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(Query("PRAGMA integrity_check")[0][0], "ok");
        CSettings settings(nullptr);
        EXPECT_TRUE(Boxes().empty());
        // Each value is one transaction: all eleven are there, and a save cut short leaves the
        // later numbers one generation behind the earlier ones, never reset to the defaults.
        EXPECT_EQ(Query("SELECT count(*) FROM registry")[0][0], "11");
        uint32_t sound = settings.m_soundVolume, last = settings.m_lastScore;
        EXPECT_TRUE(last == sound || last + 1 == sound || (sound == 64 && last == 0))
            << sound << " " << last;
        for (int slot = 0; slot < CHiScores::kRecordCount; ++slot) {
            HiScoreRecord r = settings.m_hiScores->GetRecord(slot);
            int32_t g = r.m_reserved1;
            if (g == 0) {  // still the first, empty table
                EXPECT_EQ(r.m_score, 0) << slot;
                EXPECT_EQ(r.m_name[0], u'\0') << slot;
                continue;
            }
            newestSeen = std::max(newestSeen, g);
            EXPECT_EQ(r.m_score, g * 100 + slot) << slot;
            EXPECT_EQ(r.m_reserved2, slot) << slot;
            EXPECT_EQ(std::u16string(r.m_name), GenerationName(g)) << slot;
            EXPECT_EQ(r.m_newest, slot == 9 && (g & 1)) << slot;
        }
        settings.m_hiScores->Clear();  // the next round starts from an empty table again
    }
    // The children's saves did reach the file.
    EXPECT_GE(newestSeen % 1'000'000, 1);
}

}  // namespace
