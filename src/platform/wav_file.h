// Writing mixed audio to a RIFF WAVE file, so a person can listen to what a run played.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

// 8-bit unsigned PCM, interleaved when channels is 2. False with error on a failed write.
bool WriteWavFile(const std::filesystem::path& path, int rate, int channels,
                  std::span<const uint8_t> samples, std::string& error);

}  // namespace platform
