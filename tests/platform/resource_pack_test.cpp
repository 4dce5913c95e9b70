/*
 * Exercises the resource pack format from building to lookup: packs are made from a list of items,
 * then validated, loaded and searched by type and id. SamplePack supplies good bytes; the damage
 * cases alter a copy, reseal it when the edit lies in the entry table, and expect both
 * ValidatePack and FromMemory to refuse it, with a message that names the damage. Later tests
 * cover the file loader, including a file that changes after loading, and the pack installed for
 * the whole process. That installed pack is shared state, so the test that sets it also takes it
 * out.
 */
#include "platform/resource_pack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "test_support.h"

using platform::PackItem;
using platform::ResourcePack;
using platform::ResourceType;

namespace {

// The range constructor converts each int to a byte, so a list can mix characters and numbers; a
// value above 255 would lose its upper bits without complaint.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    return std::vector<uint8_t>(values.begin(), values.end());
}

// Two pictures and a wave whose id equals a picture's: types keep separate id spaces.
std::vector<uint8_t> SamplePack() {
    std::vector<uint8_t> pack;
    std::string error;
    // The items go in unsorted, wave first, and the builder has to put them in table order, which
    // kEntry0 to kEntry2 rely on. EXPECT is used because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(platform::BuildPack({{ResourceType::Wave, 146, Bytes({'R', 'I', 'F', 'F'})},
                                     {ResourceType::Picture, 694, Bytes({9, 8, 7})},
                                     {ResourceType::Picture, 146, Bytes({1, 2, 3, 4, 5})}},
                                    pack, error))
        << error;
    return pack;
}

// Copying avoids an unaligned read and takes the bytes in the machine's own order, as Put32 does.
// The four bytes from at must lie inside b; nothing here tests that.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// After editing the table, recompute the size and checksum so that the fault under test is the
// one the loader must find.
void Reseal(std::vector<uint8_t>& b) {
    // The checksum covers what follows the 24-byte header, so the size stored at 12 does not
    // influence it. b needs at least 24 bytes, or b.size() - 24 wraps to a huge length.
    Put32(b, 12, static_cast<uint32_t>(b.size()));
    Put32(b, 16, static_cast<uint32_t>(crc32(0, b.data() + 24, static_cast<uInt>(b.size() - 24))));
}

// The header takes 24 bytes and an entry 16, so entry n starts at 24 + 16n and the three entries
// end at byte 72. Within an entry the damage cases use the type at +0, the id at +4, the offset at
// +8 and the size at +12.
constexpr size_t kEntry0 = 24, kEntry1 = 40, kEntry2 = 56;  // sorted: PCT 146, PCT 694, WAVE 146

std::string Refusal(const std::vector<uint8_t>& bytes) {
    std::string error;
    EXPECT_FALSE(platform::ValidatePack(bytes, nullptr, error));
    return error;
}

}  // namespace

TEST(ResourcePack, FindsEachResourceByTypeAndId) {
    const auto bytes = SamplePack();
    std::string error;
    auto pack = ResourcePack::FromMemory(bytes, error);
    ASSERT_TRUE(pack) << error;
    ASSERT_EQ(pack->Entries().size(), 3u);
    auto pct146 = pack->Find(ResourceType::Picture, 146);
    EXPECT_EQ(std::vector<uint8_t>(pct146.begin(), pct146.end()), Bytes({1, 2, 3, 4, 5}));
    auto wave146 = pack->Find(ResourceType::Wave, 146);
    EXPECT_EQ(std::vector<uint8_t>(wave146.begin(), wave146.end()), Bytes({'R', 'I', 'F', 'F'}));
    EXPECT_EQ(pack->Find(ResourceType::Picture, 694).size(), 3u);
    // No item has id 147, and 694 exists as a picture but not as a wave; either miss gives an
    // empty result, not a neighbour's data.
    EXPECT_TRUE(pack->Find(ResourceType::Picture, 147).empty());
    EXPECT_TRUE(pack->Find(ResourceType::Wave, 694).empty());
    // Data lengths of 5, 3 and 4 cannot all start on a multiple of four without padding between
    // them, so this holds the builder to its alignment.
    for (const auto& e : pack->Entries()) EXPECT_EQ(e.offset % 4, 0u);
}

