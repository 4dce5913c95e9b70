/*
 * Checks, loads, searches and writes resource packs, which are a header, a table of entries sorted
 * by type and id, and then the data. Every way of loading goes through ValidatePack, which also
 * yields the table that Find later searches without checking bounds again. BuildPack writes the
 * layout that ValidatePack accepts, so a change to one needs the same change in the other.
 * FindResource answers from the one installed pack with spans into its bytes, so a span from a
 * pack read from a file dies when that pack is replaced.
 */
#include "platform/resource_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

// Defined by the executable's embedded_pack.S; weak so that tests and tools link without it.
extern "C" {
// Where nothing defines these symbols their addresses are null, which FromEmbedded tests before it
// forms a span.
extern const uint8_t starbreak_embedded_pack[] __attribute__((weak));
extern const uint8_t starbreak_embedded_pack_end[] __attribute__((weak));
}

namespace platform {

namespace {

constexpr uint8_t kMagic[4] = {'S', 'B', 'P', 'K'};
constexpr uint8_t kTagPicture[4] = {'P', 'C', 'T', 0};
constexpr uint8_t kTagWave[4] = {'W', 'A', 'V', 'E'};

// No lock guards this pointer, so a pack must not be installed while another thread looks up a
// resource or still reads one.
std::unique_ptr<ResourcePack> g_installed;

// Little-endian and byte by byte, so neither the alignment of p nor the machine's byte order
// matters: 18 00 00 00 in hex reads as 24.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void Write32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Checksum(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a 32-bit length; feed it in pieces.
    while (!bytes.empty()) {
        const size_t n = std::min<size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(n));
        bytes = bytes.subspan(n);
    }
    return static_cast<uint32_t>(crc);
}

// The order of the table: the type's numeric value first, then the id. Renumbering ResourceType
// could make existing packs fail as out of order.
auto SortKey(const PackEntry& e) {
    return std::tuple(static_cast<uint32_t>(e.type), e.id);
}

std::string EntryName(const PackEntry& e) {
    return std::string(ResourceTypeName(e.type)) + " " + std::to_string(e.id);
}

}  // namespace

const char* ResourceTypeName(ResourceType type) {
    switch (type) {
        case ResourceType::Picture:
            return "PCT";
        case ResourceType::Wave:
            return "WAVE";
    }
    return "?";
}

