// The real program in a real X server (Xvfb): the window comes back as the player left it, and
// the fit view fills a wide window sharply. Skipped where Xvfb, xdotool or xwd is not installed
// (scripts/setup installs them).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fit_scaler.h"
#include "platform/png_file.h"
#include "platform/view_mapping.h"
#include "test_support.h"
#include "xvfb_session.h"

namespace fs = std::filesystem;

namespace {

bool Have(const char* tool) {
    return RunCommand(std::string("command -v ") + tool).status == 0;
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The game under a private Xvfb as wide as a desktop, with shell functions to start and stop
// it and to print its window's place and size; every wait is bounded.
CommandResult WithXvfb(const fs::path& dir, const std::string& commands) {
    return RunUnderXvfb(
        dir,
        std::string("start() { ") + kStarbreak +
            " --mute --data-dir data \"$@\" 2>>err & game=$!; " + kWaitForWindow +
            // Until the window has been shown and drawn once.
            "for i in $(seq 100); do xwininfo -id $w 2>/dev/null | grep -q IsViewable && break; "
            "sleep 0.05; done; sleep 0.5; }; "
            "stop() { kill -TERM $game; wait $game; echo status=$?; }; "
            "geometry() { xwininfo -id $w | awk '/Absolute upper-left X/ {x=$4} /Absolute "
            "upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x\",\"y\" \"w\"x\"h}' "
            "| sed \"s/^/$1 /\"; }; " +
            commands,
        "1920x1080");
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(WindowMemory, SizePositionFullscreenAndViewSurviveARestartAndDamageStartsFromDefaults) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = TestTempRoot() / "window-memory";
    fs::create_directories(dir);
    const CommandResult r = WithXvfb(
        dir,
        // The player moves and sizes the window, goes fullscreen, picks the fit view and quits.
        "start; xdotool windowmove $w 100 50 windowsize $w 1000 600; sleep 0.5; "
        "xdotool key --window $w F11 F10; sleep 0.5; stop; cp data/window.conf first.conf; "
        // The next start: the same place and size, still fullscreen.
        "start; geometry second; stop; cp data/window.conf second.conf; "
        // --scale and --view win for their run only.
        "start --scale 1 --view integer; geometry scaled; stop; cp data/window.conf scaled.conf; "
        // A damaged record: the defaults, centred, and not a word about it.
        "printf 'size 1000 six\\nposition 10\\nfullscreen 7\\nview wide\\ndisplay x\\n\\377\\n' "
        ">data/window.conf; : >err; start; geometry damaged; stop; cp err damaged.err");
    const std::string out = r.out;
    size_t exits = 0;
    for (size_t at = out.find("status=0\n"); at != std::string::npos;
         at = out.find("status=0\n", at + 1))
        ++exits;
    EXPECT_EQ(exits, 4u) << out << r.err;
    const std::string first = Read(dir / "first.conf");
    for (const char* line :
         {"size 1000 600\n", "position 100 50\n", "fullscreen 1\n", "view fit\n"})
        EXPECT_NE(first.find(line), std::string::npos) << line << " in\n" << first;
    EXPECT_NE(out.find("second 100,50 1000x600\n"), std::string::npos) << out;
    EXPECT_EQ(Read(dir / "second.conf"), first);
    EXPECT_NE(out.find("scaled 100,50 320x240\n"), std::string::npos) << out;
    EXPECT_EQ(Read(dir / "scaled.conf"), first);
    EXPECT_NE(out.find("damaged 480,180 960x720\n"), std::string::npos) << out;
    EXPECT_EQ(Read(dir / "damaged.err"), "");
}

namespace {

// An xwd dump of a 24-bit TrueColor window: its pixels as 8-bit RGB.
bool ReadXwd(const fs::path& file, platform::RgbImage& image) {
    const std::string d = Read(file);
    auto be = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(d.data() + at);
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    };
    if (d.size() < 100) return false;
    const uint32_t headerSize = be(0), width = be(16), height = be(20), byteOrder = be(28),
                   bitsPerPixel = be(44), bytesPerLine = be(48), red = be(56), green = be(60),
                   blue = be(64), colours = be(76);
    const size_t data = headerSize + size_t{colours} * 12;
    if (bitsPerPixel != 32 || d.size() < data + size_t{bytesPerLine} * height) return false;
    auto channel = [](uint32_t pixel, uint32_t mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<uint8_t>((pixel >> shift) & mask);
    };
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.clear();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = data + size_t{y} * bytesPerLine + size_t{x} * 4;
            uint32_t pixel;
            std::memcpy(&pixel, d.data() + at, 4);
            if (byteOrder == 1) pixel = __builtin_bswap32(pixel);
            for (uint32_t mask : {red, green, blue}) image.rgb.push_back(channel(pixel, mask));
        }
    return true;
}

}  // namespace

