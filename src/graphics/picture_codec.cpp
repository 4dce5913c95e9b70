#include "graphics/picture_codec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace {

constexpr int kWindowSize = 512;
constexpr int kMaxMatch = 32;
constexpr int kMinMatch = 2;

uint32_t ReadLength(std::span<const uint8_t> resource) {
    return static_cast<uint32_t>(resource[0]) | static_cast<uint32_t>(resource[1]) << 8 |
           static_cast<uint32_t>(resource[2]) << 16 | static_cast<uint32_t>(resource[3]) << 24;
}

// ---- Decoder ------------------------------------------------------------------------------

// Bits past the stream's end read as 0; the fast path loads 8 bytes at once.
struct BitSource {
    const uint8_t* bytes;
    size_t size;

    uint32_t Peek16(size_t bitPos) const {
        size_t index = bitPos >> 3;
        unsigned shift = bitPos & 7;
        if (index + 8 <= size) {
            uint64_t v;
            std::memcpy(&v, bytes + index, 8);
            v = __builtin_bswap64(v);
            return static_cast<uint32_t>((v << shift) >> 48);
        }
        uint32_t v = 0;
        for (size_t i = 0; i < 3; ++i) {
            v = v << 8 | (index + i < size ? bytes[index + i] : 0u);
        }
        return (v << shift >> 8) & 0xFFFF;
    }
};

// The decode's working state; the handheld allocated it per decode, and so do we, so that its
// allocation failure keeps its documented outcome.
struct DecodeState {
    BitSource source;
    size_t bitPos;
    size_t stopBit;  // reaching this bit is the reader's exhaustion
    uint8_t* out;
    size_t pos;
    size_t capacity;
};

[[noreturn]] void OutOfMemory() {
    std::fputs("lz77 : Memory allocation error. Exiting...\n", stdout);
    std::fflush(stdout);
    std::exit(1);
}

// Copies a match whose source may reach into the zero bytes before the picture, one byte at a
// time as the window does; used near the buffer ends only.
void CopyMatchExact(uint8_t* out, size_t pos, size_t distance, size_t length) {
    for (size_t k = 0; k < length; ++k) {
        size_t at = pos + k;
        out[at] = at >= distance ? out[at - distance] : 0;
    }
}

// Room past a token that the whole-32-byte copies may scribble on; later tokens overwrite it,
// and whatever the last one left is blacked out.
constexpr size_t kCopySlack = 32;

// For a match closer than 8 bytes: the first multiple of its distance that is at least 8, so
// 8-byte copies from that far back repeat the pattern without reading unwritten bytes.
constexpr uint8_t kPatternStep[8] = {0, 8, 8, 9, 8, 10, 12, 14};

// Tokens decoded from one 8-byte read of the stream: 3 x 15 bits fit in the 57 it always gives.
constexpr int kTokensPerRead = 3;

// Per distance below 8: the mask of one period's bytes and the multiplier that repeats it over
// 8 bytes; at 8 the 8 bytes are the period.
constexpr uint64_t kPeriodMask[9] = {
    0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~0ull};
constexpr uint64_t kPeriodSpread[9] = {0,
                                       0x0101010101010101ull,
                                       0x0001000100010001ull,
                                       0x0001000001000001ull,
                                       0x0000000100000001ull,
                                       0x0000010000000001ull,
                                       0x0001000000000001ull,
                                       0x0100000000000001ull,
                                       1};

// A match closer than 16 bytes, at least a window past the picture's start and with 32 bytes of
// room after it. Whole 8-byte pieces; what lands past the match is overwritten by the tokens
// that follow (or blacked out at the end).
void CopyShortDistance(uint8_t* dst, size_t distance, size_t length) {
    const uint8_t* src = dst - distance;
    uint64_t u;
    std::memcpy(&u, src, 8);
    if ((distance & (distance - 1)) == 0) {
        // A period of 1, 2, 4 or 8 bytes (a run of one pixel, of a pixel pair...) repeats
        // whole in every 8-byte piece.
        const uint64_t p = (u & kPeriodMask[distance]) * kPeriodSpread[distance];
        for (size_t k = 0; k < 32; k += 8) std::memcpy(dst + k, &p, 8);
        return;
    }
    if (distance > 8) {
        for (size_t k = 0; k < 32; k += 8) std::memcpy(dst + k, src + k, 8);
        return;
    }
    // Other periods below 8: the first 8 bytes from the period, then 8 at a time from a whole
    // number of periods back.
    const uint64_t p = (u & kPeriodMask[distance]) * kPeriodSpread[distance];
    std::memcpy(dst, &p, 8);
    const size_t step = kPatternStep[distance];
    for (size_t k = 8; k < length; k += 8) std::memcpy(dst + k, dst + k - step, 8);
}

