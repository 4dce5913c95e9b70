// The demo format: what the writer puts down is what the reader hands back, record for record;
// a damaged file is refused at the line of the damage; a cut one reads as its whole blocks; and
// the store's rows survive the trip into a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/demo_reader.h"
#include "platform/demo_writer.h"
#include "platform/registry.h"
#include "platform/store_snapshot.h"
#include "store_fixture.h"
#include "test_support.h"

using namespace platform;

namespace {

// The meaning of a, b and c depends on the kind; for a message they are its number and its two
// parameters. The time keeps its default, and Msg fills it in.
DemoRecord R(DemoRecord::Kind kind, bool ok = false, uint32_t a = 0, uint32_t b = 0,
             uint32_t c = 0) {
    DemoRecord r;
    r.kind = kind;
    r.ok = ok;
    r.a = a;
    r.b = b;
    r.c = c;
    return r;
}

DemoRecord Msg(bool ok, uint32_t message, uint32_t w, uint32_t l, uint32_t time) {
    DemoRecord r = R(DemoRecord::Message, ok, message, w, l);
    r.time = time;
    return r;
}

DemoRecord Text(DemoRecord::Kind kind, std::string text, std::string caption = {}) {
    DemoRecord r = R(kind);
    r.text = std::move(text);
    r.caption = std::move(caption);
    return r;
}

DemoHeader SomeHeader() {
    DemoHeader h;
    h.program = "9.8.7";
    h.packCrc = 0x89abcdef;
    h.packSize = 2345678;
    // A row's fields are parted by spaces, so the space inside a value is written as %20.
    h.store = {"registry_keys i1 tQuillmark\\Starbreak",
               "registry_values i1 tUserName tstring tJ%20O"};
    return h;
}

// A run in little: start-up, passes of a timer with several clock readings each (the same pass
// many times over, as an idle screen gives), input, a message box, a screenshot, and the end.
std::vector<DemoRecord> SomeRun() {
    std::vector<DemoRecord> run = {
        R(DemoRecord::Cursor, false, 0),
        R(DemoRecord::Instance, false),
        R(DemoRecord::Window, true),
        R(DemoRecord::FullScreen),
        R(DemoRecord::Buttons),
        R(DemoRecord::OpenAudio, true, 22050, 1),
        R(DemoRecord::Tick, false, 4294967290u),  // the clock wraps during the run
        R(DemoRecord::Timer, true, 15000, 10),
    };
    // Six short of 2^32: the first pass adds 11 and the unsigned sum wraps to 5.
    uint32_t t = 4294967290u;
    for (int pass = 0; pass < 300; ++pass) {
        // Every 50th pass is one longer and every third message is stamped one before the readings
        // that follow it, so the passes are nearly, but not quite, repeats of each other.
        t += pass % 50 == 0 ? 11 : 10;
        run.push_back(Msg(true, 275, 15000, 0, t - (pass % 3 == 0 ? 1 : 0)));
        for (int i = 0; i < 4; ++i) run.push_back(R(DemoRecord::Tick, false, t));
        if (pass == 120) {
            run.push_back(Msg(true, 513, 0, MakePoint(120, 200), t));
            run.push_back(R(DemoRecord::Tick, false, t - 3));  // a clock going back is kept too
            run.push_back(Msg(true, 0x8002, 'j', 0, t - 3));
            // The comma, the percent sign, the newline and the empty caption all have to survive
            // the escaping.
            run.push_back(Text(DemoRecord::Box, "Cannot save, 100% full\n(disk)", ""));
            run.push_back(R(DemoRecord::Sleep, false, 5600));
            run.push_back(R(DemoRecord::FocusShown, true));
            run.push_back(Text(DemoRecord::Shot, "starbreak-2026-12-18-231158.png"));
            // Later passes count on from the clock that went back, not from the one before it.
            t -= 3;
        }
    }
    run.push_back(Msg(false, 0x12, 0, 0, t + 5000));
    run.push_back(R(DemoRecord::CloseAudio));
    run.push_back(Text(DemoRecord::Detail, "x11: no visual, at all"));
    run.push_back(R(DemoRecord::PostQuit));
    return run;
}

// Writes the run through a DemoWriter and returns the bytes of the finished file. The checks are
// EXPECTs because a fatal ASSERT can't be used in a function that returns a value.
std::string Write(const std::filesystem::path& path, const std::vector<DemoRecord>& run,
                  const DemoHeader& header = SomeHeader()) {
    DemoWriter writer;
    std::string error;
    EXPECT_TRUE(writer.Open(path, header, error)) << error;
    // Drives only the flushing and is unrelated to the records' own times: 25 messages of 40 make
    // the 1000 after which a block falls due.
    uint32_t clock = 0;
    for (const DemoRecord& r : run) {
        writer.Add(r);
        if (r.kind == DemoRecord::Message) {
            writer.EndLine();
            writer.FlushIfDue(clock += 40);  // a block every 25 passes
        }
    }
    // Closed before the error is checked and the file read, so that a failure in the last write
    // shows and no buffered text is missing.
    writer.Close();
    EXPECT_EQ(writer.Error(), "");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Peek leaves the reader where it is and Advance moves it on, so each turn needs both. The limit
// ends the loop should a reader never run out. The End record is returned too, if the demo has
// one.
std::vector<DemoRecord> ReadAll(DemoReader& reader) {
    std::vector<DemoRecord> out;
    DemoRecord r;
    while (reader.Peek(r) && out.size() < 100000) {
        out.push_back(r);
        reader.Advance();
    }
    return out;
}

bool Same(const DemoRecord& x, const DemoRecord& y) {
    return x.kind == y.kind && x.ok == y.ok && x.a == y.a && x.b == y.b && x.c == y.c &&
           x.time == y.time && x.text == y.text && x.caption == y.caption;
}

class DemoFormatTest : public ::testing::Test {
  protected:
    // Creates the folder on first use. Each test passes names of its own, so none overwrites
    // another's file.
    std::filesystem::path File(const std::string& name) {
        std::filesystem::create_directories(TestTempRoot() / "demos");
        return TestTempRoot() / "demos" / name;
    }
};

}  // namespace

TEST_F(DemoFormatTest, EveryRecordComesBackAsItWasWritten) {
    const std::vector<DemoRecord> run = SomeRun();
    const std::string text = Write(File("run.demo"), run);
    DemoReader reader;
    std::string error;
    ASSERT_TRUE(reader.Parse(text, error)) << error;
    EXPECT_FALSE(reader.CutShort());
    EXPECT_EQ(reader.Header().program, "9.8.7");
    EXPECT_EQ(reader.Header().packCrc, 0x89abcdefu);
    EXPECT_EQ(reader.Header().packSize, 2345678u);
    EXPECT_EQ(reader.Header().store, SomeHeader().store);
    const std::vector<DemoRecord> back = ReadAll(reader);
    // One more than was added: the demo's end is handed back as a record of its own.
    ASSERT_EQ(back.size(), run.size() + 1);
    for (size_t i = 0; i < run.size(); ++i)
        ASSERT_TRUE(Same(back[i], run[i])) << i << ": " << DescribeDemoRecord(back[i]);
    EXPECT_EQ(back.back().kind, DemoRecord::End);
    // Runs of readings and repeated passes keep it small: 300 passes, 1500 readings.
    EXPECT_LT(text.size(), 4000u) << text;
}

// Any one byte changed anywhere is refused, at a line of the file.
TEST_F(DemoFormatTest, AChangedByteAnywhereIsRefusedWithItsLine) {
    const std::string text = Write(File("flip.demo"), SomeRun());
    for (size_t at = 0; at < text.size(); ++at) {
        // A flipped low bit, a line break where none belongs, the mark that starts a checksum
        // line, and the separator between fields.
        for (const char replacement : {static_cast<char>(text[at] ^ 0x01), '\n', '~', ' '}) {
            // Putting the same character back damages nothing, and that text would rightly parse.
            if (replacement == text[at]) continue;
            std::string damaged = text;
            damaged[at] = replacement;
            DemoReader reader;
            std::string error;
            ASSERT_FALSE(reader.Parse(damaged, error))
                << "byte " << at << " as " << int(replacement) << " went unnoticed";
            ASSERT_EQ(error.rfind("line ", 0), 0u) << error;
        }
    }
}

// Cut anywhere after its header, a demo reads as the whole blocks before the cut.
TEST_F(DemoFormatTest, ACutDemoReadsAsItsWholeBlocks) {
    const std::vector<DemoRecord> run = SomeRun();
    const std::string text = Write(File("cut.demo"), run);
    // The first cut keeps the header and nothing else. Anything shorter is refused instead of read
    // as a cut demo.
    const size_t header = DemoWriter::EncodeHeader(SomeHeader()).size();
    size_t previous = 0;
    // Steps of 7 make the cuts fall at varying places within lines, not just at their ends.
    for (size_t cut = header; cut < text.size(); cut += 7) {
        DemoReader reader;
        std::string error;
        ASSERT_TRUE(reader.Parse(text.substr(0, cut), error)) << cut << ": " << error;
        EXPECT_TRUE(reader.CutShort());
        const std::vector<DemoRecord> back = ReadAll(reader);
        // A prefix of the run, growing with the cut, and whole blocks only.
        ASSERT_LE(back.size(), run.size());
        for (size_t i = 0; i < back.size(); ++i) ASSERT_TRUE(Same(back[i], run[i])) << cut;
        EXPECT_GE(back.size(), previous);
        previous = back.size();
        // The last checksum line the cut left whole.
        int number = 0, lastBlockEnd = 0;
        std::istringstream lines(text.substr(0, cut));
        // When the text stops before a newline, getline sets eof and the half line goes uncounted.
        // After a cut just behind a newline, the last line still counts and the next getline
        // fails.
        for (std::string line; std::getline(lines, line) && !lines.eof();)
            if (++number && line.starts_with("~")) lastBlockEnd = number;
        EXPECT_EQ(reader.LastWholeLine(), lastBlockEnd) << cut;
    }
    // Guards against a reader that passes by handing back too little: the last cut must still give
    // more than half of the run.
    EXPECT_GT(previous, run.size() / 2);
}

TEST_F(DemoFormatTest, BadFilesAreRefusedWithOneLine) {
    const std::string good = Write(File("good.demo"), SomeRun());
    // The same header as the good file's, so in the last case only the block's made-up checksum is
    // at fault.
    DemoHeader other = SomeHeader();
    struct Case {
        std::string text, error;
    } cases[] = {
        {"", "line 1: an empty file, not a Starbreak demo"},
        {"P6\n320 240\n", "line 1: not a Starbreak demo"},
        {"starbreak-demo 2\nprogram 0.1.0\n",
         "line 1: a demo of format 2; this program reads format 1"},
        {good.substr(0, 40), "line 3: the demo ends inside its header"},
        {good + "T\n", "more after the end of the demo"},
        {DemoWriter::EncodeHeader(other) + "T\n~1 00000000\n", "does not match its checksum"},
    };
    for (const Case& c : cases) {
        DemoReader reader;
        std::string error;
        EXPECT_FALSE(reader.Parse(c.text, error)) << c.error;
        // Searched for anywhere in the message, since two of the cases leave the line number open;
        // the next check asks only that there is one.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

TEST_F(DemoFormatTest, AnotherVersionOrPackIsNamedOnItsLine) {
    DemoReader reader;
    std::string error;
    // Parsing accepts a demo from any program or pack; the mismatch comes out only when
    // CheckProgram compares the header with the values passed in.
    ASSERT_TRUE(reader.Parse(Write(File("version.demo"), SomeRun()), error)) << error;
    EXPECT_TRUE(reader.CheckProgram("9.8.7", 0x89abcdef, 2345678, error)) << error;
    EXPECT_FALSE(reader.CheckProgram("9.8.8", 0x89abcdef, 2345678, error));
    EXPECT_EQ(error, "line 2: recorded by starbreak '9.8.7', this is starbreak 9.8.8");
    // One bit off in the checksum is enough. The message quotes the recorded value, 89abcdef, not
    // the one passed in.
    EXPECT_FALSE(reader.CheckProgram("9.8.7", 0x89abcdee, 2345678, error));
    EXPECT_EQ(error.rfind("line 3: recorded with another resource pack (checksum 89abcdef", 0), 0u)
        << error;
}

TEST_F(DemoFormatTest, FilesThatAreNoneAreRefused) {
    const auto dir = File("a-directory");
    std::filesystem::create_directories(dir);
    DemoReader reader;
    std::string error;
    // A file that can't be read at all has no line to blame, so these errors lack the "line"
    // prefix. The second is the system's own text.
    EXPECT_FALSE(reader.Open(dir, error));
    EXPECT_EQ(error, "a directory, not a demo");
    EXPECT_FALSE(reader.Open(File("missing.demo"), error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST(DemoTextTest, EscapingKeepsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string escaped = EscapeDemoText(all);
    // These characters separate fields, items and lines in a demo, so none may appear raw in
    // escaped text.
    EXPECT_EQ(escaped.find_first_of(" ,\n"), std::string::npos);
    std::string back;
    ASSERT_TRUE(UnescapeDemoText(escaped, back));
    EXPECT_EQ(back, all);
    // An escape cut short, one with a character that is no hex digit, and raw separators. Two hex
    // digits alone are not enough either: %4a is refused.
    for (const char* bad : {"%", "%4", "%4g", "a b", "a,b", "%4a"})
        EXPECT_FALSE(UnescapeDemoText(bad, back)) << bad;
}

class StoreSnapshotTest : public StoreTest {};

// Every row, with its ids and its odd values (hand-edited text, a real, bytes, a null), is the
// same after the trip through a demo's header into a fresh folder.
TEST_F(StoreSnapshotTest, RowsComeBackWithTheirIdsAndValues) {
    RegKey key = kNoRegKey;
    bool created = false;
    ASSERT_EQ(RegCreateKey(u"Quillmark\\Starbreak", key, created), 0u);
    ASSERT_EQ(RegWriteNumber(key, u"SoundVol", 50), 0u);
    ASSERT_EQ(RegWriteString(key, u"UserName", u"Jo\u00e9 %,"), 0u);
    // Raw SQL puts in rows with chosen ids and odd values, such as a real under the type "number"
    // and bytes under "string".
    Exec("INSERT INTO registry_keys VALUES (7, 'Other')");
    Exec("INSERT INTO registry_values VALUES (7, 'odd', 'number', 2.5)");
    Exec("INSERT INTO registry_values VALUES (7, 'blob', 'string', x'00ff10')");
    Exec("INSERT INTO record_databases VALUES (3, 'HISCORESBK', 1364939344)");
    Exec("INSERT INTO records VALUES (12, 3)");
    Exec("INSERT INTO records VALUES (40, 3)");
    Exec("INSERT INTO properties VALUES (40, 0, 196619, NULL)");
    std::vector<std::string> rows;
    std::string error;
    ASSERT_TRUE(SnapshotStore(rows, error)) << error;
    // Two keys, four values, one database, two records and one property.
    EXPECT_EQ(rows.size(), 10u);
    // Closed before the folder changes, so that the restore opens a store in the new one and
    // doesn't go on with the old.
    CloseStore();
    SetDataDirectory(Dir() / "fresh");
    size_t bad = 99;
    ASSERT_TRUE(RestoreStore(rows, bad, error)) << error;
    std::vector<std::string> again;
    ASSERT_TRUE(SnapshotStore(again, error)) << error;
    // The snapshot writes each value with its type: equal snapshots are equal stores.
    EXPECT_EQ(again, rows);
    CloseStore();
}

// The reported index counts from 0: a 1 means that the first row went in and the second was turned
// down.
TEST_F(StoreSnapshotTest, ARowThatDoesNotFitIsNamed) {
    struct Case {
        std::vector<std::string> rows;
        size_t bad;
    } cases[] = {
        {{"registry_keys i1 tA", "no_such_table i1"}, 1},
        {{"registry_keys i1 tA", "registry_keys i2"}, 1},        // a column short
        {{"registry_keys i1 tA", "registry_keys i1 tB"}, 1},     // the same id twice
        {{"registry_keys i1 q"}, 0},                             // no value of ours
        {{"registry_keys\"; DROP TABLE records; -- i1 tA"}, 0},  // no table's name
        {{"registry_values i9 tX tnumber i1"}, 0},               // names no key
    };
    for (const Case& c : cases) {
        // Closed first, then deleted, so each case starts from an empty store and no row of the
        // last one can collide.
        CloseStore();
        std::filesystem::remove_all(Dir());
        // No case has this many rows, so a restore that fails without setting the index is
        // noticed.
        size_t bad = 99;
        std::string error;
        EXPECT_FALSE(RestoreStore(c.rows, bad, error)) << c.rows.back();
        EXPECT_EQ(bad, c.bad) << c.rows.back() << ": " << error;
        EXPECT_FALSE(error.empty());
    }
}
