// Which lines reach stderr at each echo level; the kept lines are all of them whatever is echoed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Case {
    const char* name;
    Log::Level level;
    bool echo;
    std::string echoed;
    bool verbose;
};

// Cases print as their names in gtest's output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LogEchoLevelTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        Log::Clear();
        Log::SetEchoLevel(Log::Level::kInfo);
    }
};

TEST_P(LogEchoLevelTest, EchoesLinesAtOrAboveTheLevelAndKeepsAll) {
    const Case& c = GetParam();
    Log::SetEchoLevel(c.level);
    Log::SetEcho(c.echo);
    EXPECT_EQ(Log::EchoLevel(), c.level);
    EXPECT_EQ(Log::Verbose(), c.verbose);
    ::testing::internal::CaptureStderr();
    Log::Info("Map loaded");
    Log::Warning("Low water");
    Log::Error("Save failed");
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    Log::SetEcho(false);
    EXPECT_EQ(echoed, c.echoed);
    EXPECT_EQ(Log::Lines(),
              (std::vector<std::string>{"Map loaded", "Warning: Low water", "Error: Save failed"}));
}

const Case kCases[] = {
    {"Info", Log::Level::kInfo, true, "Map loaded\nWarning: Low water\nError: Save failed\n", true},
    {"Warning", Log::Level::kWarning, true, "Warning: Low water\nError: Save failed\n", false},
    {"Error", Log::Level::kError, true, "Error: Save failed\n", false},
    // Muting the echo keeps the level, and with it whether bulky detail is logged.
    {"InfoMuted", Log::Level::kInfo, false, "", true},
    {"WarningMuted", Log::Level::kWarning, false, "", false},
};

INSTANTIATE_TEST_SUITE_P(Levels, LogEchoLevelTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine
