/*
 * Holds the process's one backend pointer and random state; SetBackend must come before
 * CurrentBackend, which aborts without one.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Backend* g_backend = nullptr;
uint32_t g_randomState = 1;
}  // namespace

void SetBackend(Backend* backend) {
    g_backend = backend;
}

Backend& CurrentBackend() {
    if (!g_backend) {
        std::fputs("starbreak: no platform backend installed\n", stderr);
        std::abort();
    }
    return *g_backend;
}

void SeedRandom(uint32_t seed) {
    g_randomState = seed;
}

int NextRandom() {
    // From seed 1 the state becomes 2745024, and the answer is 41.
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

}  // namespace platform
