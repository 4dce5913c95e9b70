// The real program, run headless by scripts.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "app/headless_runner.h"
#include "platform/png_file.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Only the program's path is quoted here. The arguments reach the shell as they are, so callers
// put their own quotes around paths and can use shell syntax in them.
std::string Starbreak(const std::string& args) {
    return "'" + BuiltProgram("starbreak").string() + "' " + args;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before a run is started on the returned path. Writing the same name again replaces the file.
fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = TestTempRoot() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A file that cannot be opened reads as an empty string, so a missing output shows up in the
// comparison and not as an error here.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts line ends, not pieces of text: a last line without its newline is not counted, so "a\nb"
// gives 1.
int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

}  // namespace

TEST(HeadlessRun, ExampleScriptWritesItsScreenshotsAndStatdump) {
    const fs::path shots = TestTempRoot() / "shots";
    const fs::path stats = TestTempRoot() / "smoke.stats";
    const fs::path script =
        fs::path(std::getenv("STARBREAK_SOURCE_DIR")) / "tests/scripts/smoke.txt";
    const CommandResult r =
        RunCommand(Starbreak("--headless --script '" + script.string() + "' --screenshots '" +
                             shots.string() + "' --statdump '" + stats.string() + "'"));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"first", "later"}) {
        platform::RgbImage image;
        std::string error;
        ASSERT_TRUE(platform::ReadPng(shots / (std::string(name) + ".png"), image, error)) << error;
        EXPECT_EQ(image.width, 320);
        EXPECT_EQ(image.height, 240);
    }
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the dump begins with that line. The newline in it keeps a longer number from matching.
    EXPECT_EQ(Read(stats).rfind("screen 12\n", 0), 0u) << Read(stats);
}

// Every example in tests/scripts runs, writes the screenshots it names and, where a NAME.stats
// file sits beside it, ends in that state.
TEST(HeadlessRun, EveryExampleScriptRuns) {
    const fs::path dir = fs::path(std::getenv("STARBREAK_SOURCE_DIR")) / "tests/scripts";
    // Counted because a loop over an empty folder would pass without having run anything.
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".txt") continue;
        ++scripts;
        const std::string name = entry.path().stem().string();
        const fs::path shots = TestTempRoot() / ("examples-" + name);
        const fs::path stats = TestTempRoot() / (name + ".stats");
        // Each script has its own folder for data and output, so saves of one cannot change the
        // end state of another, in whatever order the directory is listed.
        const CommandResult r = RunCommand(
            Starbreak("--headless --mute --script '" + entry.path().string() + "' --screenshots '" +
                      shots.string() + "' --statdump '" + stats.string() + "' --data-dir '" +
                      (TestTempRoot() / ("data-" + name)).string() + "'"));
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        std::istringstream lines(Read(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            // Cut at '#' as a script comment is; without one, find gives npos and the whole line
            // stays. So "screenshot a # b" asks for a.png.
            std::istringstream words(line.substr(0, line.find('#')));
            std::string verb, shot;
            if (words >> verb >> shot && verb == "screenshot") {
                EXPECT_TRUE(fs::exists(shots / (shot + ".png"))) << name << ": " << shot;
            }
        }
        const fs::path expected = fs::path(entry.path()).replace_extension(".stats");
        // The dumps are compared as whole texts, so each value in the expected file has to match.
        if (fs::exists(expected)) {
            EXPECT_EQ(Read(stats), Read(expected)) << name;
        }
    }
    EXPECT_GE(scripts, 2);
}