// The game paused (a still picture) in a 1400 x 700 window in the fit view, the window's pixels
// against the frame F12 saves.
TEST(WindowMemory, FitViewInAWideWindowIsCentredAndSharp) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "xwd"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = TestTempRoot() / "fit-view";
    fs::create_directories(dir / "pictures");
    // View points as the fit view at (233, 0), 933 x 700, places them.
    std::string taps;
    for (auto [x, y, wait] :
         {std::tuple{23, 190, "1"}, {160, 120, "1"}, {40, 23, "1.5"}, {10, 228, "1.5"}})
        taps += "xdotool mousemove --window $w " + std::to_string(233 + x * 933 / 320) + " " +
                std::to_string(y * 700 / 240) + " click 1; sleep " + wait + "; ";
    const CommandResult r =
        WithXvfb(dir, "export XDG_PICTURES_DIR=" + Quote(dir / "pictures") +
                          "; start --view fit; xdotool windowmove $w 0 0 windowsize $w 1400 700; "
                          "sleep 0.5; " +
                          taps +
                          "xdotool key --window $w F12; sleep 0.5; xwd -id $w -silent >window.xwd; "
                          "stop");
    ASSERT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err;
    platform::RgbImage window, frame;
    ASSERT_TRUE(ReadXwd(dir / "window.xwd", window));
    fs::path shot;
    for (const auto& entry : fs::directory_iterator(dir / "pictures")) shot = entry.path();
    std::string error;
    ASSERT_TRUE(platform::ReadPng(shot, frame, error)) << error;
    ASSERT_EQ(window.width, 1400);
    ASSERT_EQ(window.height, 700);
    ASSERT_EQ(frame.width, platform::kViewWidth);

    const platform::Letterbox box = platform::FitView(1400, 700, platform::ViewMode::Fit);
    EXPECT_NEAR(box.width, 933, 1);
    EXPECT_EQ(box.height, 700);
    EXPECT_NEAR(box.x, (1400 - box.width) / 2, 1);
    auto at = [](const platform::RgbImage& image, int x, int y) {
        const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    };
    int barsLit = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1400; ++x)
            if (x < box.x || x >= box.x + box.width) barsLit += at(window, x, y) != 0;
    EXPECT_EQ(barsLit, 0);

    // Sharp: off the seams every pixel is the frame's own; on a seam, it lies between the frame
    // pixels that meet there, channel by channel; and most pixels of the whole view are the
    // nearest frame pixel. (A third of the columns and rows are seams, one at each place two
    // frame pixels meet, so on a dithered picture some tenth of the view blends neighbours that
    // differ; plain bilinear scaling leaves about a fifth of this picture as it was.)
    platform::FitScaler scaler;
    scaler.Configure(platform::kViewWidth, platform::kViewHeight, box.width, box.height);
    int nearest = 0, offSeams = 0, wrongOffSeams = 0, outside = 0;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const uint32_t shown = at(window, box.x + x, y);
            const int vx = (2 * x + 1) * platform::kViewWidth / (2 * box.width);
            const int vy = (2 * y + 1) * platform::kViewHeight / (2 * box.height);
            nearest += shown == at(frame, vx, vy);
            const platform::FitScaler::Tap &cx = scaler.Column(x), &cy = scaler.Row(y);
            if (!cx.next && !cy.next) {
                ++offSeams;
                wrongOffSeams += shown != at(frame, cx.from, cy.from);
                continue;
            }
            for (int shift : {16, 8, 0}) {
                int low = 255, high = 0;
                for (int fy = cy.from; fy <= cy.from + (cy.next ? 1 : 0); ++fy)
                    for (int fx = cx.from; fx <= cx.from + (cx.next ? 1 : 0); ++fx) {
                        const int c = (at(frame, fx, fy) >> shift) & 0xFF;
                        low = std::min(low, c);
                        high = std::max(high, c);
                    }
                const int c = (shown >> shift) & 0xFF;
                outside += c < low || c > high;
            }
        }
    const int all = box.width * box.height;
    EXPECT_GT(offSeams, all * 4 / 10);
    EXPECT_EQ(wrongOffSeams, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(nearest, all * 85 / 100) << nearest * 100.0 / all << " %";
}