TEST(ResourcePack, EmptyPackIsValid) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(platform::BuildPack({}, bytes, error));
    // Without items the pack is the bare header, so a count of 0 with no table behind it has to
    // pass validation.
    EXPECT_EQ(bytes.size(), platform::kPackHeaderSize);
    auto pack = ResourcePack::FromMemory(bytes, error);
    ASSERT_TRUE(pack) << error;
    EXPECT_TRUE(pack->Find(ResourceType::Picture, 146).empty());
}

TEST(ResourcePack, RefusesEveryDamagedField) {
    // Edits to the header's other fields need no reseal because the checksum starts at byte 24.
    // The length cases and the flipped data byte must go without it, as resealing would hide the
    // damage. Table edits need it, or a stale checksum could be reported in place of the fault
    // meant.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool reseal;
        // A part of the expected message. The count 0xFFFFFFFF must still give "runs past the
        // end": in 32 bits, 24 + 16 * count comes to 8, which would look like a table that fits.
        const char* message;
    } cases[] = {
        {"too short", [](auto& b) { b.resize(23); }, false, "too short"},
        {"truncated", [](auto& b) { b.pop_back(); }, false, "truncated"},
        {"trailing byte", [](auto& b) { b.push_back(0); }, false, "trailing bytes"},
        {"magic", [](auto& b) { b[0] = 'X'; }, false, "bad magic"},
        {"version", [](auto& b) { Put32(b, 4, 2); }, false, "version 2"},
        {"reserved", [](auto& b) { Put32(b, 20, 1); }, false, "reserved"},
        {"count past end", [](auto& b) { Put32(b, 8, 1000); }, false, "runs past the end"},
        {"huge count", [](auto& b) { Put32(b, 8, 0xFFFFFFFF); }, false, "runs past the end"},
        {"data byte", [](auto& b) { b.back() ^= 1; }, false, "checksum"},
        {"unknown type", [](auto& b) { b[kEntry1] = 'X'; }, true, "unknown type"},
        {"empty", [](auto& b) { Put32(b, kEntry1 + 12, 0); }, true, "is empty"},
        {"offset in table", [](auto& b) { Put32(b, kEntry1 + 8, 30); }, true, "outside"},
        {"size past end", [](auto& b) { Put32(b, kEntry2 + 12, 1000); }, true, "outside"},
        {"offset+size wraps",
         [](auto& b) {
             // 0xFFFFFFF0 + 0x20 is 0x100000010, which 32-bit arithmetic cuts to 0x10, a value
             // inside the pack. A range test that adds the two in 32 bits would let this entry
             // through.
             Put32(b, kEntry2 + 8, 0xFFFFFFF0);
             Put32(b, kEntry2 + 12, 0x20);
         },
         true, "outside"},
        {"duplicate", [](auto& b) { Put32(b, kEntry1 + 4, 146); }, true, "duplicate"},
        {"order", [](auto& b) { Put32(b, kEntry0 + 4, 700); }, true, "out of order"},
        {"overlap", [](auto& b) { Put32(b, kEntry1 + 8, Get32(b, kEntry0 + 8) + 2); }, true,
         "overlaps"},
    };
    // Three table cases depend on the sample's values: the duplicate turns id 694 into 146, the id
    // of the picture before it; the order case raises 146 to 700, above the 694 that follows; the
    // overlap starts the second picture two bytes into the first, which is five bytes long.
    for (const Case& c : cases) {
        auto bytes = SamplePack();
        c.damage(bytes);
        if (c.reseal) Reseal(bytes);
        const std::string error = Refusal(bytes);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        std::string ignored;
        // The loader must refuse what the validator refuses, so a check dropped from the loading
        // path alone shows up here.
        EXPECT_FALSE(ResourcePack::FromMemory(bytes, ignored)) << c.what;
    }
}