TEST(HeadlessRun, ThreeMinutesOfVirtualTimeEndCleanly) {
    // The wait is in virtual milliseconds: 180000 is three minutes. The screenshot comes after it,
    // so its file shows that the script got to its end.
    const fs::path script = Write("long.txt", "wait 180000\nscreenshot end\n");
    const fs::path shots = TestTempRoot() / "long";
    const CommandResult r = RunCommand(Starbreak("--headless --mute --script '" + script.string() +
                                                 "' --screenshots '" + shots.string() + "'"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(shots / "end.png"));
}

TEST(HeadlessRun, BadScriptsAndOptionsAreRefusedWithOneLine) {
    struct Case {
        std::string script;  // empty: no script file
        std::string args;
        std::string message;
    } cases[] = {
        {"wait 10\ntap 320 0\n", "", "line 2: point outside"},
        {"jump 3\n", "", "line 1: unknown action 'jump'"},
        {"key fire down\n", "", "unknown key 'fire'"},
        {"screenshot ../evil\n", "", "plain file name"},
        {"wait -5\n", "", "wait wants"},
        {"type   # nothing\n", "", "line 1: type wants something to type"},
        {"type caf\xC3\xA9\n", "", "type wants printable characters"},
        // Sizes that would stall a run or flood the terminal.
        {"wait 1 #" + std::string(5000, 'x') + "\n", "", "line 1: longer than 4096 bytes"},
        {"wait 86400001\n", "", "line 1: the waits add up to more than one day"},
        {"wait 86400000\ntap 1 1\nwait 1\n", "", "line 3: the waits add up to more than one day"},
        {"screenshot " + std::string(252, 'n') + "\n", "", "screenshot name longer than 251"},
        // Offending text is quoted escaped and cut.
        {"\x1b[2Jjump\n", "", "line 1: unknown action '\\x1B[2Jjump'"},
        {"key f\x7F down\n", "", "unknown key 'f\\x7F'"},
        {std::string(300, 'z') + "\n", "", "unknown action '" + std::string(40, 'z') + "...'\n"},
        {"", "--headless", "--headless needs --script"},
        {"", "--headless --script /nonexistent/s.txt", "cannot read the script"},
        {"", "--headless --script '" + TestTempRoot().string() + "'", "cannot read the script"},
        {"", "--scale 0", "--scale wants"},
        {"", "--view wide", "--view wants integer or fit, not 'wide'"},
        {"", "--frobnicate", "unknown option"},
        {"", "\"$(printf -- '--x\\033y')\"", "unknown option '--x\\x1By'"},
    };
    for (const Case& c : cases) {
        // A data folder is named in each case, so none of these runs depends on the player's own.
        std::string args = "--data-dir '" + (TestTempRoot() / "bad-data").string() + "' " + c.args;
        // Cases with an empty script give their whole command line in args, some of them without
        // --headless.
        if (!c.script.empty())
            args += " --headless --script '" + Write("bad.txt", c.script).string() + "'";
        const CommandResult r = RunCommand(Starbreak(args));
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << args << ": " << r.err;
        // Exactly one line end: nothing else is printed, and quoted script text cannot break the
        // message in two.
        EXPECT_EQ(Lines(r.err), 1) << args << ": " << r.err;
    }
}

// Checked before the run: a FIFO in place of a file the run reads or writes would hang it.
TEST(HeadlessRun, FifosAndHugeScriptsAreRefusedBeforeTheRun) {
    const fs::path dir = TestTempRoot() / "fifos";
    fs::create_directories(dir / "shots");
    // Opening a FIFO waits for someone at its other end, and here nobody comes. One is made for
    // each kind of file that the cases name.
    for (const char* name : {"script", "stats", "audio.wav", "shots/frame.png"})
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0) << name;
    // Each line is valid and the waits add up to 0, so only the size can be the reason for the
    // refusal. At 7 bytes a line the loop stops at 1048579 bytes, 3 over 1 MiB.
    std::string huge;
    while (huge.size() <= (1u << 20)) huge += "wait 0\n";
    // Its screenshot is named frame, so with the folder shots the run would have to write to the
    // FIFO shots/frame.png.
    const std::string ok = "--script '" + Write("fifo-ok.txt", "screenshot frame\n").string() + "'";
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    const std::string quit = " --script '" + Write("fifo-quit.txt", "quit\n").string() + "'";
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--script '" + (dir / "script").string() + "'", "fifos/script: not a regular file"},
        {"--script '" + Write("huge.txt", huge).string() + "'", "larger than 1 MiB"},
        {"--statdump '" + (dir / "stats").string() + "'" + quit, "stats: not a regular file"},
        {"--audio-out '" + (dir / "audio.wav").string() + "'" + quit,
         "audio.wav: not a regular file"},
        {"--audio-out /dev/null" + quit, "/dev/null: not a regular file"},
        {ok + " --screenshots '" + (dir / "shots").string() + "'", "frame.png: not a regular file"},
    };
    for (const Case& c : cases) {
        // timeout: a hang shows as a failure, not as a test that never ends.
        const CommandResult r =
            RunCommand("timeout 20 " + Starbreak("--headless --mute " + c.args + data));
        // timeout ends with 124 when it has to stop the program, so a status of 1 means that the
        // program ended by itself.
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << c.args << ": " << r.err;
    }
}

