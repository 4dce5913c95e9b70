#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "test_support.h"

using platform::SingleInstance;

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward) {
    const auto dir = TestTempRoot() / "instance";
    std::filesystem::create_directories(dir);
    std::string error;
    {
        SingleInstance first;
        ASSERT_EQ(first.Acquire(dir, error), SingleInstance::Result::First) << error;
        EXPECT_FALSE(first.TakeRaiseRequest());
        {
            SingleInstance second;
            EXPECT_EQ(second.Acquire(dir, error), SingleInstance::Result::Activated);
        }
        EXPECT_TRUE(first.TakeRaiseRequest());
        EXPECT_FALSE(first.TakeRaiseRequest());  // one request, answered once
    }
    // The lock goes with the process that held it; a socket left behind does not block.
    SingleInstance again;
    EXPECT_EQ(again.Acquire(dir, error), SingleInstance::Result::First) << error;
}

namespace {

// Acquire on a thread of its own, so a copy that blocks fails the test instead of hanging it.
struct Attempt {
    SingleInstance::Result result;
    std::string error;
    double seconds;
};
std::optional<Attempt> AcquireWithin(const std::filesystem::path& dir, std::chrono::seconds limit) {
    auto done = std::make_shared<std::promise<Attempt>>();
    auto future = done->get_future();
    std::thread([dir, done] {
        const auto start = std::chrono::steady_clock::now();
        auto copy = std::make_unique<SingleInstance>();
        Attempt a{};
        a.result = copy->Acquire(dir, a.error);
        a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        done->set_value(a);
    }).detach();
    if (future.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return future.get();
}

}  // namespace

// A first copy that never takes its requests (stopped with kill -STOP): later copies queue what
// fits, then give up within a quarter second each, saying so, instead of waiting in connect().
TEST(SingleInstance, StalledFirstCopyDoesNotHangLaterCopies) {
    const auto dir = TestTempRoot() / "stalled";
    std::filesystem::create_directories(dir);
    std::string error;
    SingleInstance first;
    ASSERT_EQ(first.Acquire(dir, error), SingleInstance::Result::First) << error;
    int unanswered = 0;
    for (int copy = 0; copy < 12; ++copy) {
        const auto attempt = AcquireWithin(dir, std::chrono::seconds(5));
        ASSERT_TRUE(attempt) << "copy " << copy << " hangs";
        EXPECT_LT(attempt->seconds, 1.0) << copy;
        if (attempt->result == SingleInstance::Result::Unanswered) {
            ++unanswered;
            EXPECT_EQ(attempt->error, "the running copy does not answer");
        } else {
            EXPECT_EQ(attempt->result, SingleInstance::Result::Activated) << copy;
        }
    }
    EXPECT_GT(unanswered, 0);
    EXPECT_TRUE(first.TakeRaiseRequest());  // the queued requests still arrive
}

// Where DIR/starbreak-FWK.sock is too long for a socket address, a second copy still reaches the
// first (the player gets the raised window, not nothing).
TEST(SingleInstance, LongRuntimePathStillRaisesTheFirstCopy) {
    const auto dir = TestTempRoot() / std::string(120, 'd');
    std::filesystem::create_directories(dir);
    std::string error;
    SingleInstance first;
    ASSERT_EQ(first.Acquire(dir, error), SingleInstance::Result::First);
    EXPECT_EQ(error, "");
    {
        SingleInstance second;
        EXPECT_EQ(second.Acquire(dir, error), SingleInstance::Result::Activated) << error;
    }
    EXPECT_TRUE(first.TakeRaiseRequest());
}

TEST(SingleInstance, RuntimeDirectoryMustBePrivate) {
    std::filesystem::path dir;
    std::string error;
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(SingleInstance::RuntimeDirectory(dir, error)) << error;
    EXPECT_EQ(dir, runtime);

    // Open to others: not used; the per-user fallback under /tmp is, made private.
    ::chmod(runtime.c_str(), 0755);
    ASSERT_TRUE(SingleInstance::RuntimeDirectory(dir, error)) << error;
    ::chmod(runtime.c_str(), 0700);
    EXPECT_EQ(dir, "/tmp/starbreak-" + std::to_string(::getuid()));
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}
