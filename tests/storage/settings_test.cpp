/*
 * Checks how the settings object loads its values, hands the volumes to the sound service and
 * saves everything again. A game run is played as Start, which reopens the store and constructs
 * CSettings, followed by a reset, whose destructor saves settings and high scores. Between runs
 * the tests change what is stored: through the registry functions, by SQL, by filling the disk, or
 * by replacing the database file. The fixture collects message boxes, so the tests can also check
 * how often the player is told of a failure.
 */
#include "storage/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "faulty_disk.h"
#include "platform/registry.h"
#include "sound/sound_service.h"
#include "store_fixture.h"

using namespace platform;

namespace {

// Settings hold a bare pointer to m_sound. They live as locals in the test bodies, so they have
// saved and gone before TearDown frees the sound service.
class SettingsTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_sound = std::make_unique<CSoundService>();
        // Values the settings must overwrite, so a missed hand-over shows.
        m_sound->SetEffectsVolume(1);
        m_sound->SetMusicVolume(2);
    }
    void TearDown() override {
        m_sound.reset();
        StoreTest::TearDown();
    }

    // Reset an older settings object before assigning the result of this call to it. Otherwise the
    // new object loads first, and the old one then saves over the store from its destructor.
    std::unique_ptr<CSettings> Start() {
        Restart();
        return std::make_unique<CSettings>(m_sound.get());
    }

    // A key holding every value the game stores, as a previous run left it.
    void StoreAll(uint32_t base = 10) {
        RegKey key;
        bool created;
        ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
        const char16_t* numbers[] = {u"SoundVol",    u"MusicVol",  u"KilledDucks",
                                     u"KilledLeafs", u"NegPoints", u"PersentageSuccess",
                                     u"LastScores"};
        // Values follow the order of the list: with base 10, SoundVol is 10, KilledDucks 12 and
        // LastScores 16; with base 20, LastScores is 26.
        for (uint32_t i = 0; i < std::size(numbers); ++i)
            ASSERT_EQ(RegWriteNumber(key, numbers[i], base + i), kErrorNone);
        // The switches are stored as off and the names differ from NONAME, so a value that was
        // read can be told from a default.
        ASSERT_EQ(RegWriteNumber(key, u"MenuAnimation", 0), kErrorNone);
        ASSERT_EQ(RegWriteNumber(key, u"SpecialEffects", 0), kErrorNone);
        ASSERT_EQ(RegWriteString(key, u"UserName", u"ALICE"), kErrorNone);
        ASSERT_EQ(RegWriteString(key, u"PlayerName", u"BOB"), kErrorNone);
        RegCloseKey(key);
    }

    std::string Value(const std::string& name) {
        // The name is pasted into the SQL as it is, so it must not contain a quote.
        auto rows = Query(
            "SELECT value FROM registry WHERE path = 'Quillmark\\Starbreak' AND "
            "name = '" +
            name + "'");
        // A row that is not there answers "missing", which keeps it apart from a stored empty
        // string.
        return rows.empty() ? "missing" : rows[0][0];
    }

    void ExpectDefaults(const CSettings& s) {
        EXPECT_EQ(std::u16string(s.m_userName), u"NONAME");
        EXPECT_EQ(std::u16string(s.m_playerName), u"NONAME");
        EXPECT_EQ(s.m_soundVolume, 64u);
        EXPECT_EQ(s.m_musicVolume, 64u);
        // The service started at 1 and 2, so 64 here proves that the defaults were passed on and
        // not just kept in the fields.
        EXPECT_EQ(m_sound->EffectsVolume(), 64u);
        EXPECT_EQ(m_sound->MusicVolume(), 64u);
        EXPECT_EQ(
            s.m_lastScore + s.m_shipsHit + s.m_asteroidsHit + s.m_penaltyPoints + s.m_accuracy, 0u);
        EXPECT_TRUE(s.m_menuAnimation);
        EXPECT_TRUE(s.m_specialEffects);
    }

    std::unique_ptr<CSoundService> m_sound;
};