// Without --data-dir a run keeps its settings and table in a temporary folder, removed at exit.
TEST(HeadlessRun, WithoutDataDirThePlayersSavesAreLeftAlone) {
    // XDG_DATA_HOME will point at the folder above the saves, so a run that fell back on it would
    // come upon them. TMPDIR points at an empty folder of its own, where anything left behind can
    // be seen.
    const fs::path xdg = TestTempRoot() / "player", tmp = TestTempRoot() / "player-tmp";
    const fs::path saves = xdg / "starbreak";
    fs::create_directories(tmp);
    const fs::path script = Write("player.txt", "wait 3000\ntap 160 120\nwait 500\n");
    const std::string env = "XDG_DATA_HOME='" + xdg.string() + "' TMPDIR='" + tmp.string() + "' ";
    // The player's own saves, made by a run that names the folder.
    CommandResult r = RunCommand(env + Starbreak("--headless --mute --data-dir '" + saves.string() +
                                                 "' --script '" + script.string() + "'"));
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path db = saves / "starbreak.sqlite";
    const std::string before = Read(db);
    // Without this, two failed reads would compare as equal below and the test would prove
    // nothing.
    ASSERT_FALSE(before.empty());
    const auto stamp = fs::last_write_time(db);

    r = RunCommand(env + Starbreak("--headless --mute --script '" + script.string() + "'"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Read(db) == before);  // not printed: a binary file
    // The time is checked besides the bytes, since a run that wrote the same content again would
    // change only the time.
    EXPECT_EQ(fs::last_write_time(db), stamp);
    EXPECT_EQ(std::distance(fs::directory_iterator(saves), {}), 1);  // no -wal, no -shm
    EXPECT_TRUE(fs::is_empty(tmp));
}

// A database file the player made read-only is read, never written, and leaves nothing beside
// it; once it is writable again the game saves into it as before. Run as another user where the
// tests run as root (root writes read-only files).
TEST(HeadlessRun, AReadOnlyDatabaseIsReadAndLeftAsItIs) {
    // Put in front of each run of the program. It stays empty for an ordinary user, for whom the
    // file modes already count.
    std::string as;
    if (::geteuid() == 0) {
        if (RunCommand("command -v setpriv").status != 0) GTEST_SKIP() << "no setpriv";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer. It makes
    // the folder for its owner alone; the wider mode set next lets the other user create data
    // inside it.
    std::string base = "/tmp/starbreak-readonly-XXXXXX";
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    ::chmod(base.c_str(), 0777);
    // The data folder is not created here: the first run makes it, so that it and the database
    // belong to the user of the later runs.
    const fs::path data = fs::path(base) / "data", db = data / "starbreak.sqlite";
    const fs::path quit = fs::path(base) / "quit.txt", stats = fs::path(base) / "stats.txt";
    std::ofstream(quit) << "wait 100\n";
    ::chmod(quit.c_str(), 0644);
    auto run = [&] {
        return RunCommand(as + Starbreak("--headless --mute --data-dir '" + data.string() +
                                         "' --script '" + quit.string() + "' --statdump '" +
                                         stats.string() + "'"));
    };
    ASSERT_EQ(run().status, 0);
    // A value that no run produced is written straight into the database. If a later dump shows
    // 77, it can only have been read from this file.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(handle, "UPDATE registry_values SET value = 77 WHERE name = 'LastScores'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the next run: the last connection to a database in WAL mode removes its -wal
    // and -shm on closing, and the count of one file below depends on that.
    sqlite3_close(handle);

    ::chmod(db.c_str(), 0400);
    CommandResult r = run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Read(stats).find("last_score 77\n"), std::string::npos) << Read(stats);
    EXPECT_NE(r.err.find("(starbreak.sqlite is read-only)"), std::string::npos) << r.err;
    // "not an error" is SQLite's text for a call that succeeded. Finding it would mean that the
    // message was built from the wrong result.
    EXPECT_EQ(r.err.find("not an error"), std::string::npos) << r.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), 1);  // no -wal, no -shm

    // An index an earlier version left behind, read-only like the file then was.
    const fs::path shm = data / "starbreak.sqlite-shm";
    // Writing an empty string still creates the file, here with no bytes in it.
    std::ofstream(shm) << "";
    ::chmod(shm.c_str(), 0400);
    // A file made by root would belong to root; it is handed to the user who runs the program, as
    // if one of that user's runs had left it.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(shm.c_str(), 65534, 65534), 0);
    }
    ::chmod(db.c_str(), 0600);
    r = run();
    EXPECT_EQ(r.status, 0);
    // With the database writable again the run must be silent, even though the index beside it is
    // still read-only.
    EXPECT_EQ(r.err, "");
    EXPECT_NE(Read(stats).find("last_score 77\n"), std::string::npos) << Read(stats);
    // This folder lies in /tmp and not under TestTempRoot, so the test removes it itself.
    fs::remove_all(base);
}