// Each check leans on the ones before it: the header is read only once its size is known, and the
// table only once it is known to fit. entries may be null when only the verdict matters, and it is
// left alone on a fault.
bool ValidatePack(std::span<const uint8_t> bytes, std::vector<PackEntry>* entries,
                  std::string& error) {
    const uint64_t size = bytes.size();
    if (size < kPackHeaderSize) {
        error = "too short to be a resource pack (" + std::to_string(size) + " bytes)";
        return false;
    }
    const uint8_t* p = bytes.data();
    if (std::memcmp(p, kMagic, 4) != 0) {
        error = "not a resource pack (bad magic)";
        return false;
    }
    if (const uint32_t version = Read32(p + 4); version != kPackVersion) {
        error = "unsupported pack version " + std::to_string(version) + " (expected " +
                std::to_string(kPackVersion) + ")";
        return false;
    }
    const uint64_t count = Read32(p + 8);
    const uint64_t declaredSize = Read32(p + 12);
    if (declaredSize != size) {
        error = (size < declaredSize ? "truncated: " : "trailing bytes: ") + std::to_string(size) +
                " bytes, header says " + std::to_string(declaredSize);
        return false;
    }
    if (Read32(p + 20) != 0) {
        error = "reserved header field is not zero";
        return false;
    }
    // In 64 bits this cannot wrap, even for the largest 32-bit count; two entries give 24 + 2 * 16
    // = 56. The test below also keeps a false count from making reserve ask for a huge table.
    const uint64_t dataStart = kPackHeaderSize + count * kPackEntrySize;
    if (dataStart > size) {
        error = "table of " + std::to_string(count) + " entries runs past the end of the pack";
        return false;
    }
    // The sum covers the table and the data but not the header, whose own fields are each compared
    // above.
    if (const uint32_t crc = Checksum(bytes.subspan(kPackHeaderSize)); crc != Read32(p + 16)) {
        error = "checksum mismatch (damaged pack)";
        return false;
    }

    std::vector<PackEntry> table;
    table.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* e = p + kPackHeaderSize + i * kPackEntrySize;
        PackEntry entry{};
        if (std::memcmp(e, kTagPicture, 4) == 0) {
            entry.type = ResourceType::Picture;
        } else if (std::memcmp(e, kTagWave, 4) == 0) {
            entry.type = ResourceType::Wave;
        } else {
            error = "entry " + std::to_string(i) + " has an unknown type";
            return false;
        }
        entry.id = Read32(e + 4);
        entry.offset = Read32(e + 8);
        entry.size = Read32(e + 12);
        const std::string name = "entry " + std::to_string(i) + " (" + EntryName(entry) + ")";
        if (entry.size == 0) {
            error = name + " is empty";
            return false;
        }
        // The end is added up in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus
        // size 0x20 would come out as 0x10 and pass.
        if (entry.offset < dataStart || uint64_t{entry.offset} + entry.size > size) {
            error = name + " lies outside the data area";
            return false;
        }
        // Strictly rising keys are what the binary search in Find needs. Looking at the previous
        // entry alone is enough, since in a sorted table equal keys stand side by side.
        if (!table.empty()) {
            if (SortKey(table.back()) == SortKey(entry)) {
                error = name + " is a duplicate";
                return false;
            }
            if (SortKey(table.back()) > SortKey(entry)) {
                error = name + " is out of order";
                return false;
            }
        }
        table.push_back(entry);
    }

    // The data need not lie in table order, so overlaps are sought in offset order, where
    // comparing neighbours finds them. The pointers hold because table no longer grows. Touching
    // is allowed: 10 bytes at 56 may be followed by an entry at 66.
    std::vector<const PackEntry*> byOffset;
    byOffset.reserve(table.size());
    for (const PackEntry& e : table) byOffset.push_back(&e);
    std::sort(byOffset.begin(), byOffset.end(),
              [](const PackEntry* a, const PackEntry* b) { return a->offset < b->offset; });
    for (size_t i = 1; i < byOffset.size(); ++i) {
        const PackEntry& a = *byOffset[i - 1];
        const PackEntry& b = *byOffset[i];
        if (uint64_t{a.offset} + a.size > b.offset) {
            error = EntryName(a) + " overlaps " + EntryName(b);
            return false;
        }
    }
    if (entries) *entries = std::move(table);
    return true;
}

std::unique_ptr<ResourcePack> ResourcePack::FromMemory(std::span<const uint8_t> bytes,
                                                       std::string& error) {
    std::unique_ptr<ResourcePack> pack(new ResourcePack);
    if (!ValidatePack(bytes, &pack->m_entries, error)) return nullptr;
    pack->m_bytes = bytes;
    return pack;
}

std::unique_ptr<ResourcePack> ResourcePack::FromFile(const std::filesystem::path& path,
                                                     std::string& error) {
    // Non-blocking, or opening a FIFO would wait forever for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // The open descriptor is examined, not the path, so the file checked is the file read. A FIFO
    // or device that opened without blocking is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    // Checked before the buffer is allocated, so the file's size cannot demand more memory than
    // the limit.
    if (size == 0 || size > kMaxPackFileSize) {
        ::close(fd);
        error = size == 0 ? "empty file" : "larger than 256 MiB";
        return nullptr;
    }
    // Read, not mapped: a mapping would change, or fault, when someone rewrites or truncates the
    // file while the game runs. A file that changes during the read shows as a size or checksum
    // fault.
    std::vector<uint8_t> bytes(size);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        // The file became shorter since fstat. The buffer is cut to what arrived, and ValidatePack
        // then reports the size mismatch.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    std::unique_ptr<ResourcePack> pack(new ResourcePack);
    if (!ValidatePack(bytes, &pack->m_entries, error)) return nullptr;
    // The span is taken after the move, from the vector that stays with the pack. The pack cannot
    // be copied, so the span keeps pointing at its own bytes.
    pack->m_owned = std::move(bytes);
    pack->m_bytes = pack->m_owned;
    return pack;
}

