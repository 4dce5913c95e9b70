#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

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
