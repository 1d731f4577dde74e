/*
 * Checks how the server's command line is parsed: accepted lines are read field by field from the
 * parsed value, refused ones by the error text that comes back instead. A parameterised suite
 * looks for a fragment of the error, and a later table compares whole messages. The last part ties
 * the help texts of the server and the load tool to the README, so an option added to either help
 * but not to its README section fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "LoadOptions.h"
#include "Options.h"

namespace kemet::scores {
namespace {

TEST(ScoreServerOptions, Defaults) {
    const auto o = parseOptions({});
    ASSERT_TRUE(o) << o.error;
    EXPECT_EQ(o.value->server.listen.host, "127.0.0.1");
    EXPECT_EQ(o.value->server.listen.port, 8443);
    EXPECT_EQ(o.value->db, "sqlite:kemet-scores.db");
}

TEST(ScoreServerOptions, ListenCertKeyAndDb) {
    // The brackets around an IPv6 address are syntax and are stripped from the host. "::" is not a
    // loopback address, yet it is accepted because a certificate and key are given; without them
    // such an address is refused, as the cases below show.
    const auto o = parseOptions({"--listen", "[::]:9443", "--cert", "c.pem", "--key", "k.pem", "--db",
                                 "postgresql://kemet@db/scores", "--upload-rate", "0.5"});
    ASSERT_TRUE(o) << o.error;
    EXPECT_EQ(o.value->server.listen.host, "::");
    EXPECT_EQ(o.value->server.listen.port, 9443);
    EXPECT_EQ(o.value->server.certFile, "c.pem");
    EXPECT_EQ(o.value->db, "postgresql://kemet@db/scores");
    EXPECT_DOUBLE_EQ(o.value->server.uploadRate, 0.5);
}

struct BadArgs {
    std::vector<std::string> args;
    std::string errorPart;
};

class ScoreServerBadOptions : public ::testing::TestWithParam<BadArgs> {};

TEST_P(ScoreServerBadOptions, RefusedWithAReason) {
    const auto o = parseOptions(GetParam().args);
    ASSERT_FALSE(o);
    EXPECT_NE(o.error.find(GetParam().errorPart), std::string::npos) << o.error;
}

// "::1:80" is refused because without brackets the port cannot be told from the address, and 70000
// because a port ends at 65535.
INSTANTIATE_TEST_SUITE_P(
    ScoreServerArgs, ScoreServerBadOptions,
    ::testing::Values(BadArgs{{"--listen", "0.0.0.0:8443"}, "refusing plain HTTP on 0.0.0.0"},
                      BadArgs{{"--listen", "192.168.1.4:80"}, "refusing plain HTTP"},
                      BadArgs{{"--cert", "c.pem"}, "--cert and --key go together"},
                      BadArgs{{"--listen", "127.0.0.1"}, "--listen needs ADDR:PORT"},
                      BadArgs{{"--listen", "::1:80"}, "--listen needs ADDR:PORT"},
                      BadArgs{{"--listen", "127.0.0.1:70000"}, "--listen needs ADDR:PORT"},
                      BadArgs{{"--threads", "0"}, "--threads needs a whole number of at least 1, got \"0\""},
                      BadArgs{{"--db"}, "needs a value"}, BadArgs{{"--verbose"}, "unknown option"}));

TEST(ScoreServerOptions, ARefusalNamesTheOptionAndTheValue) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--upload-rate", "-1"}, "--upload-rate needs a number of at least 0, got \"-1\""},
        {{"--cert", ""}, "--cert needs a file, got \"\""},
        {{"--quiet=yes"}, "--quiet takes no value, got \"yes\""},
        {{"--db"}, "--db needs a value"},
        {{"--verbose"}, "unknown option \"--verbose\""},
        // The first problem on the line is the one named.
        {{"--verbose", "--threads", "0"}, "unknown option \"--verbose\""},
        {{"--threads", "0", "--verbose"}, "--threads needs a whole number of at least 1, got \"0\""},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(parseOptions(args).error, error) << args[0];
    // --threads is given twice, and the later 8 replaces the 4 without an error.
    const auto last = parseOptions({"--threads", "4", "--threads", "8", "--quiet"});
    ASSERT_TRUE(last) << last.error;
    EXPECT_EQ(last.value->server.threads, 8) << "the last of a repeated option wins";
    EXPECT_TRUE(last.value->quiet);
}

// The options of a help text that the server README's section `heading` never names.
std::vector<std::string> unnamedInReadme(const std::string& help, const std::string& heading) {
    // If the README cannot be opened the text stays empty, the heading is not found, and the
    // caller sees "no section" rather than a pass.
    std::ifstream in(std::filesystem::path(KEMET_SCORES_SOURCE_DIR) / "README.md");
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string readme = whole.str();
    // The newlines on both sides make the heading match a whole line only, so a longer heading
    // that starts the same way is not taken for it.
    const std::size_t from = readme.find("\n" + heading + "\n");
    if (from == std::string::npos) return {"no section " + heading};
    // The search for the next "## " heading starts one past the newline of this one, or it would
    // find itself. In the last section find returns npos, and substr then stops at the end of the
    // text.
    const std::string section = readme.substr(from, readme.find("\n## ", from + 1) - from);
    std::vector<std::string> missing;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        // The name runs from the dashes to the next space: in "  --seconds N" that space is at 11,
        // so 9 characters are taken, "--seconds".
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        // The lookahead stops a longer option from standing in for a shorter one:
        // "--slow-interval" in the README does not count as naming "--slow".
        if (!std::regex_search(section, std::regex(name + "(?![-a-z])"))) missing.push_back(name);
    }
    return missing;
}

TEST(ScoreServerOptions, TheReadmeNamesEveryOptionOfTheHelp) {
    EXPECT_EQ(unnamedInReadme(usage(), "## Options"), std::vector<std::string>{});
    EXPECT_EQ(unnamedInReadme(load::loadUsage(), "## Load"), std::vector<std::string>{});
}

TEST(ScoreServerOptions, LoopbackAddresses) {
    for (const char* host : {"127.0.0.1", "127.8.9.10", "::1", "localhost"})
        EXPECT_TRUE(isLoopback(host)) << host;
    for (const char* host : {"0.0.0.0", "::", "10.0.0.1", "128.0.0.1", "example.org"})
        EXPECT_FALSE(isLoopback(host)) << host;
}

}  // namespace
}  // namespace kemet::scores
