/*
 * Checks that CRandom keeps its rolls in range and that its objects share one platform generator.
 * The fixture installs a headless backend before each test and takes it out afterwards, so a test
 * moves time on by sleeping on that backend. Replays come from building a CRandom on the same tick
 * or from reseeding the generator.
 */
#include "game/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

class RandomTest : public ::testing::Test {
  protected:
    RandomTest() : m_backend(5000) { platform::SetBackend(&m_backend); }
    ~RandomTest() override { platform::SetBackend(nullptr); }

    std::vector<int32_t> Rolls(CRandom& random, int count, int32_t n) {
        std::vector<int32_t> values;
        for (int i = 0; i < count; ++i) values.push_back(random.Roll(n));
        return values;
    }

    platform::HeadlessBackend m_backend;
};

TEST_F(RandomTest, RollStaysInRangeAndRollOfOneIsZero) {
    CRandom random;
    for (int i = 0; i < 2000; ++i) {
        const int32_t r = random.Roll(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
        EXPECT_EQ(random.Roll(1), 0);
    }
    // Nothing to choose from is answered, not divided by.
    EXPECT_EQ(random.Roll(0), 0);
    EXPECT_EQ(random.Roll(-3), 0);
}

TEST_F(RandomTest, ConstructionWithinOneMillisecondRestartsTheSequence) {
    CRandom first;
    const auto a = Rolls(first, 20, 1000);
    CRandom second;  // same tick: the shared generator starts over
    EXPECT_EQ(Rolls(second, 20, 1000), a);

    // One millisecond is enough for the next construction to start a different sequence.
    m_backend.Sleep(1);
    CRandom later;
    EXPECT_NE(Rolls(later, 20, 1000), a);
}

TEST_F(RandomTest, EveryObjectDrawsFromTheSharedGenerator) {
    CRandom owner;
    platform::SeedRandom(77);
    const int32_t expected = platform::NextRandom();
    // Reseeding replays the draw taken above, so equality shows that Next passes on the
    // generator's raw value.
    platform::SeedRandom(77);
    EXPECT_EQ(owner.Next(), expected);
    // The unreduced value taken modulo 2 is what Roll(2) gives.
    platform::SeedRandom(9);
    const int32_t raw = owner.Next() % 2;
    platform::SeedRandom(9);
    EXPECT_EQ(owner.Roll(2), raw);
}

}  // namespace
