/*
 * Drives a HeadlessBackend on its simulated clock, so waits of seconds cost no real time and each
 * expected tick is exact. The tests schedule input, calls, watches and a quit, then pull messages
 * with GetMessage, which moves the clock on to the next thing due; Sleep moves it without
 * delivering messages. Later tests hand pixels to Present and read them back from the turned view,
 * or pull sound through a registered callback. The public fail flags make the next request for a
 * window, timer or audio device be refused.
 */
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/png_file.h"
#include "test_support.h"

using platform::HeadlessBackend;
using platform::Message;

namespace {

// Collects at most n message ids, stopping early when GetMessage returns false, so the quit
// message itself is not in the list. The limit matters with a running timer, which would otherwise
// keep supplying messages.
std::vector<uint32_t> NextMessages(HeadlessBackend& b, int n) {
    std::vector<uint32_t> ids;
    Message m;
    for (int i = 0; i < n && b.GetMessage(m); ++i) ids.push_back(m.message);
    return ids;
}

}  // namespace

TEST(HeadlessTimer, TicksAtItsPeriodFromTheChosenStart) {
    HeadlessBackend b(1000);
    EXPECT_EQ(b.TickCount(), 1000u);
    ASSERT_TRUE(b.StartTimer(15000, 10));
    Message m;
    // Nothing else is queued, so each GetMessage moves the clock straight to the next tick: 1000 +
    // 10 = 1010, then 1020 and 1030.
    for (uint32_t expected : {1010u, 1020u, 1030u}) {
        ASSERT_TRUE(b.GetMessage(m));
        EXPECT_EQ(m.message, platform::kMsgTimer);
        EXPECT_EQ(m.wParam, 15000u);
        EXPECT_EQ(b.TickCount(), expected);
    }
}

TEST(HeadlessTimer, LongPassIsFollowedByOneTimerMessageNotABacklog) {
    HeadlessBackend b(0);
    b.StartTimer(1, 10);
    Message m;
    ASSERT_TRUE(b.GetMessage(m));
    // The clock goes from 10 to 5010 while some 500 periods pass. They collapse into one overdue
    // message, and the next tick counts from its delivery, not from the missed times.
    b.Sleep(5000);  // a pass that blocks for five seconds
    ASSERT_TRUE(b.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgTimer);
    EXPECT_EQ(b.TickCount(), 5010u);  // delivered at once, overdue
    ASSERT_TRUE(b.GetMessage(m));
    EXPECT_EQ(b.TickCount(), 5020u);  // and then the normal rate again
    EXPECT_EQ(b.timerMessages, 3);
}

TEST(HeadlessTimer, WaitsBehindEveryOtherMessage) {
    HeadlessBackend b(0);
    b.StartTimer(1, 10);
    b.Sleep(100);
    b.Post({platform::kMsgKeyDown, platform::kKeyUp, 0});
    b.Post({platform::kMsgKeyUp, platform::kKeyUp, 0});
    b.PostAt(130, {platform::kMsgStylusDown, 0, 0});
    // The clock already stands at 100, so both keys come first and then the overdue tick, still at
    // 100. Ticks follow at 110 and 120. At 130 the stylus and the timer are due together, and the
    // stylus wins.
    EXPECT_EQ(NextMessages(b, 7),
              (std::vector<uint32_t>{platform::kMsgKeyDown, platform::kMsgKeyUp,
                                     platform::kMsgTimer, platform::kMsgTimer, platform::kMsgTimer,
                                     platform::kMsgStylusDown, platform::kMsgTimer}));
    EXPECT_EQ(b.TickCount(), 130u);
}

TEST(HeadlessClock, WrapsAtThirtyTwoBits) {
    HeadlessBackend b(0xFFFFFFF0u);
    b.Sleep(0x20);
    // 0xFFFFFFF0 + 0x20 is 0x100000010. TickCount keeps the low 32 bits, 0x10, while Now carries
    // on past the wrap, so differences of Now stay in order where tick counts do not.
    EXPECT_EQ(b.TickCount(), 0x10u);
    EXPECT_EQ(b.Now(), 0x100000010ull);
}

TEST(HeadlessQueue, ScheduleRunsInTimeThenPostingOrder) {
    HeadlessBackend b(0);
    std::vector<int> seen;
    // Posted first but due last: the two keys at 20 are delivered before it, in the order they
    // were posted. The call yields no message of its own, so GetMessage runs it at 50 and goes on
    // to the quit at 60. The key at 70 lies beyond the quit and is not delivered.
    b.CallAt(50, [&] { seen.push_back(b.TickCount()); });
    b.PostAt(20, {platform::kMsgKeyDown, 13, 0});
    b.PostAt(20, {platform::kMsgKeyUp, 13, 0});
    b.QuitAt(60);
    b.PostAt(70, {platform::kMsgKeyDown, 13, 0});
    EXPECT_EQ(NextMessages(b, 10),
              (std::vector<uint32_t>{platform::kMsgKeyDown, platform::kMsgKeyUp}));
    EXPECT_EQ(seen, std::vector<int>{50});
    EXPECT_EQ(b.TickCount(), 60u);
}

