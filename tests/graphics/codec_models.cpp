/*
 * Decodes and encodes a bit stream of two tokens: a 1 bit with an 8-bit literal, or a 0 bit with a
 * 5-bit length less one and a 9-bit window position. Both directions keep a 512-byte history that
 * starts as zeros and counts positions from the oldest byte, so they must update it in the same
 * way. A four-byte little-endian length precedes the stream.
 */
#include "codec_models.h"

#include <algorithm>
#include <memory>

namespace {

constexpr size_t kBlock = 5000;

class ModelReader {
  public:
    ModelReader(const uint8_t* stream, size_t length) : m_stream(stream), m_length(length) {
        LoadBlock();
        m_current = m_valid > 0 ? m_block[0] : 0;
        m_position = 1;
        // A one-byte stream runs dry after its own bit 0.
        m_oneByte = m_length == 1;
        if (m_valid == 0) m_exhausted = true;
    }

    bool Exhausted() const { return m_exhausted; }

    // Builds the value from the highest bit down, matching the order in which TokenWriter::Bits
    // stores it.
    uint32_t Read(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 1 | ReadBit();
        return v;
    }

  private:
    void LoadBlock() {
        m_valid = std::min(kBlock, m_length - m_consumed);
        std::copy_n(m_stream + m_consumed, m_valid, m_block);
        m_consumed += m_valid;
    }

    uint32_t ReadBit() {
        // Once the final byte is used up the index stays negative and further bits read as 0.
        uint32_t bit = m_bitIndex >= 0 ? (m_current >> m_bitIndex) & 1 : 0;
        --m_bitIndex;
        // The next byte is fetched as soon as bit 0 is taken, so the stream counts as exhausted
        // when its last byte is loaded, not when it is used up. The decoder loses nothing by
        // stopping there: the shortest token has 9 bits, so none fits wholly inside the last byte.
        if (m_bitIndex < 0 && !m_exhausted) {
            if (m_oneByte) {
                m_exhausted = true;
                return bit;
            }
            m_current = m_block[m_position++];
            m_bitIndex = 7;
            if (m_position == m_valid) {
                // The block may be overwritten now because its last byte is already held in
                // m_current.
                LoadBlock();
                m_position = 0;
                if (m_valid == 0) m_exhausted = true;
            }
        }
        return bit;
    }

    const uint8_t* m_stream;
    size_t m_length;
    size_t m_consumed = 0;
    uint8_t m_block[kBlock];
    size_t m_valid = 0;
    size_t m_position = 0;
    uint8_t m_current = 0;
    int m_bitIndex = 7;
    bool m_exhausted = false;
    bool m_oneByte = false;
};

}  // namespace

std::vector<uint8_t> ModelDecode(std::span<const uint8_t> resource, size_t capacity) {
    std::vector<uint8_t> out(capacity, 0);
    if (resource.size() < 4) return out;
    size_t length =
        resource[0] | resource[1] << 8 | resource[2] << 16 | static_cast<size_t>(resource[3]) << 24;
    // A header that promises more than the resource holds is cut to the bytes present.
    length = std::min(length, resource.size() - 4);
    if (length == 0) return out;

    auto reader = std::make_unique<ModelReader>(resource.data() + 4, length);
    uint8_t window[512] = {};
    size_t head = 0;  // window[head] is the oldest byte, position 0
    size_t written = 0;
    auto emit = [&](uint8_t b) {
        // Output beyond the capacity is dropped, but the window still advances, so later copies
        // stay correct.
        if (written < capacity) out[written] = b;
        ++written;
        window[head] = b;
        head = (head + 1) % 512;
    };
    while (!reader->Exhausted()) {
        if (reader->Read(1)) {
            emit(static_cast<uint8_t>(reader->Read(8)));
        } else {
            uint32_t n = reader->Read(5);
            uint32_t p = reader->Read(9);
            // Each emit moves head, so the same p reads the next source byte every time. A copy
            // can run into its own output: p = 511 repeats the newest byte n + 1 times.
            for (uint32_t k = 0; k <= n; ++k) emit(window[(head + p) % 512]);
        }
    }
    return out;
}

std::vector<uint8_t> ModelEncode(std::span<const uint8_t> raw) {
    TokenWriter w;
    std::vector<uint8_t> window(512, 0);
    size_t i = 0;
    while (i < raw.size()) {
        const size_t ahead = std::min<size_t>(32, raw.size() - i);
        // The byte k places into a run from window position p: history, then the look-ahead.
        auto at = [&](size_t p, size_t k) {
            size_t v = p + k;
            return v < 512 ? window[v] : raw[i + (v - 512)];
        };
        size_t best = 0, bestPos = 0;
        for (size_t p = 0; p < 512; ++p) {
            size_t len = 0;
            while (len < ahead && at(p, len) == raw[i + len]) ++len;
            // Only a strictly longer run replaces the best, so the lowest position wins a tie.
            if (len > best) {
                best = len;
                bestPos = p;
            }
            if (best == ahead) break;
        }
        // A match costs 15 bits and a literal 9, so a match pays from two bytes on: 15 against 18.
        size_t used = best >= 2 ? best : 1;
        if (best >= 2) {
            w.Match(static_cast<int>(best), static_cast<int>(bestPos));
        } else {
            w.Literal(raw[i]);
        }
        for (size_t k = 0; k < used; ++k) {
            window.erase(window.begin());
            window.push_back(raw[i + k]);
        }
        i += used;
    }
    return w.Resource();
}

TokenWriter& TokenWriter::Bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) m_bits.push_back((value >> i) & 1);
    return *this;
}

TokenWriter& TokenWriter::Literal(uint8_t b) {
    return Bits(1, 1).Bits(b, 8);
}

// The length must be 1 to 32, stored as 0 to 31 to fit 5 bits; the position must be 0 to 511.
TokenWriter& TokenWriter::Match(int length, int position) {
    return Bits(0, 1).Bits(static_cast<uint32_t>(length - 1), 5).Bits(position, 9);
}

std::vector<uint8_t> TokenWriter::Resource(bool spareByte) const {
    std::vector<uint8_t> out(4, 0);
    for (size_t i = 0; i < m_bits.size(); i += 8) {
        uint8_t b = 0;
        for (size_t k = 0; k < 8; ++k) b = b << 1 | (i + k < m_bits.size() ? m_bits[i + k] : 0);
        out.push_back(b);
    }
    // Taken before the spare byte is added, so the header counts neither itself nor that byte. One
    // literal is 9 bits, which gives a length of 2.
    uint32_t length = static_cast<uint32_t>(out.size() - 4);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(length >> (8 * i));
    if (spareByte) out.push_back(0xA5);
    return out;
}
