// Whether a resource pack holds everything the game uses (the table in assets/assets.h) in a form
// the game can use. The layout itself is checked when the pack is loaded; this looks inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/resource_pack.h"

namespace platform {

// How the game reads a resource. The readers live in layers above this one, so callers pass them.
struct PackReaders {
    // Decodes a picture stream into dest; answers the bytes decoded, at most capacity.
    size_t (*decodePicture)(std::span<const uint8_t> resource, uint8_t* dest, size_t capacity);
    // False when the game would play nothing; otherwise the wave's sample rate.
    bool (*waveRate)(std::span<const uint8_t> resource, uint32_t& rate);
};

// One line per resource of the table that is missing or unusable, in the table's order, e.g.
// "PCT 146 (SceneTileLeft): missing"; at most maxFaults lines. Empty when the pack is complete.
std::vector<std::string> FindPackFaults(const ResourcePack& pack, const PackReaders& readers,
                                        size_t maxFaults = SIZE_MAX);

}  // namespace platform
