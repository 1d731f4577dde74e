// What the game process echoes to stderr: warnings and errors by default, every line with --verbose;
// the driver's "log" command returns every line either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The status starts at -1, so a run whose process could not be opened fails the status check
// instead of passing as a clean exit.
struct GameRun {
    std::vector<Json> replies;
    std::string stderrText;
    int status = -1;
};

// A start and an unreadable campaign save: the start logs info lines, continuing logs a warning.
GameRun RunGame(const std::string& flags) {
    // For a parameterized test this name contains a slash, as in
    // "EchoesWarningsAlwaysAndInfoOnlyWhenVerbose/Default". The loop turns it into a dash so that
    // the tag stays a single path component.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag;
    for (char ch : std::string(info->name()))
        tag += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '-';
    const fs::path dir =
        fs::temp_directory_path() / ("kemet-verbose-" + tag + "-" + std::to_string(::getpid()));
    // Process ids are reused, so a directory left behind by an earlier run could carry the same
    // name.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Each unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the game process reads it.
    std::ofstream(dir / "data" / "campaign_save.json") << "{ not a save";
    std::ofstream(dir / "commands.jsonl") << "{\"cmd\":\"continue\"}\n"
                                             "{\"cmd\":\"start\",\"level\":0}\n"
                                             "{\"cmd\":\"log\"}\n";
    // Fixed arguments built here; nothing from outside reaches the command line.
    const std::string cmd = std::string("'") + KEMET_BINARY + "' --headless " + flags +
                            " --seed 3 --data-dir '" + (dir / "data").string() + "' < '" +
                            (dir / "commands.jsonl").string() + "' 2> '" + (dir / "stderr.txt").string() +
                            "'";
    GameRun run;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::string out;
        char buf[4096];
        // The pipe carries stdout only, as the shell sends stderr to a file. Reading to the end
        // before pclose keeps the child from blocking on a full pipe.
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        // Waits for the process to end, so stderr.txt is complete when it is read below. The
        // result is a wait status, which is 0 only for a normal exit with code 0.
        run.status = pclose(p);
        std::istringstream lines(out);
        // With exceptions off, a line that is not JSON becomes a discarded value and still counts
        // as a reply.
        for (std::string line; std::getline(lines, line);)
            run.replies.push_back(Json::parse(line, nullptr, false));
    }
    std::ifstream err(dir / "stderr.txt");
    run.stderrText.assign(std::istreambuf_iterator<char>(err), {});
    fs::remove_all(dir);
    return run;
}

struct Case {
    const char* name;
    std::string flags;
    bool infoEchoed;
};

// Cases print as their names in gtest's output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class VerboseEchoTest : public ::testing::TestWithParam<Case> {};

TEST_P(VerboseEchoTest, EchoesWarningsAlwaysAndInfoOnlyWhenVerbose) {
    const Case& c = GetParam();
    const GameRun run = RunGame(c.flags);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    // One reply per line of commands.jsonl; the fatal check also guards the indexing below.
    ASSERT_EQ(run.replies.size(), 3u) << run.stderrText;
    EXPECT_EQ(run.replies[0]["ok"], false);  // the save is set aside
    EXPECT_EQ(run.replies[1]["ok"], true);

    EXPECT_NE(run.stderrText.find("Warning: Saved game "), std::string::npos) << run.stderrText;
    // Comparing presence with the flag tests both directions: the line must be missing by default
    // and present with --verbose.
    EXPECT_EQ(run.stderrText.find("Scenario started") != std::string::npos, c.infoEchoed) << run.stderrText;

    bool warned = false, started = false;
    for (const Json& line : run.replies[2]["lines"]) {
        // rfind from position 0 can only match at the start, so this is a prefix test; the saved
        // game text after it may vary.
        warned |= line.get<std::string>().rfind("Warning: Saved game ", 0) == 0;
        started |= line == "Scenario started";
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(started) << "the log keeps every line whatever is echoed";
}

INSTANTIATE_TEST_SUITE_P(Echo, VerboseEchoTest,
                         ::testing::Values(Case{"Default", "", false}, Case{"Verbose", "--verbose", true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // gtest appends this after the slash in the test name, so it also
                             // keeps the two cases' directories apart.
                             return std::string(info.param.name);
                         });

}  // namespace
