// The load tool against an in-process server: a short bounded run must be clean.
#include <gtest/gtest.h>

#include "LoadRun.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

TEST(ScoreServerLoad, AShortRunMixesEveryKindWithoutErrors) {
    TestServerConfig config;
    // A rate of 0 turns the limiter off. All connections come from one address and would otherwise
    // share a single bucket.
    config.options.uploadRate = 0;
    TestServer server(std::move(config));
    load::LoadConfig load;
    // setTarget returns an error text, so the empty string means the target was accepted and
    // filled in.
    ASSERT_EQ(load::setTarget("http://127.0.0.1:" + std::to_string(server.port()), load), "");
    load.duration = std::chrono::milliseconds(300);
    load.connections = 4;
    load.players = 50;
    load.weekId = kThisWeek;
    const auto result = load::runLoad(load);
    EXPECT_GT(result.requests, 40u);
    EXPECT_EQ(result.errors, 0u);
    // Every kind of request must have run at least once, or a clean result would say nothing about
    // it.
    for (const auto& kind : result.kinds)
        EXPECT_GT(kind.requests, 0u);
    EXPECT_LE(result.p50Ms, result.p99Ms);
    EXPECT_LT(result.seconds, 10.0);
}

TEST(ScoreServerLoad, OnlyTargetsOnThisMachine) {
    load::LoadConfig c;
    EXPECT_EQ(load::setTarget("https://[::1]:9443/x", c), "");
    EXPECT_EQ(c.port, 9443);
    // Three hosts that are not this machine, a scheme that is not HTTP, and an address with no
    // scheme.
    for (const char* url : {"https://10.0.0.1:8443", "http://192.168.0.2:80", "https://example.org:443",
                            "ftp://127.0.0.1:21", "127.0.0.1:8443"})
        EXPECT_NE(load::setTarget(url, c), "") << url;
}

}  // namespace
}  // namespace kemet::scores::test
