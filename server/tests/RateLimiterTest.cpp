#include <gtest/gtest.h>

#include "RateLimiter.h"

namespace kemet::scores {
namespace {

using namespace std::chrono;

TEST(ScoreServerRateLimiter, BurstThenRefillPerAddress) {
    auto now = steady_clock::time_point{};
    RateLimiter limiter(4, 2, [&] { return now; });
    EXPECT_TRUE(limiter.allow("10.0.0.1"));
    EXPECT_TRUE(limiter.allow("10.0.0.1"));
    EXPECT_FALSE(limiter.allow("10.0.0.1"));
    EXPECT_TRUE(limiter.allow("10.0.0.2"));  // another address has its own bucket
    now += milliseconds(250);                // one token at 4 per second
    EXPECT_TRUE(limiter.allow("10.0.0.1"));
    EXPECT_FALSE(limiter.allow("10.0.0.1"));
    now += seconds(60);  // refills only up to the burst
    EXPECT_TRUE(limiter.allow("10.0.0.1"));
    EXPECT_TRUE(limiter.allow("10.0.0.1"));
    EXPECT_FALSE(limiter.allow("10.0.0.1"));
}

TEST(ScoreServerRateLimiter, ZeroRateLetsEverythingThrough) {
    RateLimiter limiter(0, 1, [] { return steady_clock::time_point{}; });
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(limiter.allow("127.0.0.1"));
}

}  // namespace
}  // namespace kemet::scores