// On a disk with no space left the saved state is still read, the player is told once, and no
// file is left to grow; a fresh folder there says the disk is full. Needs a small file system
// of its own, so it runs only where a tmpfs can be mounted.
TEST(HeadlessRun, AFullDiskStillReadsTheSavedState) {
    std::string base = TestTempRoot() / "full-XXXXXX";
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    const fs::path disk = fs::path(base) / "disk";
    fs::create_directories(disk);
    // The mount is tried only as root. A skip leaves before the guard below exists, so nothing is
    // unmounted that was not mounted.
    if (::geteuid() != 0 ||
        RunCommand("mount -t tmpfs -o size=1m tmpfs '" + disk.string() + "'").status != 0)
        GTEST_SKIP() << "cannot mount a small file system";
    // Unmounts when the test is left by any return, including that of a failed ASSERT.
    struct Unmount {
        fs::path dir;
        ~Unmount() { RunCommand("umount '" + dir.string() + "'"); }
    } unmount{disk};
    const fs::path quit = Write("full-quit.txt", "wait 100\n");
    // The dump is written outside the small disk, so it can still be read when that disk is full.
    const fs::path stats = fs::path(base) / "stats.txt";
    auto run = [&](const fs::path& data) {
        return RunCommand(Starbreak("--headless --mute --data-dir '" + data.string() +
                                    "' --script '" + quit.string() + "' --statdump '" +
                                    stats.string() + "'"));
    };
    // The saved state is made where there is room and copied over afterwards, because the disk
    // must be filled before the run under test.
    const fs::path made = fs::path(base) / "made";
    ASSERT_EQ(run(made).status, 0);
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open((made / "starbreak.sqlite").c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(handle, "UPDATE registry_values SET value = 55 WHERE name = 'LastScores'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(handle);
    fs::copy(made, disk / "old");
    // dd has no count, so it writes until the disk takes no more and then fails; that is the aim,
    // so its status is not looked at.
    RunCommand("dd if=/dev/zero of='" + (disk / "fill").string() + "' bs=4k 2>/dev/null");

    CommandResult r = run(disk / "old");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(Read(stats).find("last_score 55\n"), std::string::npos) << Read(stats);
    EXPECT_NE(r.err.find("(the disk is full)"), std::string::npos) << r.err;
    // SQLite-style wording must not reach the player next to the program's own sentence.
    EXPECT_EQ(r.err.find("Disk is full!"), std::string::npos) << r.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(disk / "old"), {}), 1);

    r = run(disk / "new");
    EXPECT_NE(r.err.find("(the disk is full)"), std::string::npos) << r.err;
    // Either outcome will do: the folder was not made, or it was made and holds no file.
    EXPECT_TRUE(!fs::exists(disk / "new") || fs::is_empty(disk / "new"));
}