std::unique_ptr<ResourcePack> ResourcePack::FromEmbedded(std::string& error) {
    if (!starbreak_embedded_pack || !starbreak_embedded_pack_end) {
        error = "no embedded pack";
        return nullptr;
    }
    return FromMemory({starbreak_embedded_pack, starbreak_embedded_pack_end}, error);
}

ResourcePack::~ResourcePack() = default;

std::span<const uint8_t> ResourcePack::Find(ResourceType type, uint32_t id) const {
    const PackEntry key{type, id, 0, 0};
    auto it = std::lower_bound(
        m_entries.begin(), m_entries.end(), key,
        [](const PackEntry& a, const PackEntry& b) { return SortKey(a) < SortKey(b); });
    // lower_bound stops at the first key not below the one sought, which may be another resource:
    // with ids 1 and 3, a search for 2 lands on 3.
    if (it == m_entries.end() || SortKey(*it) != SortKey(key)) return {};
    return m_bytes.subspan(it->offset, it->size);
}

// Sorts its own copy of the items, so callers may pass them in any order. Every refusal comes
// before out is touched.
bool BuildPack(std::vector<PackItem> items, std::vector<uint8_t>& out, std::string& error) {
    std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) {
        return std::tuple(static_cast<uint32_t>(a.type), a.id) <
               std::tuple(static_cast<uint32_t>(b.type), b.id);
    });
    uint64_t total = kPackHeaderSize + items.size() * kPackEntrySize;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string name =
            std::string(ResourceTypeName(items[i].type)) + " " + std::to_string(items[i].id);
        if (items[i].bytes.empty()) {
            error = name + " is empty";
            return false;
        }
        if (i > 0 && items[i - 1].type == items[i].type && items[i - 1].id == items[i].id) {
            error = name + " appears twice";
            return false;
        }
        // Works out the final size in advance, with each start rounded up to a multiple of 4.
        // Items of 5 and 3 bytes: 56 + 5 = 61, rounded to 64, plus 3 = 67.
        total = (total + 3) / 4 * 4 + items[i].bytes.size();
    }
    // Offsets and sizes are stored in 32 bits; past this limit the casts below would silently cut
    // them.
    if (total > UINT32_MAX) {
        error = "pack would exceed 4 GiB";
        return false;
    }
    // Zero-filled, which also leaves the reserved header field at the zero ValidatePack insists
    // on.
    out.assign(kPackHeaderSize + items.size() * kPackEntrySize, 0);
    std::memcpy(out.data(), kMagic, 4);
    Write32(&out[4], kPackVersion);
    Write32(&out[8], static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        out.resize((out.size() + 3) / 4 * 4, 0);  // 4-byte alignment of every resource
        // Taken anew for each item, after the resize and before the insert, because either may
        // move the vector's storage.
        uint8_t* e = &out[kPackHeaderSize + i * kPackEntrySize];
        std::memcpy(e, items[i].type == ResourceType::Picture ? kTagPicture : kTagWave, 4);
        Write32(e + 4, items[i].id);
        Write32(e + 8, static_cast<uint32_t>(out.size()));
        Write32(e + 12, static_cast<uint32_t>(items[i].bytes.size()));
        out.insert(out.end(), items[i].bytes.begin(), items[i].bytes.end());
    }
    // Size and checksum come last: the sum covers the table, which is complete only after the
    // loop.
    Write32(&out[12], static_cast<uint32_t>(out.size()));
    Write32(&out[16], Checksum(std::span(out).subspan(kPackHeaderSize)));
    return true;
}

void InstallResourcePack(std::unique_ptr<ResourcePack> pack) {
    g_installed = std::move(pack);
}

const ResourcePack* InstalledResourcePack() {
    return g_installed.get();
}

// An empty span means either no installed pack or no such resource; a valid pack holds no empty
// ones.
std::span<const uint8_t> FindResource(ResourceType type, uint32_t id) {
    return g_installed ? g_installed->Find(type, id) : std::span<const uint8_t>{};
}

}  // namespace platform
