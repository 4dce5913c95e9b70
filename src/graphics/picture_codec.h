// The picture resource format: a 32-bit little-endian length, then an LZ77 bit stream over a
// 512-byte window (literal: 1 + 8 bits; match: 0 + 5-bit length - 1 + 9-bit window position).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Encodes raw bytes (RGB565 little-endian pixels) into a complete picture resource.
std::vector<uint8_t> EncodePicture(std::span<const uint8_t> raw);
