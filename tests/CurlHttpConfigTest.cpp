// The real HTTP client's limits: zero or negative timeouts and sizes are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "engine/services/CurlHttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(CurlHttpConfigTest, RejectsNonPositiveLimits) {
    EXPECT_THROW(CurlHttpClient(CurlHttpOptions{.connectTimeout = 0ms}), std::invalid_argument);
    EXPECT_THROW(CurlHttpClient(CurlHttpOptions{.totalTimeout = -1ms}), std::invalid_argument);
    EXPECT_THROW(CurlHttpClient(CurlHttpOptions{.maxResponseBytes = 0}), std::invalid_argument);
    CurlHttpClient client;
    EXPECT_THROW(client.SetTimeouts(1s, 0ms), std::invalid_argument);
    EXPECT_EQ(client.Options().totalTimeout, CurlHttpOptions{}.totalTimeout);  // unchanged after a refusal
    client.SetTimeouts(1s, 4s);
    EXPECT_EQ(client.Options().connectTimeout, 1s);
    EXPECT_EQ(client.Options().totalTimeout, 4s);
}

}  // namespace
}  // namespace engine
