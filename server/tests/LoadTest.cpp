// The load tool against an in-process server: a short bounded run must be clean.
#include <gtest/gtest.h>

#include "LoadOptions.h"
#include "LoadRun.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

TEST(ScoreServerLoad, AShortRunMixesEveryKindWithoutErrors) {
    TestServerConfig config;
    // A limiter with rate zero refuses nothing. All four connections come from the one loopback
    // address, so uploads refused for coming too fast could otherwise end up in the error count.
    config.options.uploadRate = 0;
    TestServer server(std::move(config));
    load::LoadConfig load;
    // The port is only known once the server is up, so the target is built from server.port()
    // after construction. setTarget returns the reason for a refusal, which the assertion prints.
    ASSERT_EQ(load::setTarget("http://127.0.0.1:" + std::to_string(server.port()), load), "");
    load.duration = std::chrono::milliseconds(300);
    load.connections = 4;
    load.players = 50;
    load.weekId = kThisWeek;
    const auto result = load::runLoad(load);
    EXPECT_GT(result.requests, 40u);
    EXPECT_EQ(result.errors, 0u);
    // A total alone would hide a kind that was never sent, so each kind must have had at least one
    // request.
    for (const auto& kind : result.kinds)
        EXPECT_GT(kind.requests, 0u);
    EXPECT_LE(result.p50Ms, result.p99Ms);
    // The run was asked for 0.3 s. The wide bound catches a run that fails to end, not a slow
    // machine.
    EXPECT_LT(result.seconds, 10.0);
}

TEST(ScoreServerLoad, OnlyTargetsOnThisMachine) {
    load::LoadConfig c;
    EXPECT_EQ(load::setTarget("https://[::1]:9443/x", c), "");
    EXPECT_EQ(c.port, 9443);
    // Private addresses and a public name are refused, but so are two loopback targets: one for
    // its ftp scheme and one for having no scheme at all.
    for (const char* url : {"https://10.0.0.1:8443", "http://192.168.0.2:80", "https://example.org:443",
                            "ftp://127.0.0.1:21", "127.0.0.1:8443"})
        EXPECT_NE(load::setTarget(url, c), "") << url;
}

TEST(ScoreServerLoad, ReadsItsCommandLine) {
    const auto o =
        load::parseLoadOptions({"--target", "http://localhost:9000", "--seconds", "5", "--connections", "8",
                                "--idle", "0", "--slow-interval", "250", "--seed", "7"});
    ASSERT_TRUE(o) << o.error;
    EXPECT_EQ(o.value->config.scheme, "http");
    EXPECT_EQ(o.value->config.port, 9000);
    EXPECT_EQ(o.value->config.duration, std::chrono::seconds(5));
    EXPECT_EQ(o.value->config.connections, 8);
    EXPECT_EQ(o.value->config.slowInterval, std::chrono::milliseconds(250));
    EXPECT_EQ(o.value->config.seed, 7u);
    EXPECT_FALSE(o.value->help);

    // Whole messages are compared, so a change of wording in the parser has to be made here too.
    // 601 and 0 lie just outside their ranges of 1 to 600 and 1 to 4096.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--seconds", "601"}, "--seconds needs a whole number from 1 to 600, got \"601\""},
        {{"--connections", "0"}, "--connections needs a whole number from 1 to 4096, got \"0\""},
        {{"--target", "https://10.0.0.1:8443"},
         "--target: refusing a target off this machine: 10.0.0.1, got \"https://10.0.0.1:8443\""},
        {{"--ca"}, "--ca needs a value"},
        {{"--verbose"}, "unknown option \"--verbose\""},
    };
    for (const auto& [args, error] : refused)
        EXPECT_EQ(load::parseLoadOptions(args).error, error) << args[0];
    // Every option the tool takes is in its help.
    for (const char* name : {"--target", "--seconds", "--connections", "--players", "--seed", "--ca",
                             "--idle", "--slow", "--slow-interval", "--help"})
        EXPECT_NE(load::loadUsage().find(std::string("\n  ") + name + " "), std::string::npos) << name;
}

}  // namespace
}  // namespace kemet::scores::test