// One token of the fast path. A literal takes the path of a far match (a 32-byte copy from a
// window back, its first byte then replaced), so only close matches branch off.
inline void FastToken(uint64_t& v, uint8_t* out, size_t& pos, size_t& bitPos) {
    const bool literal = static_cast<int64_t>(v) < 0;
    const uint32_t t = static_cast<uint32_t>(v >> 49);
    const size_t length = literal ? 1 : ((t >> 9) & 31) + 1;
    const size_t distance = literal ? kWindowSize : kWindowSize - (t & 511);
    v = literal ? v << 9 : v << 15;
    bitPos += literal ? 9 : 15;
    uint8_t* dst = out + pos;
    pos += length;
    const uint8_t* src = dst - distance;
    if (distance < 16) [[unlikely]] {
        CopyShortDistance(dst, distance, length);
        return;
    }
    const uint8_t first = literal ? static_cast<uint8_t>(t >> 6) : src[0];
    uint8_t piece[16];
    std::memcpy(piece, src, 16);
    std::memcpy(dst, piece, 16);
    std::memcpy(piece, src + 16, 16);
    std::memcpy(dst + 16, piece, 16);
    dst[0] = first;
}

void RunTokens(DecodeState& s) {
    // Locals, so stores into the picture cannot be taken to change the reader's state.
    const uint8_t* const bytes = s.source.bytes;
    const size_t size = s.source.size;
    const size_t stopBit = s.stopBit;
    uint8_t* const out = s.out;
    const size_t capacity = s.capacity;
    const size_t roomNeeded = kTokensPerRead * kMaxMatch + kCopySlack;
    const BitSource source{bytes, size};
    size_t pos = s.pos;
    size_t bitPos = s.bitPos;

    // Where the fast path's 8-byte read stays inside the stream, the stop bit is at least 56 bits
    // on, so its three tokens (45 bits at most) never pass it; its copies need room in the picture.
    const size_t fastBitEnd = size >= 8 ? 8 * (size - 8) + 1 : 0;
    const size_t fastPosEnd = capacity >= roomNeeded ? capacity - roomNeeded + 1 : 0;
    while (bitPos < stopBit && pos < capacity) {
        if (bitPos < fastBitEnd && pos >= kWindowSize && pos < fastPosEnd) {
            do {
                uint64_t v;
                std::memcpy(&v, bytes + (bitPos >> 3), 8);
                v = __builtin_bswap64(v) << (bitPos & 7);
                FastToken(v, out, pos, bitPos);
                FastToken(v, out, pos, bitPos);
                FastToken(v, out, pos, bitPos);
            } while (bitPos < fastBitEnd && pos < fastPosEnd);
            continue;
        }
        const uint32_t bits = source.Peek16(bitPos);
        if (bits & 0x8000) {
            out[pos++] = static_cast<uint8_t>(bits >> 7);
            bitPos += 9;
            continue;
        }
        bitPos += 15;
        size_t length = ((bits >> 10) & 31) + 1;
        const size_t distance = kWindowSize - ((bits >> 1) & 511);
        if (length > capacity - pos) length = capacity - pos;
        CopyMatchExact(out, pos, distance, length);
        pos += length;
    }
    s.pos = pos;
    s.bitPos = bitPos;
}

// ---- Encoder ------------------------------------------------------------------------------

class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Put(uint32_t value, int count) {
        m_acc = m_acc << count | value;
        m_bits += count;
        while (m_bits >= 8) {
            m_bits -= 8;
            m_out.push_back(static_cast<uint8_t>(m_acc >> m_bits));
        }
    }
    void Finish() {
        if (m_bits > 0) m_out.push_back(static_cast<uint8_t>(m_acc << (8 - m_bits)));
        m_bits = 0;
    }

  private:
    std::vector<uint8_t>& m_out;
    uint64_t m_acc = 0;
    int m_bits = 0;
};

}  // namespace

