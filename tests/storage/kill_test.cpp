#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "faulty_disk.h"
#include "platform/sqlite_store.h"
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
        // Each save is one transaction: all eleven values are there, all of one generation.
        EXPECT_EQ(Query("SELECT count(*) FROM registry")[0][0], "11");
        uint32_t sound = settings.m_soundVolume, last = settings.m_lastScore;
        EXPECT_TRUE(last == sound || (sound == 64 && last == 0)) << sound << " " << last;
        EXPECT_EQ(settings.m_musicVolume, sound);
        // And the whole table is of one generation.
        int32_t tableGeneration = settings.m_hiScores->GetRecord(0).m_reserved1;
        for (int slot = 0; slot < CHiScores::kRecordCount; ++slot) {
            HiScoreRecord r = settings.m_hiScores->GetRecord(slot);
            int32_t g = r.m_reserved1;
            EXPECT_EQ(g, tableGeneration) << slot;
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

// What a run reads back: the whole table and every setting, as one line each.
std::string ReadBack() {
    CSettings settings(nullptr);
    std::string text;
    for (int i = 0; i < CHiScores::kRecordCount; ++i) {
        HiScoreRecord r = settings.m_hiScores->GetRecord(i);
        text += std::string(std::begin(r.m_name),
                            std::find(std::begin(r.m_name), std::end(r.m_name), u'\0')) +
                " " + std::to_string(r.m_score) + (r.m_newest ? " newest" : "") + "\n";
    }
    for (uint32_t value : {settings.m_soundVolume, settings.m_musicVolume, settings.m_shipsHit,
                           settings.m_asteroidsHit, settings.m_penaltyPoints, settings.m_accuracy,
                           settings.m_lastScore})
        text += std::to_string(value) + " ";
    text += std::to_string(settings.m_menuAnimation) + std::to_string(settings.m_specialEffects);
    text += " " + std::string(std::begin(settings.m_userName),
                              std::find(std::begin(settings.m_userName),
                                        std::end(settings.m_userName), u'\0'));
    return text;
}

// Waits for a child, killing it after a generous bound so a hang fails instead of stalling.
int WaitFor(pid_t child) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the saving child hung";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status;
}

struct SweepCase {
    const char* name;
    std::function<void(CSettings&)> save;  // from the old state to the new, as the game does
};

const SweepCase kSweepCases[] = {
    {"HighScoreSave",
     [](CSettings& s) {
         // A game scoring 46 shifts the four lowest entries down; JJJ 10 drops out.
         s.m_hiScores->Insert({true, 46, 0, 0, u"KKK"});
         s.m_hiScores->Sort();
         s.m_hiScores->Store();
     }},
    {"SettingsSave",
     [](CSettings& s) {
         s.m_lastScore = 46;
         s.m_shipsHit = 3;
         s.m_asteroidsHit = 5;
         s.m_penaltyPoints = 20;
         s.m_accuracy = 80;
         s.m_soundVolume = 30;
         std::copy_n(u"KIM", 4, s.m_userName);
         s.Save();
     }},
};

void PrintTo(const SweepCase& sweep, std::ostream* out) {
    *out << sweep.name;
}

class KillPointSweep : public StoreTest, public ::testing::WithParamInterface<SweepCase> {
  protected:
    // The old state: AAA 100 … JJJ 10 and a finished earlier game, saved and closed.
    void SetUp() override {
        StoreTest::SetUp();
        {
            CSettings settings(nullptr);
            for (int i = 0; i < CHiScores::kRecordCount; ++i) {
                char16_t letter = static_cast<char16_t>(u'A' + i);
                HiScoreRecord record{false, 100 - 10 * i, 0, 0, {letter, letter, letter}};
                settings.m_hiScores->Insert(record);
            }
            settings.m_hiScores->Sort();
            settings.m_lastScore = 120;
            settings.m_shipsHit = 7;
            settings.m_asteroidsHit = 9;
        }
        Restart();
        m_old = ReadBack();
        Restart();
        m_pristine = Dir().string() + ".old";
        std::filesystem::remove_all(m_pristine);
        std::filesystem::copy(Dir(), m_pristine);
        // The new state, from a save that ran to its end.
        { RunSave(); }
        Restart();
        m_new = ReadBack();
        ASSERT_NE(m_old, m_new);
        ASSERT_TRUE(Boxes().empty());
    }

    void PutBackOld() {
        Restart();
        std::filesystem::remove_all(Dir());
        std::filesystem::copy(m_pristine, Dir());
    }

    // From the old state, the save and the exit after it, as the game makes them; the disk
    // stops as asked from the save on. Answers the write points counted.
    int RunSave(FaultyDisk* disk = nullptr, int point = 0,
                FaultyDisk::Stop how = FaultyDisk::Stop::Fill) {
        PutBackOld();
        auto settings = std::make_unique<CSettings>(nullptr);
        if (disk) disk->StopAt(point, how);
        GetParam().save(*settings);
        settings.reset();
        platform::CloseStore();
        return disk ? disk->Points() : 0;
    }

    std::string m_old, m_new;
    std::filesystem::path m_pristine;
};

TEST_P(KillPointSweep, AKillAtEveryWritePointLeavesTheOldOrTheNewState) {
    FaultyDisk disk;
    int points = -1, olds = 0, news = 0;
    for (int point = 1; point < 1000 && points < 0; ++point) {
        SCOPED_TRACE(point);
        Restart();  // a connection must not cross a fork
        int counted[2];
        ASSERT_EQ(pipe(counted), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(counted[0]);
            int n = RunSave(&disk, point, FaultyDisk::Stop::Kill);
            (void)!write(counted[1], &n, sizeof n);
            _exit(0);
        }
        close(counted[1]);
        int status = WaitFor(child);
        int n = 0;
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            ASSERT_EQ(read(counted[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
            points = n;  // the save ran to its end: every point before this one was swept
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        }
        close(counted[0]);

        EXPECT_EQ(Query("PRAGMA integrity_check")[0][0], "ok");
        std::string state = ReadBack();
        EXPECT_TRUE(Boxes().empty());
        if (state == m_old)
            ++olds;
        else if (state == m_new)
            ++news;
        else
            ADD_FAILURE() << "neither old nor new:\n" << state;
    }
    ASSERT_GT(points, 0);
    // Both sides of the commit were reached.
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 1);
    std::printf("%s: %d kill points, %d old, %d new\n", GetParam().name, points, olds, news - 1);
}

TEST_P(KillPointSweep, ADiskFillingAtEveryWritePointLeavesTheOldOrTheNewState) {
    FaultyDisk disk;
    int points = RunSave(&disk);
    ASSERT_GT(points, 0);
    for (int point = 1; point <= points; ++point) {
        SCOPED_TRACE(point);
        RunSave(&disk, point);
        disk.StopAt(0, FaultyDisk::Stop::Fill);
        disk.SetFull(false);
        EXPECT_EQ(Query("PRAGMA integrity_check")[0][0], "ok");
        std::string state = ReadBack();
        EXPECT_TRUE(state == m_old || state == m_new) << state;
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, KillPointSweep, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
