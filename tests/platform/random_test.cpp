// The seeded random generator: reproducible sequences, half-open integer ranges and closed float
// ranges, including empty and reversed ranges.
#include "platform/core/engine.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace seaside {
namespace {

// Checks the random generator through long runs of draws: equal seeds must agree draw by draw, and
// ranges are judged by the values they produce. This helper collects raw outputs and moves the
// generator on, so two calls on one generator return consecutive stretches. The range tests use
// fixed seeds, which makes their statistical checks give the same result on each run.
std::vector<uint64_t> draws(Random& random, int count) {
    std::vector<uint64_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.next());
    return values;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = draws(a, 100);
    EXPECT_EQ(first, draws(b, 100));
    EXPECT_NE(first, draws(c, 100));
    // The generator is already 100 draws in, so matching the first list shows reseeding discards
    // the old position entirely.
    a.reseed(42);
    EXPECT_EQ(draws(a, 100), first);

    // Each engine owns a generator started from its config, so two engines in one process do not
    // disturb each other's sequence.
    Engine one(EngineConfig{.seed = 7, .memoryPrefs = true});
    Engine two(EngineConfig{.seed = 7, .memoryPrefs = true});
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(one.random().range(0, 1000), two.random().range(0, 1000));
}

TEST(RandomTest, IntegerRangesNeverDrawTheirUpperBound) {
    struct Case {
        int32_t min, max;
        std::set<int32_t> possible;
    };
    const Case cases[] = {
        {0, 1, {0}},        {0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {5, 5, {5}}, // empty range: min
        {3, 0, {1, 2, 3}},                                                        // reversed: (max, min]
        {-1, -3, {-2, -1}},
    };
    Random random(1);
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(random.range(c.min, c.max));
        // Comparing whole sets catches both a value outside the range and one that never comes up;
        // with at most three candidates, 2000 draws make a miss by chance negligible.
        EXPECT_EQ(seen, c.possible) << "range(" << c.min << ", " << c.max << ")";
    }
}

TEST(RandomTest, IntegerRangeSpanningEveryIntegerStaysInRange) {
    Random random(3);
    // The distance between these two is 2^32 - 1, too large for int32_t, so a width computed in
    // that type would overflow.
    const int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = random.range(lowest, highest);
        ASSERT_LT(v, highest);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntegerRangeIsEven) {
    Random random(9);
    int counts[4] = {};
    for (int i = 0; i < 40000; ++i)
        ++counts[random.range(0, 4)];
    // 40000 draws over four values average 10000 each, with a standard deviation near 87, so 400
    // leaves room for ordinary scatter but not for a real bias.
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 400);
}

TEST(RandomTest, FloatRangesIncludeBothEndsInEitherOrder) {
    struct Case {
        float min, max;
    };
    Random random(5);
    for (const Case& c : {Case{0, 1}, Case{0.1f, 0.7f}, Case{-3, 3}, Case{2, 2}, Case{1, -1}}) {
        const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        // Both start at the opposite end so that draws can only move them outwards.
        float smallest = high, largest = low;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.range(c.min, c.max);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // The slack is one percent of the width, 0.006 for 0.1 to 0.7; the 1e-6 keeps the bound
        // above zero for the range from 2 to 2.
        EXPECT_NEAR(smallest, low, (high - low) * 0.01f + 1e-6f);
        EXPECT_NEAR(largest, high, (high - low) * 0.01f + 1e-6f);
    }
    for (int i = 0; i < 1000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
    }
}

} // namespace
} // namespace seaside
