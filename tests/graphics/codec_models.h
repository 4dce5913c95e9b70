// Plain models of the picture stream format, written straight from its token rules, that the
// fast encoder and decoder must match byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Bit-by-bit reading with the handheld's 5000-byte blocks, exhaustion flag and 512-byte window.
std::vector<uint8_t> ModelDecode(std::span<const uint8_t> resource, size_t capacity);

// Greedy search over all 512 window positions in order.
std::vector<uint8_t> ModelEncode(std::span<const uint8_t> raw);

// Writes tokens into a complete resource, for hand-made streams.
class TokenWriter {
  public:
    TokenWriter& Literal(uint8_t b);
    TokenWriter& Match(int length, int position);
    TokenWriter& Bits(uint32_t value, int count);
    // The resource: length, stream (last byte completed with zero bits), optional spare byte.
    std::vector<uint8_t> Resource(bool spareByte = false) const;
    size_t BitCount() const { return m_bits.size(); }

  private:
    std::vector<uint8_t> m_bits;
};