TEST_F(SettingsTest, FirstStartUsesDefaultsAndWritesEverythingAtExit) {
    auto settings = Start();
    ExpectDefaults(*settings);
    EXPECT_EQ(settings->m_hiScores->CountUsed(), 0);
    settings.reset();

    EXPECT_TRUE(Boxes().empty());
    // The rows come sorted by name, so the expected list has to be alphabetical too.
    auto rows = Query("SELECT name, type, value FROM registry ORDER BY name");
    const std::vector<std::vector<std::string>> expected = {
        {"KilledDucks", "number", "0"},       {"KilledLeafs", "number", "0"},
        {"LastScores", "number", "0"},        {"MenuAnimation", "number", "1"},
        {"MusicVol", "number", "64"},         {"NegPoints", "number", "0"},
        {"PersentageSuccess", "number", "0"}, {"PlayerName", "string", "NONAME"},
        {"SoundVol", "number", "64"},         {"SpecialEffects", "number", "1"},
        {"UserName", "string", "NONAME"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Query("SELECT count(*) FROM records")[0][0], "10");
    // Ten records of five properties each make 50, all of them still zero or empty.
    EXPECT_EQ(Query("SELECT count(*) FROM record_properties WHERE database = 'HISCORESBK' AND "
                    "(value = 0 OR value = '')")[0][0],
              "50");
}

TEST_F(SettingsTest, ASecondStartReadsBackWhatTheFirstSaved) {
    auto settings = Start();
    std::copy_n(u"ZYXWVUTS", 9, settings->m_userName);  // eight letters, the most a name holds
    std::copy_n(u"AB", 3, settings->m_playerName);
    settings->m_soundVolume = 70;
    // Silence is a stored value like any other and must not be taken for a missing one.
    settings->m_musicVolume = 0;
    settings->m_shipsHit = 3;
    settings->m_asteroidsHit = 4;
    settings->m_penaltyPoints = 5;
    // This is the largest number that fits, 4294967295, and it must come back unsigned rather than
    // be rejected as negative.
    settings->m_accuracy = UINT32_MAX;  // the accuracy may wrap
    settings->m_lastScore = 1234;
    settings->m_menuAnimation = false;
    settings->m_specialEffects = true;
    settings.reset();

    settings = Start();
    EXPECT_EQ(std::u16string(settings->m_userName), u"ZYXWVUTS");
    EXPECT_EQ(std::u16string(settings->m_playerName), u"AB");
    EXPECT_EQ(settings->m_soundVolume, 70u);
    EXPECT_EQ(settings->m_musicVolume, 0u);
    EXPECT_EQ(m_sound->EffectsVolume(), 70u);
    EXPECT_EQ(m_sound->MusicVolume(), 0u);
    EXPECT_EQ(settings->m_shipsHit, 3u);
    EXPECT_EQ(settings->m_asteroidsHit, 4u);
    EXPECT_EQ(settings->m_penaltyPoints, 5u);
    EXPECT_EQ(settings->m_accuracy, UINT32_MAX);
    EXPECT_EQ(settings->m_lastScore, 1234u);
    EXPECT_FALSE(settings->m_menuAnimation);
    EXPECT_TRUE(settings->m_specialEffects);
    // The pending flag and the game score are not among the stored values, so a new run starts
    // them blank.
    EXPECT_FALSE(settings->m_resultsPending);
    EXPECT_EQ(settings->m_gameScore, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SettingsTest, AnUnreadableNumberResetsWhatCameBeforeAndReadingGoesOn) {
    struct Case {
        const char* what;
        const char* damage;
    };
    // Four ways to make one number unreadable: no row, a string even though it holds a digit, a
    // value below zero, and one too large for 32 bits.
    const Case cases[] = {
        {"missing", "DELETE FROM registry_values WHERE name = 'MusicVol'"},
        {"text", "UPDATE registry_values SET type = 'string', value = '9' WHERE name = 'MusicVol'"},
        {"negative", "UPDATE registry_values SET value = -3 WHERE name = 'MusicVol'"},
        {"huge", "UPDATE registry_values SET value = 1 << 40 WHERE name = 'MusicVol'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StoreAll(10);  // SoundVol 10, MusicVol 11, KilledDucks 12 ... LastScores 16
        Restart();
        Exec(c.damage);
        auto settings = Start();
        // SoundVol was read, then the defaults took it back.
        EXPECT_EQ(settings->m_soundVolume, 64u);
        EXPECT_EQ(settings->m_musicVolume, 64u);
        EXPECT_EQ(m_sound->EffectsVolume(), 64u);
        EXPECT_EQ(m_sound->MusicVolume(), 64u);
        // The numbers after MusicVol are read once the defaults are back, so they keep their
        // stored values, 12 to 16.
        EXPECT_EQ(settings->m_shipsHit, 12u);
        EXPECT_EQ(settings->m_asteroidsHit, 13u);
        EXPECT_EQ(settings->m_penaltyPoints, 14u);
        EXPECT_EQ(settings->m_accuracy, 15u);
        EXPECT_EQ(settings->m_lastScore, 16u);
        EXPECT_FALSE(settings->m_menuAnimation);
        EXPECT_FALSE(settings->m_specialEffects);
        EXPECT_EQ(std::u16string(settings->m_userName), u"ALICE");
        EXPECT_EQ(std::u16string(settings->m_playerName), u"BOB");
        settings.reset();
        // The repaired value is written back at exit.
        EXPECT_EQ(Value("MusicVol"), "64");
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SettingsTest, ALateUnreadableNumberResetsTheStatisticsReadBeforeIt) {
    StoreAll(10);
    Restart();
    // SpecialEffects is the last number to be read, so its failure undoes all the numbers before
    // it.
    Exec("DELETE FROM registry_values WHERE name = 'SpecialEffects'");
    auto settings = Start();
    EXPECT_EQ(settings->m_shipsHit, 0u);
    EXPECT_EQ(settings->m_lastScore, 0u);
    // It was stored as 0, so being on shows that the default came back.
    EXPECT_TRUE(settings->m_menuAnimation);
    EXPECT_TRUE(settings->m_specialEffects);
    // The names come after the numbers and are still read.
    EXPECT_EQ(std::u16string(settings->m_userName), u"ALICE");
}

TEST_F(SettingsTest, ASwitchIsOnOnlyWhenItsNumberIsOne) {
    // The numbers 2 and 255 count as off, unlike the usual rule that anything but zero is true. A
    // stored 2 is therefore written back as 0.
    const std::pair<uint32_t, bool> cases[] = {{0, false}, {1, true}, {2, false}, {255, false}};
    for (auto [stored, on] : cases) {
        Restart();
        StoreAll();
        RegKey key;
        bool created;
        ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), kErrorNone);
        // Replaces the 0 that StoreAll wrote.
        ASSERT_EQ(RegWriteNumber(key, u"MenuAnimation", stored), kErrorNone);
        ASSERT_EQ(RegWriteNumber(key, u"SpecialEffects", stored), kErrorNone);
        auto settings = Start();
        EXPECT_EQ(settings->m_menuAnimation, on) << stored;
        EXPECT_EQ(settings->m_specialEffects, on) << stored;
        settings.reset();
        // What is written back is the switch, 1 or 0.
        EXPECT_EQ(Value("MenuAnimation"), on ? "1" : "0");
    }
}

TEST_F(SettingsTest, StoredNamesAreCutToTheirFieldAndOddStringsAreSkipped) {
    StoreAll();
    Restart();
    Exec(
        "UPDATE registry_values SET value = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' WHERE name = 'UserName';"
        "UPDATE registry_values SET type = 'number', value = 5 WHERE name = 'PlayerName'");
    auto settings = Start();
    // The field holds eight letters and a terminator, so the 26 letters are cut after H.
    EXPECT_EQ(std::u16string(settings->m_userName), u"ABCDEFGH");
    EXPECT_EQ(settings->m_userName[8], u'\0');
    // Only numbers bring the defaults back; an unreadable name stays empty.
    EXPECT_EQ(std::u16string(settings->m_playerName), u"");
    // Strings are not numbers: the statistics stand.
    EXPECT_EQ(settings->m_shipsHit, 12u);
}

// However many saves meet the full disk (a table saved after a game, then everything at exit),
// the player is told once, and the saved state stands as it was.
TEST_F(SettingsTest, AFullDiskIsToldOnceAndKeepsTheOldValues) {
    // The two rounds differ in whether the high score table reaches the disk before it fills up.
    // The settings are stored beforehand in both.
    for (const bool fullAtStart : {false, true}) {
        SCOPED_TRACE(fullAtStart ? "full at the start" : "full during the run");
        FaultyDisk disk;
        std::filesystem::remove_all(Dir());
        StoreAll(20);
        Restart();
        // The list of boxes is not emptied between rounds, so each round counts from where it
        // began.
        size_t boxesBefore = Boxes().size();
        disk.SetFull(fullAtStart);
        auto settings = Start();
        // Reading needs no free space, so the stored values load on a full disk as well.
        ASSERT_EQ(settings->m_soundVolume, 20u);
        ASSERT_TRUE(settings->m_hiScores->Insert({true, 500, 0, 0, u"OLD"}));
        if (!fullAtStart) {
            settings->m_hiScores->Store();
            ASSERT_EQ(Boxes().size(), boxesBefore);
            disk.SetFull(true);
        }
        // Every value changes: a write of an unchanged value touches nothing.
        settings->m_soundVolume = settings->m_musicVolume = settings->m_shipsHit = 33;
        settings->m_asteroidsHit = settings->m_penaltyPoints = settings->m_accuracy = 33;
        settings->m_lastScore = 33;
        settings->m_menuAnimation = settings->m_specialEffects = true;
        std::copy_n(u"NEWNAME", 8, settings->m_userName);
        std::copy_n(u"NEWNAME", 8, settings->m_playerName);
        // Without this the table would hold OLD beside NEW, and the later check could not tell a
        // refused save from a good one.
        settings->m_hiScores->Clear();
        ASSERT_TRUE(settings->m_hiScores->Insert({true, 900, 0, 0, u"NEW"}));
        // Three saves now meet the full disk: this one, the next line and the destructor. Together
        // they may show one box.
        settings->m_hiScores->Store();
        settings->Save();
        settings.reset();
        // Space has to be back before the next run, which creates the high score database in the
        // round where that failed.
        disk.SetFull(false);

        ASSERT_EQ(Boxes().size(), boxesBefore + 1) << ::testing::PrintToString(BoxTexts());
        const std::string& told = Boxes().back().text;
        EXPECT_NE(told.find("cannot be saved"), std::string::npos) << told;
        EXPECT_NE(told.find("(the disk is full)"), std::string::npos) << told;
        EXPECT_EQ(Boxes().back().caption, "Starbreak");

        settings = Start();
        EXPECT_EQ(settings->m_soundVolume, 20u);
        // The stored value was the base 20 plus 6, not the 33 set during the run.
        EXPECT_EQ(settings->m_lastScore, 26u);
        EXPECT_FALSE(settings->m_specialEffects);
        EXPECT_EQ(std::u16string(settings->m_userName), u"ALICE");
        EXPECT_EQ(std::u16string(settings->m_playerName), u"BOB");
        HiScoreRecord first = settings->m_hiScores->GetRecord(0);
        // When the disk was full from the start, OLD never left memory and the new run finds an
        // empty table. Otherwise OLD had been stored, and NEW must not have replaced it.
        EXPECT_EQ(first.m_score, fullAtStart ? 0 : 500);
        EXPECT_EQ(std::u16string(first.m_name), fullAtStart ? u"" : u"OLD");
        EXPECT_EQ(settings->m_hiScores->CountUsed(), fullAtStart ? 0 : 1);
        settings.reset();
        // The store was opened through the wrapped VFS, so it is restarted while disk still
        // exists, and before the next round deletes the directory.
        Restart();
    }
}

TEST_F(SettingsTest, AFullDiskAtTheFirstStartGivesDefaultsAndOneMessage) {
    FaultyDisk disk;
    // Set before the first start, so creating the store fails as well as saving at exit, and one
    // message has to cover both.
    disk.SetFull(true);
    auto settings = Start();
    ExpectDefaults(*settings);
    EXPECT_EQ(settings->m_hiScores->CountUsed(), 0);
    settings.reset();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("cannot be saved"), std::string::npos);
    EXPECT_NE(Boxes()[0].text.find("(the disk is full)"), std::string::npos) << Boxes()[0].text;
    // Nothing is left to grow at every start on the full disk.
    EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

TEST_F(SettingsTest, AnUnwritableDataDirectoryGivesDefaultsOneMessageAndNoFile) {
    std::filesystem::create_directories(Dir());
    // A regular file stands where a directory is needed, so the data directory cannot be created,
    // not even by a user whom file permissions do not stop.
    std::ofstream(Dir() / "file") << "x";
    SetDataDirectory(Dir() / "file" / "starbreak");
    auto settings = Start();
    ExpectDefaults(*settings);
    // Without a store there is no key. The saves below have to cope with that and add no further
    // boxes.
    EXPECT_EQ(settings->m_key, kNoRegKey);
    settings->m_soundVolume = 5;
    settings->Save();
    settings->m_hiScores->Store();
    settings.reset();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("cannot be saved"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Dir() / "file" / "starbreak"));
}

TEST_F(SettingsTest, ADamagedFileGivesDefaultsAndOneMessage) {
    std::filesystem::create_directories(Dir());
    // The text is not a SQLite header, so the file is rejected as a whole. The message differs
    // from the one for failed saves: the old content is lost, but the run can save into a new
    // file.
    std::ofstream(DbFile()) << "garbage, not a database";
    auto settings = Start();
    ExpectDefaults(*settings);
    EXPECT_EQ(settings->m_hiScores->CountUsed(), 0);
    settings.reset();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("could not be read"), std::string::npos);
    // The fresh file holds everything again.
    EXPECT_EQ(Query("SELECT count(*) FROM registry")[0][0], "11");
    EXPECT_EQ(Query("SELECT count(*) FROM records")[0][0], "10");
}

