/*
 * Runs the built starbreak-pack through the shell to build, list and check packs, and starts the
 * game on good and bad ones. Packs come either from the tool or from platform::BuildPack in this
 * process, and what the tool writes is read back with the platform library, so both must agree on
 * the format. Verdicts rest on the exit status (0 good, 1 bad input or pack, 2 wrong usage) and on
 * the text of the output. The test of damaged packs edits a copy of the pack named by
 * STARBREAK_PACK, which must therefore be set.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "assets/assets.h"
#include "graphics/picture_codec.h"
#include "platform/png_file.h"
#include "platform/resource_pack.h"
#include "test_support.h"

namespace fs = std::filesystem;
using platform::ResourceType;

namespace {

// Quotes the program's path only; callers quote the paths they put into args.
std::string Pack(const std::string& args) {
    return "'" + BuiltProgram("tools/starbreak-pack").string() + "' " + args;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so a command started next sees
    // the whole file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Leftovers go first, since `build` takes in a whole folder: the cases that reuse one name would
// otherwise see each other's files.
fs::path FreshDir(const std::string& name) {
    const fs::path dir = TestTempRoot() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The explicit length of 16 keeps the three zero bytes of the size field; taken as a plain C
// string, the literal would end after five characters.
const std::string kWave = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + "rest";

}  // namespace

TEST(PackTool, BuildsPicturesAndWavesThatTheLoaderFinds) {
    const fs::path dir = FreshDir("art");
    // Two pixels whose channels carry low bits the truncation must drop.
    platform::RgbImage image{2, 1, {0xFF, 0xFF, 0xFF, 0x0F, 0x07, 0x17}};
    std::string error;
    ASSERT_TRUE(platform::WritePng(dir / "pct_146.png", image, error)) << error;
    WriteBytes(dir / "wave_535.wav", kWave);
    // A file that is neither a picture nor a wave by name has to be passed over: it must not fail
    // the build or add to the counts checked below.
    WriteBytes(dir / "contact_sheet.txt", "ignored");
    const fs::path out = TestTempRoot() / "built.pack";

    const CommandResult built =
        RunCommand(Pack("build '" + dir.string() + "' '" + out.string() + "'"));
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_NE(built.out.find("1 pictures, 1 waves"), std::string::npos) << built.out;

    auto pack = platform::ResourcePack::FromFile(out, error);
    ASSERT_TRUE(pack) << error;
    ASSERT_EQ(pack->Entries().size(), 2u);
    // 0xFFFF, then (0x0F >> 3, 0x07 >> 2, 0x17 >> 3) = (1, 1, 2) -> 0x0822, little-endian.
    const std::vector<uint8_t> raw = {0xFF, 0xFF, 0x22, 0x08};
    const auto picture = pack->Find(ResourceType::Picture, 146);
    // The pack stores the encoded stream, so the expected pixels go through the same codec before
    // the comparison.
    EXPECT_EQ(std::vector<uint8_t>(picture.begin(), picture.end()), EncodePicture(raw));
    const auto wave = pack->Find(ResourceType::Wave, 535);
    EXPECT_EQ(std::string(wave.begin(), wave.end()), kWave);

    const CommandResult listed = RunCommand(Pack("list '" + out.string() + "'"));
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("PCT     146"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("WAVE    535"), std::string::npos) << listed.out;
    // Sound in its layout, but far from all the game needs.
    const CommandResult checked = RunCommand(Pack("check '" + out.string() + "'"));
    // Picture 146 is in this pack, so the complaint looked for is about 147. A status of 1 here
    // means missing content, not a broken layout.
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.err.find("PCT 147 (SceneTileMiddle): missing"), std::string::npos)
        << checked.err;
}

// A pack the game cannot run on: `check` names every fault, the game the first one, in one line.
TEST(PackTool, CheckAndTheGameRefuseAPackThatLacksWhatTheGameNeeds) {
    std::string error;
    auto real = platform::ResourcePack::FromFile(std::getenv("STARBREAK_PACK"), error);
    ASSERT_TRUE(real) << error;
    // Copies each entry of the real pack into a list of items. `edit` may change an item's bytes
    // in place, or answer false to leave it out; the items hold their own bytes, so the real pack
    // stays whole and can be edited afresh.
    auto items = [&](auto edit) {
        std::vector<platform::PackItem> out;
        for (const platform::PackEntry& e : real->Entries()) {
            const auto bytes = real->Find(e.type, e.id);
            platform::PackItem item{e.type, e.id, {bytes.begin(), bytes.end()}};
            if (edit(item)) out.push_back(std::move(item));
        }
        return out;
    };
    // Writes the low byte first, as RIFF fields are stored: 8000 is 0x1F40 and becomes 40 1F 00
    // 00.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // A picture a row short, the title art gone, a wave whose data chunk claims more than it
    // holds, and one at a rate the game does not play it at.
    const auto damaged = items([&](platform::PackItem& item) {
        // 22 * 21 * 2 = 924 bytes, where 22 * 22 * 2 = 968 are needed. The stream itself decodes
        // without trouble, so only a comparison with the picture's known size can find this fault.
        if (item.type == ResourceType::Picture && item.id == pic::kAsteroidSmoke5.id)
            item.bytes = EncodePicture(std::vector<uint8_t>(22 * 21 * 2, 0x55));
        if (item.type == ResourceType::Wave && item.id == wav::kMenuMusic.id) {
            const std::string text(item.bytes.begin(), item.bytes.end());
            // A chunk's size follows its four-letter name, hence the + 4.
            put32(item.bytes, text.find("data") + 4, 0x7FFFFFFF);
        }
        // With the fmt chunk first, the sample rate sits at byte 24: 12 bytes of RIFF header, 8 of
        // chunk header, then 2 for the format and 2 for the channel count.
        if (item.type == ResourceType::Wave && item.id == wav::kShot.id)
            put32(item.bytes, 24, 8000);
        // False for the title art alone, which drops it from the pack.
        return !(item.type == ResourceType::Picture && item.id == pic::kTitleArt.id);
    });
    // The order matters: the lines are joined and compared with the start of stderr, and the first
    // one is also what the game must report. Pictures come before waves.
    const std::vector<std::string> expected = {
        "PCT 346 (AsteroidSmoke5): decodes to 924 bytes, a 22 x 22 picture has 968",
        "PCT 583 (TitleArt): missing",
        "WAVE 535 (MenuMusic): not an 8-bit mono wave the game can play",
        "WAVE 550 (Shot): 8000 Hz, the game plays it at 22050 Hz",
    };
    const fs::path quit = TestTempRoot() / "quit.txt";
    // A script with this one command lets a run on a good pack end by itself.
    WriteBytes(quit, "quit\n");
    auto game = [&](const fs::path& pack) {
        return RunCommand("'" + BuiltProgram("starbreak").string() +
                          "' --headless --mute --data-dir '" + (TestTempRoot() / "data").string() +
                          "' --script '" + quit.string() + "' --pack '" + pack.string() + "'");
    };
    struct Case {
        const char* name;
        std::vector<platform::PackItem> items;
        std::vector<std::string> faults;  // the first few check lists
        size_t count;                     // how many it lists
    } cases[] = {
        {"damaged", damaged, expected, expected.size()},
        {"empty",
         {},
         {"PCT 146 (SceneTileLeft): missing"},
         std::size(assets::kPictures) + std::size(assets::kWaves)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::BuildPack(c.items, bytes, error)) << error;
        const fs::path path = TestTempRoot() / (std::string(c.name) + ".pack");
        WriteBytes(path, std::string(bytes.begin(), bytes.end()));

        const CommandResult checked = RunCommand(Pack("check '" + path.string() + "'"));
        EXPECT_EQ(checked.status, 1) << c.name;
        std::string want;
        for (const std::string& fault : c.faults)
            want += "starbreak-pack: " + path.string() + ": " + fault + "\n";
        EXPECT_EQ(checked.err.substr(0, want.size()), want) << c.name;
        // Each fault takes one line, so the newlines count the faults. For the damaged pack that
        // must be exactly four: a fifth would mean an untouched entry was blamed.
        EXPECT_EQ(static_cast<size_t>(std::count(checked.err.begin(), checked.err.end(), '\n')),
                  c.count)
            << c.name << ": " << checked.err;

        const CommandResult ran = game(path);
        EXPECT_EQ(ran.status, 1) << c.name;
        // The whole of stderr is compared, so a second fault or any other message from the game
        // fails the test.
        EXPECT_EQ(ran.err,
                  "starbreak: " + path.string() + ": bad resource pack: " + c.faults.front() + "\n")
            << c.name;
    }
    // The unedited pack passes both programs, which shows that the refusals above come from the
    // edits and not from the way the programs are called.
    const fs::path whole = std::getenv("STARBREAK_PACK");
    const CommandResult checked = RunCommand(Pack("check '" + whole.string() + "'"));
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(game(whole).status, 0);
}

// The first two cases have bad names: one has a letter after the digits, the other a number too
// large for 32 bits. Their contents are no PNG either, yet the message must be about the name, so
// the name is judged first. The last two have good names and wrong contents.
TEST(PackTool, RefusesBadInputWithOneLine) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"pct_12x.png", "x", "expected pct_<id>.png"},
        {"pct_99999999999.png", "x", "expected pct_<id>.png"},
        {"pct_1.png", "not a png", "not a PNG"},
        {"wave_1.wav", "RIFX", "not a RIFF wave"},
    };
    for (const Case& c : cases) {
        const fs::path dir = FreshDir("bad");
        WriteBytes(dir / c.file, c.bytes);
        const fs::path out = TestTempRoot() / "bad.pack";
        // Removed beforehand, so that the check for its absence at the end speaks of this run and
        // not of an earlier one.
        fs::remove(out);
        const CommandResult r =
            RunCommand(Pack("build '" + dir.string() + "' '" + out.string() + "'"));
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.file;
    }
}

TEST(PackTool, CheckFindsDamageInLayoutAndContent) {
    // BuildPack does not judge what it packs, which is how these broken items get into a
    // well-formed pack. The picture starts with the little-endian length 9 and has two bytes after
    // it; the wave ends after its first four letters.
    std::vector<uint8_t> bytes;
    std::string error;
    // A picture whose length field claims more than it holds.
    ASSERT_TRUE(platform::BuildPack({{ResourceType::Picture, 7, {9, 0, 0, 0, 1, 2}},
                                     {ResourceType::Wave, 8, {'R', 'I', 'F', 'F'}}},
                                    bytes, error));
    const fs::path path = TestTempRoot() / "content.pack";
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
    CommandResult r = RunCommand(Pack("check '" + path.string() + "'"));
    EXPECT_EQ(r.status, 1);
    // Both faults are expected from one run: `check` goes on after the first bad entry.
    EXPECT_NE(r.err.find("PCT 7: stream length 9"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("WAVE 8: not a RIFF wave"), std::string::npos) << r.err;

    // Three bytes cut from the end break the layout itself. Then a single line is expected,
    // without the reports on the contents seen above.
    WriteBytes(path, std::string(bytes.begin(), bytes.end() - 3));
    r = RunCommand(Pack("check '" + path.string() + "'"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("truncated"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // An unknown command answers 2, which keeps a wrong call apart from a bad pack.
    r = RunCommand(Pack("frobnicate"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
}
