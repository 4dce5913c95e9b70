// The picture resource format: a 32-bit little-endian length L, then an L-byte LZ77 bit stream
// over a 512-byte window (literal: 1 + 8 bits; match: 0 + 5-bit length - 1 + 9-bit window
// position), read most significant bit first. The stream has no end marker: decoding stops once
// the reader has loaded the stream's last byte and the token in progress is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Encodes raw bytes (RGB565 little-endian pixels) into a complete picture resource: the length,
// then the stream, its last byte completed with zero bits. Greedy; ties go to the oldest match.
std::vector<uint8_t> EncodePicture(std::span<const uint8_t> raw);

// Decodes a complete resource (length + stream) into dest. Output beyond capacity is dropped;
// bytes the stream does not reach are set to 0, so a short, empty or damaged resource leaves
// the rest of the picture black. Never reads outside `resource`, whatever its length field says.
// Returns the number of bytes decoded into dest.
size_t DecodePictureStream(std::span<const uint8_t> resource, uint8_t* dest, size_t capacity);

// Decodes the picture resource with this id into dest; a missing resource leaves dest black.
void DecodePicture(uint32_t resourceId, uint8_t* dest, size_t capacity);
