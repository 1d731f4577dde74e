// The OpenGL probe's child answers while the content loads; the window takes its first line without
// waiting for the child to end (it unloads a GL driver for tens of milliseconds), and an answer kept
// for the display is taken at once, a late answer from the child refreshing it for the next start.
// The children here are shell commands standing in for `kemet --probe-gl`.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/GlProbe.h"
#include "engine/services/Files.h"

namespace kemet {
namespace {

using Clock = std::chrono::steady_clock;
const char* kFile = "cache/gl-renderer.txt";

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string Kept(const engine::IFileSystem& files) {
    return GlProbe::Remembered(files.ReadText(kFile).value_or(""), GlProbe::DisplayKey());
}

TEST(GlProbeTest, TheFirstLineIsTheAnswerWhileTheChildGoesOn) {
    GlProbe probe({"/bin/sh", "-c", "echo 'Fake GL 4.6'; exec sleep 20"});
    probe.Start();
    const Clock::time_point asked = Clock::now();
    EXPECT_EQ(probe.Result(10.0), "Fake GL 4.6");
    EXPECT_LT(SecondsSince(asked), 5.0) << "waited for the child's exit";
}

TEST(GlProbeTest, AChildThatSaysNothingWholeGivesNoAnswer) {
    GlProbe probe({"/bin/sh", "-c", "printf 'half a line'; exit 3"});
    probe.Start();
    EXPECT_EQ(probe.Result(10.0), "");
}

TEST(GlProbeTest, AnAnswerKeptForTheDisplayIsTakenAtOnce) {
    engine::MemoryFileSystem files;
    ASSERT_TRUE(files.WriteAtomic(kFile, GlProbe::WithRemembered("", GlProbe::DisplayKey(), "Kept GL")));
    GlProbe probe({"/bin/sh", "-c", "exec sleep 20"});
    probe.Start();
    probe.RememberIn(&files, kFile);
    const Clock::time_point asked = Clock::now();
    EXPECT_EQ(probe.Result(10.0), "Kept GL");
    EXPECT_LT(SecondsSince(asked), 5.0) << "waited for the child although the answer was kept";
    probe.Finish();
    EXPECT_EQ(Kept(files), "Kept GL") << "a child that never answered changes nothing";
}

TEST(GlProbeTest, AFreshAnswerIsKeptAndALateOneRefreshesIt) {
    engine::MemoryFileSystem files;
    {
        GlProbe probe({"/bin/sh", "-c", "echo 'Old GL'"});
        probe.Start();
        probe.RememberIn(&files, kFile);
        EXPECT_EQ(probe.Result(10.0), "Old GL");
        EXPECT_EQ(Kept(files), "Old GL");
    }
    // The display's renderer changed: this start still draws with the kept one, the next with the new.
    GlProbe probe({"/bin/sh", "-c", "echo 'New GL'; exec sleep 20"});
    probe.Start();
    probe.RememberIn(&files, kFile);
    EXPECT_EQ(probe.Result(10.0), "Old GL");
    probe.Finish(/*lateSeconds=*/10.0);
    EXPECT_EQ(Kept(files), "New GL");
}

TEST(GlProbeTest, EachDisplayKeepsItsOwnLine) {
    std::string text = GlProbe::WithRemembered("", "host DISPLAY=:0", "GPU A");
    text = GlProbe::WithRemembered(text, "host DISPLAY=:1", "llvmpipe");
    text = GlProbe::WithRemembered(text, "host DISPLAY=:0", "GPU B");
    EXPECT_EQ(GlProbe::Remembered(text, "host DISPLAY=:0"), "GPU B");
    EXPECT_EQ(GlProbe::Remembered(text, "host DISPLAY=:1"), "llvmpipe");
    EXPECT_EQ(GlProbe::Remembered(text, "host DISPLAY=:2"), "");
    EXPECT_EQ(GlProbe::Remembered("no tab here\n\n", "no tab here"), "");
    for (int i = 0; i < 40; ++i)
        text = GlProbe::WithRemembered(text, "host DISPLAY=:" + std::to_string(10 + i), "GPU");
    EXPECT_EQ(GlProbe::Remembered(text, "host DISPLAY=:49"), "GPU");
    EXPECT_EQ(GlProbe::Remembered(text, "host DISPLAY=:1"), "") << "the oldest go beyond sixteen";
}

}  // namespace
}  // namespace kemet
