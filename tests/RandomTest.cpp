/*
 * Pins the generator's output for given seeds, then checks the bounds, evenness and repeatability
 * of what is built on it: whole and fractional ranges, unit values and shuffles. Each test makes
 * its own generators from literal seeds, so results are the same on each run and a failure means
 * the algorithm changed, not bad luck. Since a draw moves the generator on, adding, dropping or
 * reordering calls inside a test changes the numbers that follow. Evenness is judged by one shared
 * chi-square helper, whose result is held against a limit matching the number of bins.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace engine {
namespace {

// Chi-square statistic of observed counts against equal expected counts.
double ChiSquare(const std::vector<int>& counts) {
    // Needs at least one bin and one observation, or the divisions below are by zero. The 0.0
    // start makes the sum a double. For counts of 2 and 4 the expected count is 3 and the result
    // 1/3 + 1/3, about 0.67; perfectly even counts give 0.
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0;
    for (const int c : counts)
        sum += (c - expected) * (c - expected) / expected;
    return sum;
}

TEST(RandomTest, SequenceIsTheReferenceXoshiroFromSplitMixSeed) {
    // Pinned values: a change here breaks every replay and seeded level.
    struct Case {
        uint64_t seed;
        uint64_t first[4];
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL}},
        {12345, {0xbe6a36374160d49bULL, 0x214aaa0637a688c6ULL, 0xf69d16de9954d388ULL, 0x0c60048c4e96e033ULL}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        for (const uint64_t expected : c.first)
            EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
    }

    // Pins the step from raw number to range as well: Range could change its mapping while Next
    // still gave the values above.
    Random random(42);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(random.Range(0, 10));
    EXPECT_EQ(draws, (std::vector<int>{2, 2, 9, 3, 6, 4, 4, 7}));
}

TEST(RandomTest, SameSeedSameSequenceAndSeedRestarts) {
    Random a(777);
    Random b(777);
    Random other(778);
    std::vector<float> first;
    int differences = 0;
    for (int i = 0; i < 200; ++i) {
        const int ra = a.Range(-50, 50);
        EXPECT_EQ(ra, b.Range(-50, 50));
        // With 100 possible values, two unrelated draws agree about once in a hundred, so some 198
        // of the 200 should differ; 150 leaves ample room.
        if (ra != other.Range(-50, 50)) ++differences;
        const float va = a.Value();
        EXPECT_EQ(va, b.Value());
        // Drawn and thrown away to keep this generator in step with the other two, one Range and
        // one Value a round.
        other.Value();
        first.push_back(va);
    }
    EXPECT_GT(differences, 150);

    a.Seed(777);
    for (int i = 0; i < 200; ++i) {
        // The result is not needed, but the draw is: without it the Value below would come from an
        // earlier place in the sequence than the recorded one.
        a.Range(-50, 50);
        EXPECT_EQ(a.Value(), first[i]);
    }
}

TEST(RandomTest, IntRangeStaysInHalfOpenBounds) {
    struct Case {
        int a, b;
    };
    // The widest case spans 2^32 - 1 values, more than an int can hold, so the width cannot be
    // computed in int. The case 0 to 1 has a single possible result, as the upper bound is
    // excluded.
    const Case cases[] = {{0, 1},
                          {0, 2},
                          {-3, 3},
                          {10, 17},
                          {INT_MIN, INT_MAX},
                          {INT_MIN, INT_MIN + 2},
                          {INT_MAX - 1, INT_MAX},
                          {-1000000, 1000000}};
    Random random(1);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int r = random.Range(c.a, c.b);
            ASSERT_GE(r, c.a) << c.a << ".." << c.b;
            ASSERT_LT(r, c.b) << c.a << ".." << c.b;
        }
    }
}

// A range is empty when b equals a or lies below it; the result is then a, even for the extreme
// pair whose difference overflows an int.
TEST(RandomTest, IntRangeGivesAWhenEmpty) {
    Random random(5);
    for (const auto& [a, b] :
         std::vector<std::pair<int, int>>{{4, 4}, {9, 3}, {-2, -7}, {INT_MAX, INT_MIN}}) {
        EXPECT_EQ(random.Range(a, b), a);
    }
}

TEST(RandomTest, IntRangeHitsEveryValueEvenly) {
    // Fixed seed, so the statistic is a fixed number; the bounds are the 0.1% points of chi-square.
    struct Case {
        int a, b;
        double limit;
    };
    // The degrees of freedom are one less than the number of values: 9 for 0 to 10, 6 for -3 to 4
    // and 2 for 0 to 3. A case with another width needs its own limit.
    const Case cases[] = {{0, 10, 27.88}, {-3, 4, 22.46}, {0, 3, 13.82}};
    Random random(2024);
    for (const Case& c : cases) {
        std::vector<int> counts(static_cast<std::size_t>(c.b - c.a), 0);
        // Subtracting a shifts the lowest value to index 0, so -3 lands in the first bin.
        for (int i = 0; i < 60000; ++i)
            ++counts[static_cast<std::size_t>(random.Range(c.a, c.b) - c.a)];
        for (const int count : counts)
            EXPECT_GT(count, 0);
        EXPECT_LT(ChiSquare(counts), c.limit) << c.a << ".." << c.b;
    }
}

TEST(RandomTest, ValueIsInClosedUnitIntervalAndEven) {
    Random random(99);
    std::vector<int> counts(20, 0);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // Value may return exactly 1, which gives index 20, one past the last bin; the cap puts it
        // into bin 19.
        ++counts[std::min<std::size_t>(19, static_cast<std::size_t>(v * 20))];
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
    EXPECT_LT(ChiSquare(counts), 43.82);  // 19 degrees of freedom, 0.1%
}

TEST(RandomTest, FloatRangeIsInsideClosedBounds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.0f, 1.0f},     {-2.5f, 2.5f}, {0.1f, 0.7f},
                          {100.0f, 100.5f}, {3.0f, -1.0f}, {1e-7f, 2e-7f}};
    Random random(3);
    for (const Case& c : cases) {
        // Bounds may come in either order, as with 3 and -1, so the test sorts them before
        // comparing.
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        // Each starts at the opposite end, so the first draw replaces it and a generator stuck in
        // one place fails the spread check.
        float seenMin = hi;
        float seenMax = lo;
        for (int i = 0; i < 5000; ++i) {
            const float r = random.Range(c.a, c.b);
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
            seenMin = std::min(seenMin, r);
            seenMax = std::max(seenMax, r);
        }
        // Spread over the whole interval, not stuck at one end.
        EXPECT_LT(seenMin, lo + (hi - lo) * 0.01f);
        // For 0 to 1 this asks for a draw above 0.99 among 5000, where about 50 are to be
        // expected.
        EXPECT_GT(seenMax, hi - (hi - lo) * 0.01f);
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, ShuffleIsAPermutation) {
    Random random(11);
    for (const std::size_t size : {0u, 1u, 2u, 7u, 100u}) {
        std::vector<int> items(size);
        std::iota(items.begin(), items.end(), 0);
        std::vector<int> shuffled = items;
        random.Shuffle(shuffled);
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, items) << "size " << size;
        // Short lists may well come out in their old order, and those of size 0 or 1 must; for 100
        // items the chance is 1 in 100!, so an unchanged list means nothing was shuffled.
        if (size == 100) {
            EXPECT_NE(shuffled, items);
        }
    }

    std::vector<std::string> names{"farm", "well", "temple"};
    random.Shuffle(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"farm", "temple", "well"}));
}

TEST(RandomTest, ShuffleOfThreeGivesAllSixOrdersEvenly) {
    Random random(6);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        // Starts from the same order in each round; shuffling the last result again would hide a
        // bias in a single shuffle. Six orders in 6000 rounds make 1000 expected for each.
        std::vector<int> items{1, 2, 3};
        random.Shuffle(items);
        ++seen[items];
    }
    ASSERT_EQ(seen.size(), 6u);
    std::vector<int> counts;
    for (const auto& [order, count] : seen)
        counts.push_back(count);
    EXPECT_LT(ChiSquare(counts), 20.52);  // 5 degrees of freedom, 0.1%
}

TEST(RandomTest, ShuffleIsReproducibleFromTheSeed) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    Random first(31);
    Random second(31);
    first.Shuffle(a);
    second.Shuffle(b);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace engine