TEST(HeadlessQueue, WatchesFallDueDuringASleepOnlyBehindDeliveredInput) {
    HeadlessBackend b(0);
    std::vector<int> watched, called;
    b.WatchAt(30, [&] { watched.push_back(b.TickCount()); });
    b.CallAt(30, [&] { called.push_back(b.TickCount()); });
    b.PostAt(60, {platform::kMsgKeyDown, 13, 0});
    b.WatchAt(70, [&] { watched.push_back(b.TickCount()); });
    // A pass that blocks from 0 to 100: the first watch looks at 30 (the next sleep step); the
    // plain call waits for the pass to end, and the second watch for the key to be delivered.
    for (int i = 0; i < 10; ++i) b.Sleep(10);
    EXPECT_EQ(watched, std::vector<int>{30});
    EXPECT_TRUE(called.empty());
    EXPECT_EQ(NextMessages(b, 1), std::vector<uint32_t>{platform::kMsgKeyDown});
    EXPECT_EQ(called, std::vector<int>{100});
    // The key is now delivered, so the watch due at 70 is no longer held back. It runs at the next
    // sleep step, where the clock reads 101.
    b.Sleep(1);
    EXPECT_EQ(watched, (std::vector<int>{30, 101}));
}

TEST(HeadlessQueue, NothingLeftToArriveReadsAsQuit) {
    HeadlessBackend b(0);
    Message m;
    EXPECT_FALSE(b.GetMessage(m));
    EXPECT_EQ(m.message, platform::kMsgQuit);
}