TEST(HeadlessRun, TypeKeepsInnerSpacesAndPressesNamedKeys) {
    std::vector<ScriptAction> actions;
    std::string error;
    // The spaces before the text and those before '#' are dropped, but the one between JO and e is
    // typed. A space at the end has to be written as <space>, which gives a typed character and
    // not a key.
    ASSERT_TRUE(ParseScript("  type JO e<space><backspace>  # a name\ntype <enter><escape>\n",
                            actions, error))
        << error;
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, ScriptAction::Type);
    // Both actions are strung into one text of message/wParam pairs, so a single comparison checks
    // kinds, values and order, and a failure shows the whole sequence.
    std::string shown;
    for (const ScriptAction& a : actions)
        for (const platform::Message& m : a.typed)
            shown += std::to_string(m.message) + "/" + std::to_string(m.wParam) + " ";
    const auto typed = [](char c) {
        return std::to_string(platform::kMsgTyped) + "/" + std::to_string(int(c)) + " ";
    };
    // A named key stands for two messages, press and release, where a character is one.
    const auto key = [](uint32_t k) {
        return std::to_string(platform::kMsgDesktopKeyDown) + "/" + std::to_string(k) + " " +
               std::to_string(platform::kMsgDesktopKeyUp) + "/" + std::to_string(k) + " ";
    };
    EXPECT_EQ(shown, typed('J') + typed('O') + typed(' ') + typed('e') + typed(' ') +
                         key(platform::kDesktopBackspace) + key(platform::kDesktopEnter) +
                         key(platform::kDesktopEscape));
}

