#include "graphics/picture_codec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <random>
#include <string>

#include "codec_models.h"

// Only the decoder asks for memory without exceptions; making that fail in a death test's child
// exercises its out-of-memory exit. Otherwise the ordinary allocator answers, so ASan still pairs
// every new with its delete.
static bool g_failNothrowNew = false;
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failNothrowNew) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

std::vector<uint8_t> Decode(std::span<const uint8_t> resource, size_t capacity) {
    std::vector<uint8_t> out(capacity + 64, 0xEE);  // guard bytes catch writes past capacity
    DecodePictureStream(resource, out.data(), capacity);
    for (size_t i = capacity; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "wrote past " << i;
    out.resize(capacity);
    return out;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng() % alphabet);
    return v;
}

// Something like a picture: flat areas, gradients and noisy patches of RGB565 pixels.
std::vector<uint8_t> PictureLike(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v;
    v.reserve(static_cast<size_t>(width) * height * 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint16_t p;
            if (y < height / 3) {
                p = 0;
            } else if (y < 2 * height / 3) {
                p = static_cast<uint16_t>((x / 8) << 11 | (y % 64) << 5 | ((x + y) / 16 & 31));
            } else {
                p = (rng() % 16 == 0) ? static_cast<uint16_t>(rng()) : 0x39E7;
            }
            v.push_back(static_cast<uint8_t>(p));
            v.push_back(static_cast<uint8_t>(p >> 8));
        }
    }
    return v;
}

struct Input {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<Input> EncoderInputs() {
    std::vector<Input> inputs;
    for (size_t n : {0, 1, 2, 31, 32, 33, 511, 512, 513, 4999, 5000, 5001}) {
        inputs.push_back({"random" + std::to_string(n), RandomBytes(n, static_cast<uint32_t>(n))});
        inputs.push_back({"flat" + std::to_string(n), std::vector<uint8_t>(n, 0x5A)});
        inputs.push_back({"zero" + std::to_string(n), std::vector<uint8_t>(n, 0)});
    }
    for (int period = 1; period <= 40; ++period) {
        std::vector<uint8_t> v(3000);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i % period * 37 + 1);
        inputs.push_back({"period" + std::to_string(period), v});
    }
    std::vector<uint8_t> gradient(6000);
    for (size_t i = 0; i < gradient.size(); ++i) gradient[i] = static_cast<uint8_t>(i / 7);
    inputs.push_back({"gradient", gradient});
    inputs.push_back({"small-alphabet", RandomBytes(8000, 7, 3)});
    inputs.push_back({"picture-153600", PictureLike(240, 320, 11)});
    return inputs;
}

TEST(PictureEncoder, WritesTheSameBytesAsThePlainSearch) {
    for (const Input& in : EncoderInputs()) {
        SCOPED_TRACE(in.name);
        std::vector<uint8_t> fast = EncodePicture(in.bytes);
        ASSERT_EQ(fast, ModelEncode(in.bytes));
        // And what it writes decodes back to the input.
        EXPECT_EQ(ModelDecode(fast, in.bytes.size()), in.bytes);
    }
}

TEST(PictureEncoder, UsesOverlappingMatchesAndTheZeroWindow) {
    // 100 zeros: the window already holds zeros, so the first token is a 32-byte match from the
    // oldest position.
    std::vector<uint8_t> zeros(100, 0);
    std::vector<uint8_t> expect =
        TokenWriter().Match(32, 0).Match(32, 0).Match(32, 0).Match(4, 0).Resource();
    EXPECT_EQ(EncodePicture(zeros), expect);

    // A run of a new byte: one literal, a match at the last position running into itself, then
    // the oldest of the 33 equal runs.
    std::vector<uint8_t> run(40, 7);
    EXPECT_EQ(EncodePicture(run), TokenWriter().Literal(7).Match(32, 511).Match(7, 479).Resource());
}

TEST(PictureDecoder, MatchesTheBitByBitModel) {
    std::vector<std::vector<uint8_t>> streams;
    for (const Input& in : EncoderInputs()) streams.push_back(EncodePicture(in.bytes));
    // Garbage, including lengths that lie.
    for (uint32_t seed = 0; seed < 200; ++seed) {
        std::vector<uint8_t> g = RandomBytes(4 + seed * 37 % 900, seed);
        if (seed % 3 == 0) {
            uint32_t len = static_cast<uint32_t>(g.size() - 4);
            std::memcpy(g.data(), &len, 4);
        }
        streams.push_back(g);
    }
    // Close matches of every length far enough into the picture for the fast paths, each after
    // a literal so its period differs from the last one's.
    TokenWriter close;
    for (int i = 0; i < 520; ++i) close.Literal(static_cast<uint8_t>(i * 7 + i / 256));
    for (int distance = 1; distance <= 20; ++distance) {
        for (int length = 1; length <= 32; ++length) {
            close.Literal(static_cast<uint8_t>(distance * 31 + length))
                .Match(length, 512 - distance);
        }
    }
    streams.push_back(close.Resource());
    for (size_t s = 0; s < streams.size(); ++s) {
        for (size_t capacity : {size_t{0}, size_t{1}, size_t{100}, size_t{6000}, size_t{153600}}) {
            SCOPED_TRACE("stream " + std::to_string(s) + " capacity " + std::to_string(capacity));
            ASSERT_EQ(Decode(streams[s], capacity), ModelDecode(streams[s], capacity));
        }
    }
}

