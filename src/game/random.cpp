/*
 * Reduces the platform generator's next value by remainder, drawing one even when n is not
 * positive.
 */
#include "game/random.h"

#include "platform/platform.h"

CRandom::CRandom() {
    platform::SeedRandom(platform::TickCount());
}

int32_t CRandom::Roll(int32_t n) {
    const int32_t value = Next();
    return n > 0 ? value % n : 0;
}

int32_t CRandom::Next() {
    return platform::NextRandom();
}
