// The resource pack: every picture ("PCT") and wave ("WAVE") of the program by numeric id, in one
// file (layout in docs/pack-format.md). A pack is validated in full before anything reads from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

constexpr uint32_t kPackVersion = 1;
constexpr size_t kPackHeaderSize = 24;
constexpr size_t kPackEntrySize = 16;
// Larger files are refused before they are read; the game's own pack is about 2 MB.
constexpr uint64_t kMaxPackFileSize = uint64_t{256} << 20;

struct PackEntry {
    ResourceType type;
    uint32_t id;
    uint32_t offset;  // from the start of the pack
    uint32_t size;
};

const char* ResourceTypeName(ResourceType type);  // "PCT", "WAVE"

// Checks every field. On a fault answers false with error naming the first one found.
bool ValidatePack(std::span<const uint8_t> bytes, std::vector<PackEntry>* entries,
                  std::string& error);

class ResourcePack {
  public:
    // The bytes are not copied and must outlive the pack.
    static std::unique_ptr<ResourcePack> FromMemory(std::span<const uint8_t> bytes,
                                                    std::string& error);
    // Reads the whole file into memory (at most kMaxPackFileSize bytes).
    static std::unique_ptr<ResourcePack> FromFile(const std::filesystem::path& path,
                                                  std::string& error);
    // The pack linked into the executable; refused as "no embedded pack" where there is none.
    static std::unique_ptr<ResourcePack> FromEmbedded(std::string& error);

    ~ResourcePack();
    ResourcePack(const ResourcePack&) = delete;
    ResourcePack& operator=(const ResourcePack&) = delete;

    // Empty when the pack holds no such resource.
    std::span<const uint8_t> Find(ResourceType type, uint32_t id) const;
    const std::vector<PackEntry>& Entries() const { return m_entries; }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

  private:
    ResourcePack() = default;

    std::span<const uint8_t> m_bytes;
    std::vector<PackEntry> m_entries;
    std::vector<uint8_t> m_owned;  // a pack read from a file
};

// One resource for the builder.
struct PackItem {
    ResourceType type;
    uint32_t id;
    std::vector<uint8_t> bytes;
};

// Lays out a valid pack; refuses duplicate (type, id) pairs and empty resources.
bool BuildPack(std::vector<PackItem> items, std::vector<uint8_t>& out, std::string& error);

// The pack FindResource reads from. Installing replaces (and frees) the previous one; nullptr
// uninstalls.
void InstallResourcePack(std::unique_ptr<ResourcePack> pack);
const ResourcePack* InstalledResourcePack();

}  // namespace platform
