// Demo files as tests make and mend them: the header re-stamped, checksums made good after an
// edit, and the pictures and text a replay leaves behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

std::string ReadText(const std::filesystem::path& path);
int Lines(const std::string& text);
// A PNG's pixels, 3 bytes each; empty when it cannot be read.
std::vector<uint8_t> ViewPixels(const std::filesystem::path& png);

struct PackStamp {
    uint32_t crc = 0;
    uint64_t size = 0;
};
// The pack this build embeds.
PackStamp ThisPack();

// Every block's checksum line made good again, after an edit of the lines before it.
std::string Rechecksummed(const std::string& demo);
// The header's program and pack lines replaced, its checksum made good.
std::string Restamped(const std::string& demo, std::optional<std::string> program,
                      std::optional<PackStamp> pack);