TEST(ResourcePack, RefusesEveryPrefixAndRandomBytes) {
    const auto bytes = SamplePack();
    // n stops below the full size, so a slice lacks at least the last byte; n = 0 is the empty
    // input.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(Refusal({bytes.begin(), bytes.begin() + n}).empty()) << n;
    // The fixed seed repeats the same noise on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        auto noise = bytes;
        for (auto& b : noise) b = static_cast<uint8_t>(rng());
        if (i % 2) std::memcpy(noise.data(), "SBPK\1\0\0\0", 8);  // get past the first checks
        EXPECT_FALSE(Refusal(noise).empty());
    }
}

TEST(ResourcePack, BuilderRefusesDuplicatesAndEmptyResources) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(platform::BuildPack(
        {{ResourceType::Picture, 5, Bytes({1})}, {ResourceType::Picture, 5, Bytes({2})}}, out,
        error));
    EXPECT_NE(error.find("PCT 5 appears twice"), std::string::npos) << error;
    // Refusing empty items keeps an empty Find result unambiguous: it means the resource is
    // missing.
    EXPECT_FALSE(platform::BuildPack({{ResourceType::Wave, 9, {}}}, out, error));
    EXPECT_NE(error.find("WAVE 9 is empty"), std::string::npos) << error;
}

TEST(ResourcePack, LoadsAFileIntoMemory) {
    const auto bytes = SamplePack();
    const auto path = TestTempRoot() / "sample.pack";
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before FromFile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::string error;
    auto pack = ResourcePack::FromFile(path, error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->Find(ResourceType::Picture, 694).size(), 3u);

    EXPECT_FALSE(ResourcePack::FromFile(TestTempRoot() / "missing.pack", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    std::ofstream(TestTempRoot() / "empty.pack");
    EXPECT_FALSE(ResourcePack::FromFile(TestTempRoot() / "empty.pack", error));
    EXPECT_EQ(error, "empty file");
    EXPECT_FALSE(ResourcePack::FromFile(TestTempRoot(), error));
    const auto fifo = TestTempRoot() / "fifo.pack";
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opens it
    // the plain way would hang the test here. mkfifo also fails if the path already exists.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ResourcePack::FromFile(fifo, error));  // refused, not waited on
    EXPECT_EQ(error, "not a regular file");
}

// A pack file rewritten or truncated while the game runs changes nothing the game reads (a
// mapping of it would show the new bytes, or fault on the truncated pages).
TEST(ResourcePack, FileChangedAfterLoadingDoesNotReachThePack) {
    const auto bytes = SamplePack();
    const auto path = TestTempRoot() / "changing.pack";
    auto write = [&](const std::vector<uint8_t>& b) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    write(bytes);
    std::string error;
    auto pack = ResourcePack::FromFile(path, error);
    ASSERT_TRUE(pack) << error;
    {
        // Rewritten in place: the same inode, other bytes.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        // As many zeros as the pack has bytes, so the file keeps its length and only its content
        // changes. The enclosing block closes the stream, which flushes them before the
        // comparison.
        const std::vector<char> zeros(bytes.size(), 0);
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    EXPECT_TRUE(std::ranges::equal(pack->Bytes(), bytes));
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    EXPECT_TRUE(std::ranges::equal(pack->Bytes(), bytes));
    const auto picture = pack->Find(ResourceType::Picture, 146);
    EXPECT_EQ(std::vector<uint8_t>(picture.begin(), picture.end()), Bytes({1, 2, 3, 4, 5}));
}

TEST(ResourcePack, InstalledPackAnswersFindResource) {
    static const auto bytes = SamplePack();  // must outlive the installed pack
    std::string error;
    platform::InstallResourcePack(ResourcePack::FromMemory(bytes, error));
    EXPECT_EQ(platform::FindResource(ResourceType::Picture, 146).size(), 5u);
    EXPECT_TRUE(platform::FindResource(ResourceType::Picture, 1).empty());
    // Takes the pack out again, so that lookups in later tests of the same process do not find
    // this sample.
    platform::InstallResourcePack(nullptr);
    EXPECT_TRUE(platform::FindResource(ResourceType::Picture, 146).empty());
}

TEST(ResourcePack, TestProgramsHaveNoEmbeddedPack) {
    std::string error;
    EXPECT_FALSE(ResourcePack::FromEmbedded(error));
    EXPECT_EQ(error, "no embedded pack");
}