TEST(HeadlessRun, DamagedPackIsRefusedWithOneLine) {
    const std::string pack = Read(std::getenv("STARBREAK_PACK"));
    ASSERT_GT(pack.size(), 100u);
    // The seed is fixed and the standard defines this generator's sequence, so the noise is the
    // same in each run and a failure can be repeated.
    std::mt19937 rng(1);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    const fs::path script = Write("quit.txt", "quit\n");
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"truncated", pack.substr(0, pack.size() / 2)},
          {"random", noise},
          {"empty", ""}}) {
        // Each damaged pack gets its own file name, so no case can load what another one wrote.
        const fs::path path = Write(name + ".pack", bytes);
        const CommandResult r = RunCommand(Starbreak("--headless --script '" + script.string() +
                                                     "' --pack '" + path.string() + "'"));
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.err.find("bad resource pack"), std::string::npos) << name << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << name << ": " << r.err;
    }
    // The pack the build made loads, by mmap, as well as the embedded one.
    const CommandResult ok =
        RunCommand(Starbreak("--headless --script '" + script.string() + "' --pack '" +
                             std::getenv("STARBREAK_PACK") + "'"));
    EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST(HeadlessRun, HelpAndVersion) {
    CommandResult r = RunCommand(Starbreak("--help"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--headless --script FILE"), std::string::npos);
    EXPECT_NE(r.out.find("Right arrow or D"), std::string::npos);
    r = RunCommand(Starbreak("--version"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("starbreak ", 0), 0u);
}

// SQLite refuses a database whose journal's path passes 512 bytes, with nothing better than
// "unable to open database file": a data folder that deep is named in one clear line, and the
// game plays on without saving. One byte shorter still works.
TEST(HeadlessRun, ADataFolderPastSqlitesPathLimitIsToldAndPlaysWithoutSaving) {
    const fs::path quit = Write("limit-quit.txt", "wait 100\n");
    const fs::path stats = TestTempRoot() / "limit.stats";
    // Folders of up to 200 bytes until starbreak.sqlite-journal's path is exactly that long.
    auto folder = [](size_t journalPath) {
        // canonical resolves links and gives an absolute path, so the length counted here is that
        // of the real location.
        std::string dir =
            fs::canonical(TestTempRoot()).string() + "/limit-" + std::to_string(journalPath);
        // The tail is 25 bytes long, so for a journal path of 512 the folder's path has to be 487.
        const size_t tail = std::string("/starbreak.sqlite-journal").size();
        if (journalPath - tail - dir.size() == 1) dir += "x";  // a part is at least "/d"
        // A part is counted with its slash, so 201 means a name of 200. One byte must not be left
        // over, as no part fits in it: with 202 to go, the part shrinks to 200 and leaves 2 for
        // "/d". need is unsigned, so the starting path has to be shorter than the target.
        for (size_t need = journalPath - tail - dir.size(); need > 0;) {
            size_t part = std::min<size_t>(need, 201);
            if (need - part == 1) --part;
            dir += "/" + std::string(part - 1, 'd');
            need -= part;
        }
        return fs::path(dir);
    };
    for (const size_t length : {size_t{512}, size_t{513}}) {
        SCOPED_TRACE(length);
        const fs::path data = folder(length);
        // Checks the helper itself; a length off by one would put both cases on the same side of
        // the limit.
        ASSERT_EQ((data / "starbreak.sqlite-journal").string().size(), length);
        const CommandResult r =
            RunCommand(Starbreak("--headless --mute --data-dir '" + data.string() + "' --script '" +
                                 quit.string() + "' --statdump '" + stats.string() + "'"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(Read(stats).find("screen "), std::string::npos);
        if (length == 512) {
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(fs::exists(data / "starbreak.sqlite"));
        } else {
            EXPECT_NE(r.err.find("\n(the path of starbreak.sqlite-journal would be 513 bytes, over "
                                 "SQLite's limit of 512).\n"),
                      std::string::npos)
                << r.err;
            // The bracket is counted as the mark of a message box. The folder names built above
            // add none, so a second one would mean a second box.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '['), 1) << r.err;  // one box
            EXPECT_FALSE(fs::exists(data / "starbreak.sqlite"));
        }
    }
}

// A path from outside is printed with control characters, backslashes and bytes outside ASCII
// as \xNN, as text quoted from a script is: nothing printed can move the cursor or recolour
// the terminal.
TEST(HeadlessRun, PrintedPathsAreEscaped) {
    const fs::path dir = TestTempRoot() / "escaped";
    fs::create_directories(dir);
    // A plain file used as a folder makes each path below it fail with "Not a directory". That
    // holds for root too, whom file modes would not stop.
    std::ofstream(dir / "file") << "x";
    // Holds one of each kind that must be escaped and still be printable around it: escape becomes
    // \x1B, newline \x0A and backslash \x5C, while "[31m" stays as it is.
    const std::string odd = "a\x1b[31mred\nline\\b";
    const std::string shown = "a\\x1B[31mred\\x0Aline\\x5Cb";
    // The script takes a screenshot, so that the folder given with --screenshots is really needed.
    const std::string quit =
        " --script '" + Write("escaped-quit.txt", "screenshot x\n").string() + "'";
    const std::string inFile = (dir / "file" / odd).string();
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--script '" + (dir / odd).string() + "'", shown + ": cannot read the script"},
        {"--pack '" + (dir / odd).string() + "'" + quit, shown + ": bad resource pack"},
        {"--statdump '" + inFile + "'" + quit, shown + ": cannot write the statdump"},
        {"--screenshots '" + inFile + "'" + quit, shown + ": Not a directory"},
        {"--data-dir '" + inFile + "'" + quit, "/file/" + shown + "\n("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandResult r = RunCommand(Starbreak("--headless --mute " + c.args));
        // The exit status is left out on purpose of this check: what counts here is how the path
        // is printed.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        // The message may have line ends of its own, so only a raw newline inside the path is
        // looked for.
        EXPECT_EQ(r.err.find("red\nline"), std::string::npos);
    }
}
