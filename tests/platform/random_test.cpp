/*
 * Pins the exact numbers the generator yields after seeds 1 and 0; the calls must stay in order.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Random, FollowsTheRunTimeLibrarySequence) {
    platform::SeedRandom(1);
    // The classic generator's first values from seed 1.
    EXPECT_EQ(platform::NextRandom(), 41);
    EXPECT_EQ(platform::NextRandom(), 18467);
    EXPECT_EQ(platform::NextRandom(), 6334);
    platform::SeedRandom(0);
    EXPECT_EQ(platform::NextRandom(), 38);
}
