/*
 * Runs the encode, decode, export and build commands of starbreak-pack on small files made here,
 * and compares the results with the picture codec and PNG reader linked into the test. The rest is
 * about paths that are not regular files, as input and as output: the tool must give one exact
 * line on stderr and status 1. Those runs go through `timeout 20`, because opening a FIFO can
 * block for good and would stall the whole test program.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "graphics/picture_codec.h"
#include "platform/png_file.h"
#include "platform/resource_pack.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string PackTool(const std::string& args) {
    return "'" + BuiltProgram("tools/starbreak-pack").string() + "' " + args;
}

// A missing file gives an empty vector, so the comparison in the caller fails instead of this
// helper.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

TEST(PictureCommands, EncodeAndDecodeRoundTripAStream) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(9);
    std::vector<uint8_t> raw(20 * 13 * 2);
    // A row is 20 pixels or 40 bytes: the first 20 bytes are zero, the other 20 random. The codec
    // thus meets long runs as well as data that hardly repeats.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i % 40 < 20 ? 0 : rng());
    const fs::path in = TestTempRoot() / "in.raw", pct = TestTempRoot() / "out.pct",
                   back = TestTempRoot() / "back.raw", big = TestTempRoot() / "big.raw";
    WriteAll(in, raw);
    ASSERT_EQ(RunCommand(PackTool("encode " + Quote(in) + " " + Quote(pct))).status, 0);
    EXPECT_EQ(ReadAll(pct), EncodePicture(raw));
    ASSERT_EQ(RunCommand(PackTool("decode " + Quote(pct) + " 20 13 " + Quote(back))).status, 0);
    EXPECT_EQ(ReadAll(back), raw);
    // A larger picture than the stream fills: the rest is black.
    ASSERT_EQ(RunCommand(PackTool("decode " + Quote(pct) + " 20 14 " + Quote(big))).status, 0);
    std::vector<uint8_t> padded = raw;
    // 20 * 14 * 2 = 560 bytes against the 520 in the stream, so one row of 40 zero bytes is added.
    padded.resize(20 * 14 * 2, 0);
    EXPECT_EQ(ReadAll(big), padded);

    // A height that is not a number and an input that does not exist: only failure is asked for
    // here, not a particular status or text.
    EXPECT_NE(RunCommand(PackTool("decode " + Quote(pct) + " 20 x " + Quote(big))).status, 0);
    EXPECT_NE(RunCommand(PackTool("encode /nonexistent/in.raw " + Quote(pct))).status, 0);
}

// A directory or a FIFO as the input is one line and exit 1, not an uncaught exception or a wait.
TEST(PictureCommands, EncodeAndDecodeRefuseWhatIsNotAFile) {
    const fs::path dir = TestTempRoot(), fifo = TestTempRoot() / "in.fifo";
    // mkfifo fails on a name that already exists, so the temporary folder must not hold an
    // `in.fifo` yet.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path out = TestTempRoot() / "not-written";
    for (const fs::path& in : {dir, fifo}) {
        for (const std::string& args : {"encode " + Quote(in) + " " + Quote(out),
                                        "decode " + Quote(in) + " 4 4 " + Quote(out)}) {
            // A plain open of a FIFO for reading waits for a writer that never comes. `timeout`
            // would end that with status 124, which the check for 1 catches.
            const CommandResult r = RunCommand("timeout 20 " + PackTool(args));
            EXPECT_EQ(r.status, 1) << args;
            EXPECT_EQ(r.err, "starbreak-pack: " + in.string() + ": not a regular file\n") << args;
            EXPECT_FALSE(fs::exists(out)) << args;
        }
    }
    const CommandResult help = RunCommand(PackTool("--help"));
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can only match at 0, so this asks whether the text
    // starts with the usage heading.
    EXPECT_EQ(help.out.rfind("usage:\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("starbreak-pack check PACK"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

TEST(PictureCommands, ExportTurnsPicturesIntoTheLandscapeView) {
    // Picture 148 (240 x 320, turned) with one red pixel at display (0, 0); picture 350
    // (180 x 180, upright) with one at (0, 0) too.
    auto raw = [](int w, int h) {
        std::vector<uint8_t> r(static_cast<size_t>(w) * h * 2, 0);
        // The low byte comes first: 00 F8 is 0xF800, which in 5-6-5 pixels is full red with no
        // green or blue.
        r[0] = 0x00;
        r[1] = 0xF8;
        return r;
    };
    std::vector<uint8_t> packBytes;
    std::string error;
    ASSERT_TRUE(
        platform::BuildPack({{platform::ResourceType::Picture, 148, EncodePicture(raw(240, 320))},
                             {platform::ResourceType::Picture, 350, EncodePicture(raw(180, 180))}},
                            packBytes, error))
        << error;
    const fs::path packFile = TestTempRoot() / "export.pack", dir = TestTempRoot() / "export";
    WriteAll(packFile, packBytes);
    const CommandResult result =
        RunCommand(PackTool("export " + Quote(packFile) + " " + Quote(dir)));
    ASSERT_EQ(result.status, 0) << result.err;

    platform::RgbImage tile, logo, sheet;
    ASSERT_TRUE(platform::ReadPng(dir / "pct_148.png", tile, error)) << error;
    ASSERT_TRUE(platform::ReadPng(dir / "pct_350.png", logo, error)) << error;
    ASSERT_TRUE(platform::ReadPng(dir / "contact_sheet.png", sheet, error)) << error;
    // The quarter turn swaps the sides: 240 x 320 is exported as 320 x 240, while the upright
    // picture below keeps its size.
    EXPECT_EQ(tile.width, 320);
    EXPECT_EQ(tile.height, 240);
    auto red = [](const platform::RgbImage& im, int x, int y) {
        // Three bytes to a pixel, red first. The other pixels are black, so the red channel alone
        // tells them apart.
        return im.rgb[(static_cast<size_t>(y) * im.width + x) * 3] == 0xFF;
    };
    EXPECT_TRUE(red(tile, 319, 0));  // display (0, 0) is the view's top-right corner
    EXPECT_FALSE(red(tile, 0, 0));
    EXPECT_EQ(logo.width, 180);
    EXPECT_TRUE(red(logo, 0, 0));
    // Wider than the widest single picture here; the sheet's exact layout is left open.
    EXPECT_GT(sheet.width, 320);
}

// What is not a regular file as an output (a FIFO with or without a reader, a device, a folder)
// is refused with one line and exit 1, nothing hangs and nothing is written; a path is printed
// escaped.
TEST(PictureCommands, OutputsThatAreNotFilesAreRefusedWithOneLine) {
    const fs::path dir = TestTempRoot() / "outputs";
    fs::create_directories(dir / "export");
    const fs::path fifo = dir / "out.fifo", raw = dir / "in.raw", pct = dir / "in.pct";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Stands where `export` would write its contact sheet, so the refusal has to come for a file
    // the tool names itself, not only for a path given by the user.
    ASSERT_EQ(::mkfifo((dir / "export" / "contact_sheet.png").c_str(), 0600), 0);
    // 4 * 4 * 2 = 32 bytes, which matches the `4 4` given to `decode`; the input is good, so only
    // the output can be refused.
    WriteAll(raw, std::vector<uint8_t>(4 * 4 * 2, 7));
    WriteAll(pct, EncodePicture(std::vector<uint8_t>(4 * 4 * 2, 7)));
    std::vector<uint8_t> packBytes;
    std::string error;
    ASSERT_TRUE(platform::BuildPack({{platform::ResourceType::Picture, 148,
                                      EncodePicture(std::vector<uint8_t>(240 * 320 * 2))}},
                                    packBytes, error));
    const fs::path packFile = dir / "one.pack";
    WriteAll(packFile, packBytes);
    fs::create_directories(dir / "art");

    // `says` is the line between the program's name and the newline. In the last case the folder's
    // name holds a raw escape byte, and the message must show it as the four characters `\x1B`, so
    // that a printed path cannot change the terminal's colours.
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"encode " + Quote(raw) + " " + Quote(fifo), fifo.string() + ": not a regular file"},
        {"decode " + Quote(pct) + " 4 4 " + Quote(fifo), fifo.string() + ": not a regular file"},
        {"encode " + Quote(raw) + " /dev/null", "/dev/null: not a regular file"},
        {"encode " + Quote(raw) + " " + Quote(dir), dir.string() + ": Is a directory"},
        {"export " + Quote(packFile) + " " + Quote(dir / "export"),
         (dir / "export" / "contact_sheet.png").string() + ": not a regular file"},
        {"build " + Quote(dir / "art") + " " + Quote(fifo), fifo.string() + ": not a regular file"},
        {"encode " + Quote(raw) + " '" + (dir / "no\x1b[31m" / "x").string() + "'",
         (dir / "no\\x1B[31m" / "x").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Also with readers waiting on the FIFOs, which a plain open would write to.
        for (const bool readers : {false, true}) {
            std::vector<int> fds;
            // O_NONBLOCK lets the reading end open without a writer; a plain open would wait here,
            // before the tool is even started.
            if (readers)
                for (const fs::path& f : {fifo, dir / "export" / "contact_sheet.png"})
                    fds.push_back(::open(f.c_str(), O_RDONLY | O_NONBLOCK));
            const CommandResult r = RunCommand("timeout 20 " + PackTool(c.args));
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(r.err, "starbreak-pack: " + c.says + "\n");
            for (const int fd : fds) {
                char byte;
                // With no writer left, read answers 0 for an empty FIFO. Bytes written by the tool
                // would still be waiting and give 1.
                EXPECT_EQ(::read(fd, &byte, 1), 0);  // nothing was written into it
                ::close(fd);
            }
        }
    }
    // No temporary file may stay beside the refused output, and the FIFO must not have been
    // replaced by a regular file.
    EXPECT_FALSE(fs::exists(fifo.string() + ".tmp"));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