TEST_F(SettingsTest, RandomlyDamagedFilesNeverStopTheGame) {
    StoreAll(30);
    {
        auto settings = Start();
        ASSERT_TRUE(settings->m_hiScores->Insert({true, 77, 0, 0, u"ANN"}));
    }
    Restart();
    // Holds the bytes of the undamaged file, which each round copies and damages anew; it has
    // nothing to do with audio.
    std::string sound;
    {
        std::ifstream in(DbFile(), std::ios::binary);
        sound.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(sound.size(), 4096u);
    // With a fixed seed the generator gives the same sequence in each run, so a round that fails
    // can be repeated.
    std::mt19937 random(20031);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::string damaged = sound;
        // Between 1 and 24 bytes are overwritten. A position can come up twice, or get the value
        // it already had.
        int flips = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        // The whole directory goes, so that no file the last round left beside the database is
        // applied to the new one.
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        std::ofstream(DbFile(), std::ios::binary) << damaged;
        size_t boxes = Boxes().size();

        // Whatever the damage: the game starts, plays on, saves what it can, and the next start
        // finds a usable store. The sanitizers watch every read on the way.
        auto settings = Start();
        // Reads all ten slots, so that whatever was loaded from the damaged file is really looked
        // at.
        for (int i = 0; i < CHiScores::kRecordCount; ++i) settings->m_hiScores->GetRecord(i);
        // The result is not checked: damage may have changed the table so that a score of 5 no
        // longer gets in.
        settings->m_hiScores->Insert({true, 5, 0, 0, u"ZED"});
        // The destructor saves into whatever is left of the file. The limit below allows 22 boxes:
        // one for the file, eleven for the settings and ten for the records.
        settings.reset();
        // A file too damaged to use is told once; writes that fail on it add their own.
        EXPECT_LE(Boxes().size() - boxes, 1u + 11u + 10u);
        Restart();
        // The store must open again after that save, whether the file was kept or replaced.
        EXPECT_NE(store::Connection(), nullptr);
    }
}

}  // namespace
