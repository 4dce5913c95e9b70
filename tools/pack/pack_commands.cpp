// build, list and check.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "command.h"
#include "graphics/picture_codec.h"
#include "platform/output_file.h"
#include "platform/pack_check.h"
#include "platform/png_file.h"
#include "platform/printable.h"
#include "platform/resource_pack.h"
#include "sound/wave_loader.h"

namespace fs = std::filesystem;
using platform::Escaped;
using platform::PackEntry;
using platform::PackItem;
using platform::ResourceType;

namespace {

// "pct_146.png" -> 146 for prefix "pct_" and extension ".png".
std::optional<uint32_t> IdFromName(const std::string& name, std::string_view prefix,
                                   std::string_view extension) {
    // The length test comes out true for "pct_.png" (8 <= 4 + 4), so at least one character is
    // left between prefix and extension and first stays below last.
    if (name.size() <= prefix.size() + extension.size() || !name.starts_with(prefix) ||
        !name.ends_with(extension))
        return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - extension.size();
    uint32_t id = 0;
    // For an unsigned type from_chars takes digits only, with no sign or space. A number too big
    // for 32 bits comes back in ec, and "12a" stops short of last. Leading zeros pass, so
    // "pct_007.png" and "pct_7.png" both give 7.
    auto [end, ec] = std::from_chars(first, last, id);
    if (ec != std::errc() || end != last) return std::nullopt;
    return id;
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Returns the exit status as well, so that a command can print and leave in one statement. 1 means
// the work failed; main uses 2 for wrong usage.
int Fail(const std::string& line) {
    std::fprintf(stderr, "starbreak-pack: %s\n", line.c_str());
    return 1;
}

// Stored display-memory orientation in, RGB565 little-endian pixels out (channels truncated).
std::vector<uint8_t> ToRgb565(const platform::RgbImage& image) {
    std::vector<uint8_t> raw(static_cast<size_t>(image.width) * image.height * 2);
    for (size_t i = 0; i < raw.size() / 2; ++i) {
        const uint8_t* p = &image.rgb[i * 3];
        const uint16_t v = platform::TruncateToRgb565(p[0], p[1], p[2]);
        // Low byte first: 0xF800 is stored as 00 F8.
        raw[i * 2] = static_cast<uint8_t>(v);
        raw[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
    return raw;
}

// The size test must come first, as both comparisons read fixed offsets up to byte 11. Bytes 4 to
// 7, the RIFF length, are not compared.
bool LooksLikeWave(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Collects the items in memory first and touches the target only at the final rename, so every
// earlier failure leaves an existing pack as it was. Directory order is unspecified, so items
// reach BuildPack in no particular order.
int Build(int, char** argv) {
    const fs::path dir = argv[0];
    const fs::path out = argv[1];
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return Fail(Escaped(dir.string()) + ": " + ec.message());
    std::vector<PackItem> items;
    int pictures = 0, waves = 0;
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (auto id = IdFromName(name, "pct_", ".png")) {
            platform::RgbImage image;
            std::string error;
            if (!platform::ReadPng(entry.path(), image, error)) return Fail(error);
            items.push_back({ResourceType::Picture, *id, EncodePicture(ToRgb565(image))});
            ++pictures;
        } else if (auto id = IdFromName(name, "wave_", ".wav")) {
            std::vector<uint8_t> bytes;
            if (!ReadFile(entry.path(), bytes))
                return Fail(Escaped(entry.path().string()) + ": cannot read");
            if (!LooksLikeWave(bytes))
                return Fail(Escaped(entry.path().string()) + ": not a RIFF wave");
            items.push_back({ResourceType::Wave, *id, std::move(bytes)});
            ++waves;
        } else if (name.starts_with("pct_") || name.starts_with("wave_")) {
            // Reached when the prefix fits but the id or extension does not, as in "pct_12.jpg".
            // Stopping here keeps a misnamed resource from being silently left out; files with
            // neither prefix are skipped.
            return Fail(Escaped(entry.path().string()) +
                        ": expected pct_<id>.png or wave_<id>.wav");
        }
    }
    std::vector<uint8_t> pack;
    std::string error;
    if (!platform::BuildPack(std::move(items), pack, error)) return Fail(error);
    // The renaming below would replace a FIFO or a device with the pack.
    if (fs::exists(out, ec) && !fs::is_regular_file(out, ec))
        return Fail(Escaped(out.string()) + ": not a regular file");
    // Written beside the target and renamed, so a failed build never leaves half a pack.
    const fs::path temp = out.string() + ".tmp";
    // Clears what an interrupted run may have left. The result is not looked at, because a missing
    // file is the usual case and the rename sets ec afresh.
    fs::remove(temp, ec);
    if (!platform::WriteOutputFile(temp, pack, error, true)) {
        fs::remove(temp, ec);
        return Fail(error);
    }
    // The temporary name differs only by its suffix, so both paths lie in the same directory and
    // the rename does not have to cross file systems.
    fs::rename(temp, out, ec);
    if (ec) return Fail(Escaped(out.string()) + ": " + ec.message());
    std::printf("%s: %d pictures, %d waves, %zu bytes\n", Escaped(out.string()).c_str(), pictures,
                waves, pack.size());
    return 0;
}

// Prints the reason itself when loading fails, so callers only test for null and return 1.
std::unique_ptr<platform::ResourcePack> Open(const char* path) {
    std::string error;
    auto pack = platform::ResourcePack::FromFile(path, error);
    if (!pack) Fail(Escaped(path) + ": " + error);
    return pack;
}

int List(int, char** argv) {
    auto pack = Open(argv[0]);
    if (!pack) return 1;
    std::printf("%-4s %6s %10s %10s\n", "type", "id", "offset", "size");
    for (const PackEntry& e : pack->Entries())
        std::printf("%-4s %6u %10u %10u\n", platform::ResourceTypeName(e.type), e.id, e.offset,
                    e.size);
    return 0;
}

// Beyond the layout the loader checks: that each resource looks like what its type says.
std::string CheckContent(const PackEntry& e, std::span<const uint8_t> bytes) {
    if (e.type == ResourceType::Picture) {
        // The four length bytes are read next, so shorter resources have to be turned away first.
        if (bytes.size() < 4) return "shorter than its length field";
        // The length is little-endian. The top byte is widened before the shift because as an int
        // it could reach the sign bit, and 64 bits keep length + 4 from wrapping even for
        // 0xFFFFFFFF.
        const uint64_t length =
            bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint64_t>(bytes[3]) << 24;
        // One spare byte after the stream is accepted: for length 10, sizes 14 and 15 pass while
        // 13 and 16 fail. The first half also keeps the unsigned subtraction in the second from
        // wrapping.
        if (length + 4 > bytes.size() || bytes.size() - 4 - length > 1)
            return "stream length " + std::to_string(length) + " does not fit its " +
                   std::to_string(bytes.size()) + " bytes";
        return {};
    }
    if (!LooksLikeWave(bytes)) return "not a RIFF wave";
    return {};
}

// Adapts LoadWave to the callback that FindPackFaults takes. The rate is written only on success.
bool WaveRate(std::span<const uint8_t> wave, uint32_t& rate) {
    SampleRequest request;
    if (!LoadWave(request, wave)) return false;
    rate = request.m_rate;
    return true;
}

// Reports every fault instead of stopping at the first, and goes on to the second pass even when
// the first found some. The "ok" line and status 0 need both passes to find nothing.
int Check(int, char** argv) {
    auto pack = Open(argv[0]);
    if (!pack) return 1;
    int faults = 0;
    for (const PackEntry& e : pack->Entries()) {
        const std::string fault = CheckContent(e, pack->Find(e.type, e.id));
        if (fault.empty()) continue;
        std::fprintf(stderr, "starbreak-pack: %s: %s %u: %s\n", Escaped(argv[0]).c_str(),
                     platform::ResourceTypeName(e.type), e.id, fault.c_str());
        ++faults;
    }
    // Then what the game needs of it: every resource of the asset table, usable.
    for (const std::string& fault :
         platform::FindPackFaults(*pack, {&DecodePictureStream, &WaveRate})) {
        std::fprintf(stderr, "starbreak-pack: %s: %s\n", Escaped(argv[0]).c_str(), fault.c_str());
        ++faults;
    }
    if (faults) return 1;
    std::printf("%s: ok, %zu resources\n", Escaped(argv[0]).c_str(), pack->Entries().size());
    return 0;
}

// Nothing refers to these objects by name; constructing them is what adds the commands. Their
// counts make main reject a wrong number of arguments, which is why the functions index argv
// without checking.
const PackCommand::Register kBuild({"build", "DIR OUT", 2, Build});
const PackCommand::Register kList({"list", "PACK", 1, List});
const PackCommand::Register kCheck({"check", "PACK", 1, Check});

}  // namespace
