/*
 * Checks the program-wide log: lines get a prefix for their level, go into a buffer of limited
 * size and are copied to stderr while the echo is on. The tests write through the static functions
 * and read the buffer back with Lines, Contains and Count. Buffer and echo switch are shared by
 * the whole process, so the fixture resets them around each test. The last test writes from
 * several threads at once and expects no line to be lost or mixed with another.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        Log::Clear();
        // The echo is switched back on, so tests that run later in the same process still show
        // their log lines.
        Log::SetEcho(true);
    }
};

TEST_F(LogTest, LevelsPrefixLinesAndKeepOrder) {
    struct Case {
        // The three levels are static functions with one signature, so a plain function pointer
        // can choose between them.
        void (*write)(std::string_view);
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {&Log::Info, "Map loaded", "Map loaded"},
        {&Log::Warning, "No save found", "Warning: No save found"},
        {&Log::Error, "Cannot read week 12", "Error: Cannot read week 12"},
        {&Log::Info, "", ""},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        c.write(c.text);
        expected.emplace_back(c.line);
    }
    EXPECT_EQ(Log::Lines(), expected);
}

TEST_F(LogTest, ClearEmptiesTheBuffer) {
    Log::Info("one");
    Log::Error("two");
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_FALSE(Log::Contains("one"));
}

TEST_F(LogTest, ContainsAndCountMatchSubstringsPerLine) {
    Log::Info("Built farm at 3,4");
    Log::Info("Built farm at 5,6 next to farm");  // two matches, one line
    Log::Warning("Not enough food");

    EXPECT_TRUE(Log::Contains("farm at 5"));
    EXPECT_TRUE(Log::Contains("Warning: Not"));
    EXPECT_FALSE(Log::Contains("granary"));
    // Count gives the number of lines that match, not of matches: "farm" occurs three times here,
    // but in two lines.
    EXPECT_EQ(Log::Count("farm"), 2u);
    EXPECT_EQ(Log::Count("Built"), 2u);
    EXPECT_EQ(Log::Count("Warning: "), 1u);
    EXPECT_EQ(Log::Count("granary"), 0u);
    // The empty text is part of any line, so this counts the whole buffer.
    EXPECT_EQ(Log::Count(""), 3u);
}

TEST_F(LogTest, BufferKeepsOnlyTheNewestLines) {
    const std::size_t total = Log::kMaxLines + 25;
    for (std::size_t i = 0; i < total; ++i)
        Log::Info("line " + std::to_string(i));
    const std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), Log::kMaxLines);
    EXPECT_EQ(lines.front(), "line 25");
    EXPECT_EQ(lines.back(), "line " + std::to_string(total - 1));
}

TEST_F(LogTest, EchoWritesPlainLinesToStderrOnlyWhenOn) {
    Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Log::Info("Day 3");
    Log::Warning("Low water");
    Log::Error("Save failed");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Day 3\nWarning: Low water\nError: Save failed\n");

    Log::SetEcho(false);
    ::testing::internal::CaptureStderr();
    Log::Info("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Log::Contains("quiet"));  // the buffer is kept either way
}

TEST_F(LogTest, LinesFromManyThreadsArriveWholeAndComplete) {
    // 8 threads with 400 lines each make 3200. The buffer has to hold that many, or the size check
    // below would fail because old lines were dropped; raise these numbers with Log::kMaxLines in
    // mind.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Taking turns between two levels mixes prefixed and plain lines. Half of the 3200
                // lines, 1600, must carry the prefix.
                if (i % 2 == 0) {
                    Log::Info("thread " + std::to_string(t) + " item " + std::to_string(i));
                } else {
                    Log::Warning("thread " + std::to_string(t) + " item " + std::to_string(i));
                }
            }
        });
    }
    // The log is read after the threads have ended, so no line can still be on its way.
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t) {
        // The text after the number closes it, so thread 1 would not also match thread 10 if there
        // were more threads. A torn line would miss this pattern and lower the count.
        EXPECT_EQ(Log::Count("thread " + std::to_string(t) + " item "), static_cast<std::size_t>(kPerThread));
    }
    EXPECT_EQ(Log::Count("Warning: thread "), static_cast<std::size_t>(kThreads * kPerThread / 2));
}

}  // namespace
}  // namespace engine