TEST(PictureDecoder, StopsAfterTheTokenThatReachesTheLastByte) {
    // Three literals are 27 bits: 4 bytes with 5 padding bits that must not become a token.
    auto padded = TokenWriter().Literal(1).Literal(2).Literal(3).Resource();
    EXPECT_EQ(Decode(padded, 8), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));

    // Eight literals end exactly on the last bit of the ninth byte.
    TokenWriter exact;
    for (uint8_t b = 1; b <= 8; ++b) exact.Literal(b);
    ASSERT_EQ(exact.BitCount(), 72u);
    EXPECT_EQ(Decode(exact.Resource(true), 9), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 0}));

    // A one-byte stream still yields its one token, the missing bits reading as 0.
    std::vector<uint8_t> oneByte = {1, 0, 0, 0, 0xC0};
    EXPECT_EQ(Decode(oneByte, 3), (std::vector<uint8_t>{0x80, 0, 0}));
}

TEST(PictureDecoder, CopiesMatchesFromTheWindowByteByByte) {
    // A first match copies zeros whatever its position; position 511 repeats the last byte.
    auto first = TokenWriter().Match(5, 300).Literal(9).Match(32, 511).Literal(4).Resource();
    std::vector<uint8_t> expect(5, 0);
    expect.push_back(9);
    expect.insert(expect.end(), 32, 9);
    expect.push_back(4);
    EXPECT_EQ(Decode(first, expect.size()), expect);

    // Period-3 overlap: position 509 with length 9 repeats the last three bytes three times.
    auto periodic = TokenWriter().Literal(1).Literal(2).Literal(3).Match(9, 509).Resource();
    EXPECT_EQ(Decode(periodic, 12), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));

    // Length-1 matches are legal.
    auto single = TokenWriter().Literal(6).Match(1, 511).Literal(7).Resource();
    EXPECT_EQ(Decode(single, 3), (std::vector<uint8_t>{6, 6, 7}));
}

TEST(PictureDecoder, TruncatesAtCapacityAndBlacksOutTheTail) {
    std::vector<uint8_t> raw = PictureLike(240, 320, 3);
    raw.push_back(0x77);  // one byte more than the picture holds
    auto stream = EncodePicture(raw);
    std::vector<uint8_t> picture = Decode(stream, 153600);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), raw.begin()));
    EXPECT_GT(stream.size(), 5004u * 2);  // crosses several 5000-byte blocks

    raw.resize(5020);
    std::vector<uint8_t> shortPicture = Decode(EncodePicture(raw), 5040);
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), shortPicture.begin()));
    EXPECT_EQ(std::count(shortPicture.begin() + 5020, shortPicture.end(), 0), 20);

    // Whatever the destination held before, bytes the stream does not reach end up black.
    std::vector<uint8_t> dirty(64, 0xFF);
    DecodePictureStream(TokenWriter().Literal(5).Resource(), dirty.data(), dirty.size());
    EXPECT_EQ(dirty[0], 5);
    EXPECT_EQ(std::count(dirty.begin() + 1, dirty.end(), 0), 63);
}

TEST(PictureDecoder, DamagedResourcesStayInBounds) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {},                              // nothing at all
        {3, 0, 0},                       // shorter than the length field
        {0, 0, 0, 0},                    // empty stream
        {0xFF, 0xFF, 0xFF, 0xFF, 0x80},  // length far beyond the bytes
        {0x10, 0, 0, 0, 0x00, 0x00},     // lying length, matches of zeros
    };
    for (const auto& resource : damaged) {
        std::vector<uint8_t> out = Decode(resource, 40);
        EXPECT_EQ(out, ModelDecode(resource, 40));
    }
    EXPECT_EQ(Decode(damaged[0], 40), std::vector<uint8_t>(40, 0));
}

TEST(PictureDecoderDeathTest, OutOfMemoryPrintsTheMessageAndExits) {
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the message goes to standard output; let the death test see it
            g_failNothrowNew = true;
            uint8_t out[4];
            DecodePictureStream(TokenWriter().Literal(1).Resource(), out, 4);
        },
        ::testing::ExitedWithCode(1), "lz77 : Memory allocation error\\. Exiting\\.\\.\\.");
}

}  // namespace