// The view is the display turned by a quarter: display x is view y, and display y is 319 - view x.
// View (100, 50) thus gives display (50, 219). Points outside are clamped first, so (-5, 300)
// counts as (0, 239) and gives (239, 319).
TEST(HeadlessStylus, ViewPointMapsToDisplayAndIsClamped) {
    struct Case {
        int viewX, viewY, displayX, displayY;
    } cases[] = {
        {0, 0, 0, 319},     {319, 0, 0, 0},      {0, 239, 239, 319}, {319, 239, 239, 0},
        {100, 50, 50, 219}, {-5, 300, 239, 319}, {400, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const Message m =
            HeadlessBackend::StylusMessage(platform::kMsgStylusDown, c.viewX, c.viewY);
        // The low 16 bits of lParam hold x and the bits above them hold y, both in display
        // coordinates.
        EXPECT_EQ(m.lParam & 0xFFFF, static_cast<uint32_t>(c.displayX))
            << c.viewX << "," << c.viewY;
        EXPECT_EQ(m.lParam >> 16, static_cast<uint32_t>(c.displayY)) << c.viewX << "," << c.viewY;
    }
}

TEST(HeadlessPresent, TurnsOnlyTheGivenRectanglesIntoTheLandscapeFrame) {
    HeadlessBackend b(0);
    // A back buffer with padding after each row, so a wrong stride shows.
    constexpr int kStride = platform::kDisplayWidth + 8;
    std::vector<uint16_t> pixels(kStride * platform::kDisplayHeight);
    // Adding 1 keeps each source pixel above zero, the largest being 239 + 319 * 7 + 1 = 2473, so
    // a zero in the view can only mean that nothing was drawn there.
    for (int y = 0; y < platform::kDisplayHeight; ++y)
        for (int x = 0; x < platform::kDisplayWidth; ++x)
            pixels[y * kStride + x] = static_cast<uint16_t>(x + y * 7 + 1);
    const platform::Rect rects[] = {{0, 0, 2, 1}, {230, 310, 260, 400}};  // second one clipped
    // The stride is passed in bytes, hence twice the row length in 16-bit pixels.
    b.Present(pixels.data(), kStride * 2, rects, 2);
    EXPECT_EQ(b.ViewPixel(319, 0), 1);                  // display (0, 0) is the view's top right
    EXPECT_EQ(b.ViewPixel(319, 1), 2);                  // display (1, 0)
    EXPECT_EQ(b.ViewPixel(0, 239), 239 + 319 * 7 + 1);  // display (239, 319)
    EXPECT_EQ(b.ViewPixel(5, 235), 235 + 314 * 7 + 1);  // display (235, 314)
    EXPECT_EQ(b.ViewPixel(319, 2), 0);                  // outside every rectangle: untouched
    EXPECT_EQ(b.ViewPixel(100, 100), 0);
    EXPECT_EQ(b.presentCount, 1);
}

TEST(HeadlessPresent, SavedScreenshotKeepsEveryRgb565Value) {
    HeadlessBackend b(0);
    std::vector<uint16_t> pixels(platform::kDisplayWidth * platform::kDisplayHeight);
    // The multiplier is odd, so the low 16 bits run through all 65536 values before any repeats.
    // The 76800 pixels therefore cover the whole RGB565 range.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 2654435761u);
    const platform::Rect all{0, 0, platform::kDisplayWidth, platform::kDisplayHeight};
    b.Present(pixels.data(), platform::kDisplayWidth * 2, &all, 1);
    const auto path = TestTempRoot() / "shot.png";
    std::string error;
    ASSERT_TRUE(b.SaveViewPng(path, error)) << error;
    platform::RgbImage image;
    ASSERT_TRUE(platform::ReadPng(path, image, error)) << error;
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    for (int i = 0; i < 320 * 240; ++i) {
        const uint8_t* p = &image.rgb[i * 3];
        // The PNG holds 8 bits a channel, so each colour was widened on saving. Cutting it back
        // must give the exact value in the view.
        ASSERT_EQ(platform::TruncateToRgb565(p[0], p[1], p[2]), b.ViewFrame()[i]) << i;
    }
}

TEST(HeadlessShell, RecordsWhatTheProgramAsked) {
    HeadlessBackend b(0);
    b.messageBoxesToStderr = false;
    b.MessageBox("Not such View in View List", "", platform::MessageIcon::None);
    b.SetCursor(platform::Cursor::None);
    EXPECT_TRUE(b.CreateMainWindow());
    ASSERT_EQ(b.MessageBoxes().size(), 1u);
    EXPECT_EQ(b.MessageBoxes()[0].text, "Not such View in View List");
    EXPECT_EQ(b.cursor, platform::Cursor::None);
    EXPECT_FALSE(b.ActivateRunningInstance());
    b.otherInstanceRunning = true;
    EXPECT_TRUE(b.ActivateRunningInstance());
    b.failWindow = b.failTimer = true;
    EXPECT_FALSE(b.CreateMainWindow());
    EXPECT_FALSE(b.StartTimer(1, 10));
}

namespace {
// Fills the buffer with each byte's own index, so buffer[3] == 3 proves that the data came from
// here and not from the silence fill. The user pointer must point to the int that counts the
// calls.
void CountingCallback(void* user, uint8_t* out, size_t bytes) {
    auto* calls = static_cast<int*>(user);
    ++*calls;
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(i);
}
}  // namespace

TEST(HeadlessAudio, PullsThroughTheCallbackOnlyWhileOpen) {
    HeadlessBackend b(0);
    int calls = 0;
    uint8_t buffer[8];
    EXPECT_FALSE(b.PullAudio(buffer, sizeof buffer));
    EXPECT_EQ(buffer[3], 0x80);  // silence

    b.failAudio = true;
    EXPECT_FALSE(b.OpenAudio(22050, true, CountingCallback, &calls));
    b.failAudio = false;
    ASSERT_TRUE(b.OpenAudio(22050, true, CountingCallback, &calls));
    EXPECT_EQ(b.AudioRate(), 22050);
    EXPECT_TRUE(b.AudioStereo());
    b.LockAudio();  // the game thread may hold the lock and still be called back on
    b.LockAudio();
    b.UnlockAudio();
    b.UnlockAudio();
    EXPECT_TRUE(b.PullAudio(buffer, sizeof buffer));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(buffer[3], 3);
    b.CloseAudio();
    EXPECT_FALSE(b.PullAudio(buffer, sizeof buffer));
    EXPECT_EQ(calls, 1);
}

// The loop drops the false result, so only the grace period can end it. The timer keeps the clock
// moving in steps of 10: at 1100 exactly 1000 ms have passed, which is still allowed, and 1110 is
// the first step beyond. The exit happens in the death test's child process.
TEST(HeadlessQueueDeathTest, ProgramThatIgnoresTheQuitIsStopped) {
    EXPECT_EXIT(
        {
            HeadlessBackend b(0);
            b.StartTimer(1, 10);
            b.QuitAt(100);
            b.quitGraceMs = 1000;
            Message m;
            for (;;) b.GetMessage(m);  // a modal loop that never looks at the result
        },
        ::testing::ExitedWithCode(1), "still running 1010 ms after the quit");
}
