// Random choices of the game objects. Every CRandom draws from the one run-time generator of the
// platform, and every construction reseeds it from the tick count: under the headless clock,
// which starts at a fixed tick, a script therefore replays the same game.
#pragma once

#include <cstdint>

class CRandom {
  public:
    CRandom();
    virtual ~CRandom() = default;

    // 0 ... n - 1; 0 when n is not positive (nothing to choose from).
    int32_t Roll(int32_t n);
    // The generator's next value, unreduced (0 ... 32767).
    int32_t Next();
};
