/*
 * Reads what a replay leaves behind and edits demo text so that its checksums match again. Demos
 * are handled line by line: Restamped replaces header lines and passes the result to
 * Rechecksummed, which recomputes each block.
 */
#include "demo_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/demo_format.h"
#include "platform/png_file.h"

// Binary mode keeps the bytes as stored, which ThisPack needs for its checksum and size. A file
// that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<uint8_t> ViewPixels(const std::filesystem::path& png) {
    platform::RgbImage image;
    std::string error;
    if (!platform::ReadPng(png, image, error)) return {};
    return image.rgb;
}

PackStamp ThisPack() {
    const std::string bytes = ReadText(STARBREAK_TEST_PACK);
    return {platform::DemoCrc(bytes), bytes.size()};
}

std::string Rechecksummed(const std::string& demo) {
    std::string out;
    size_t blockStart = 0;
    std::istringstream lines(demo);
    for (std::string line; std::getline(lines, line);) {
        // The checksum covers the lines since the previous "~" line, newlines included, but not
        // the "~" line itself.
        if (line.starts_with("~")) {
            char crc[9];
            std::snprintf(crc, sizeof crc, "%08x",
                          platform::DemoCrc(std::string_view(out).substr(blockStart)));
            // Keeps the text through the first space, so "~0 " is followed by eight new hex
            // digits.
            line = line.substr(0, line.find(' ') + 1) + crc;
            out += line + "\n";
            blockStart = out.size();
        } else {
            out += line + "\n";
        }
    }
    return out;
}

std::string Restamped(const std::string& demo, std::optional<std::string> program,
                      std::optional<PackStamp> pack) {
    std::istringstream lines(demo);
    std::string out;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Lines count from 1; an absent argument leaves its line as it was.
        if (number == 2 && program) line = "program " + *program;
        if (number == 3 && pack) {
            char text[64];
            std::snprintf(text, sizeof text, "pack %08x %llu", pack->crc,
                          static_cast<unsigned long long>(pack->size));
            line = text;
        }
        out += line + "\n";
    }
    return Rechecksummed(out);
}