size_t DecodePictureStream(std::span<const uint8_t> resource, uint8_t* dest, size_t capacity) {
    DecodeState* state = new (std::nothrow) DecodeState{};
    if (state == nullptr) OutOfMemory();

    size_t decoded = 0;
    if (resource.size() >= 4 && capacity > 0) {
        // A length field that claims more than the resource holds is cut to what is there.
        size_t length = ReadLength(resource);
        if (length > resource.size() - 4) length = resource.size() - 4;
        if (length > 0) {
            state->source = BitSource{resource.data() + 4, length};
            // The reader runs dry when it loads the last byte, that is after bit 0 of the byte
            // before it; a one-byte stream runs dry after its own bit 0.
            state->stopBit = length >= 2 ? 8 * (length - 1) : 8;
            state->out = dest;
            state->capacity = capacity;
            RunTokens(*state);
            decoded = state->pos;
        }
    }
    if (decoded < capacity) std::memset(dest + decoded, 0, capacity - decoded);
    delete state;
    return decoded;
}

void DecodePicture(uint32_t resourceId, uint8_t* dest, size_t capacity) {
    DecodePictureStream(platform::FindResource(platform::ResourceType::Picture, resourceId), dest,
                        capacity);
}

std::vector<uint8_t> EncodePicture(std::span<const uint8_t> raw) {
    const size_t n = raw.size();
    // The input behind 512 zero bytes, so window positions are plain indices.
    std::vector<uint8_t> z(kWindowSize + n + 1, 0);
    if (n > 0) std::memcpy(z.data() + kWindowSize, raw.data(), n);
    const size_t end = kWindowSize + n;

    // Per two-byte key, the window positions holding it, oldest first; positions that slid out
    // of the window are dropped when the queue is next walked.
    std::vector<int32_t> oldest(65536, -1), newest(65536, -1);
    std::vector<int32_t> next(end + 1, -1);
    auto keyAt = [&](size_t p) { return static_cast<uint32_t>(z[p]) << 8 | z[p + 1]; };
    auto enter = [&](size_t p) {
        uint32_t key = keyAt(p);
        if (oldest[key] < 0) {
            oldest[key] = static_cast<int32_t>(p);
        } else {
            next[newest[key]] = static_cast<int32_t>(p);
        }
        newest[key] = static_cast<int32_t>(p);
        next[p] = -1;
    };

    std::vector<uint8_t> out(4, 0);
    out.reserve(4 + n + n / 8 + 8);
    BitWriter writer(out);

    size_t cur = kWindowSize;
    size_t entered = 0;  // positions below this are in the key queues
    while (cur < end) {
        while (entered < cur) enter(entered++);
        const size_t lookahead = end - cur < kMaxMatch ? end - cur : kMaxMatch;
        size_t bestLength = 0, bestPos = 0;
        if (lookahead >= kMinMatch) {
            const uint32_t key = keyAt(cur);
            const size_t windowStart = cur - kWindowSize;
            int32_t p = oldest[key];
            while (p >= 0 && static_cast<size_t>(p) < windowStart) p = next[p];
            oldest[key] = p;
            if (p < 0) newest[key] = -1;
            const uint8_t* ahead = z.data() + cur;
            for (; p >= 0; p = next[p]) {
                const uint8_t* cand = z.data() + p;
                // A strictly longer run must also differ from the best at its last byte.
                if (bestLength > 0 && cand[bestLength] != ahead[bestLength]) continue;
                size_t len = 2;
                while (len < lookahead && cand[len] == ahead[len]) ++len;
                if (len > bestLength) {
                    bestLength = len;
                    bestPos = static_cast<size_t>(p);
                    if (len == lookahead) break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            writer.Put(0, 1);
            writer.Put(static_cast<uint32_t>(bestLength - 1), 5);
            writer.Put(static_cast<uint32_t>(bestPos - (cur - kWindowSize)), 9);
            cur += bestLength;
        } else {
            writer.Put(0x100u | z[cur], 9);
            cur += 1;
        }
    }
    writer.Finish();

    uint32_t length = static_cast<uint32_t>(out.size() - 4);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(length >> (8 * i));
    return out;
}
