// Files the program writes for the player: a failed write must not pass for a saved file.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/png_file.h"
#include "platform/wav_file.h"
#include "test_support.h"

namespace {

TEST(FileWriteErrors, FullDiskAndMissingFolderAreReported) {
    // This device opens normally but fails every write as if the disk were full; systems without
    // it skip the test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    platform::RgbImage image{64, 64, std::vector<uint8_t>(64 * 64 * 3, 0x5A)};
    // Large enough that the data is unlikely to sit in a buffer until the file is closed.
    const std::vector<uint8_t> samples(100000, 0x80);
    const std::function<bool(const std::filesystem::path&, std::string&)> writers[] = {
        [&](const auto& path, std::string& error) {
            return platform::WritePng(path, image, error);
        },
        [&](const auto& path, std::string& error) {
            return platform::WriteWavFile(path, 22050, 2, samples, error);
        },
    };
    // The first target opens and fails on writing, the second can't be opened because its folder
    // doesn't exist.
    const std::filesystem::path targets[] = {"/dev/full", TestTempRoot() / "no-such-dir" / "x"};
    for (size_t w = 0; w < std::size(writers); ++w)
        for (const auto& target : targets) {
            std::string error;
            EXPECT_FALSE(writers[w](target, error)) << "writer " << w << " to " << target;
            // The message has to name the file, so the player can tell which one was not saved.
            EXPECT_NE(error.find(target.string()), std::string::npos) << w << ": " << error;
        }
}

}  // namespace
