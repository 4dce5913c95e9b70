// Reading the game's wave resources in place.
#pragma once

#include <cstdint>
#include <span>

#include "sound/mixer.h"

// Fills data, rate and length from a RIFF WAVE image read in place (8-bit mono only). False, and
// the request untouched, for anything else or for a header whose sizes do not fit the bytes.
bool LoadWave(SampleRequest& request, std::span<const uint8_t> wave);
