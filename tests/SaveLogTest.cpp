// A save can be large: saving and loading log its size and path, and the whole text only when the log
// is verbose.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "model/SaveData.h"
#include "persistence/SaveManager.h"
#include "support/GameSceneFixture.h"

namespace kemet {
namespace {

// One echo level and whether the full save text is expected in the log at that level.
struct Case {
    const char* name;
    engine::Log::Level level;
    bool textLogged;
};

// Cases print as their names in gtest's output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SaveLogTest : public ::testing::TestWithParam<Case> {
  protected:
    // The echo level belongs to the log as a whole and not to a scene, so it would carry over into
    // later tests if it were not put back.
    void TearDown() override { engine::Log::SetEchoLevel(engine::Log::Level::kInfo); }
};

TEST_P(SaveLogTest, SizeAndPathAlwaysTheTextOnlyWhenVerbose) {
    const Case& c = GetParam();
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    SaveManager* saves = SaveManager::current;
    ASSERT_NE(saves, nullptr);
    engine::Log::SetEchoLevel(c.level);
    // Asked for before the log is cleared, because asking for a path writes a log line of its own.
    const std::string path = saves->CampaignSaveFilePath(true);

    engine::Log::Clear();
    ASSERT_TRUE(saves->SaveLevel());
    const std::optional<std::string> text = f.files.ReadText(path);
    ASSERT_TRUE(text.has_value());
    // A very short text could turn up in the log by chance and make the Contains checks below
    // meaningless.
    ASSERT_GT(text->size(), 100u);
    // The expected ending of both the save and the load line, built from the file as written. It
    // must appear once at either level.
    const std::string size = std::to_string(text->size()) + " bytes, " + path;
    EXPECT_EQ(engine::Log::Count("Game saved: " + size), 1u);
    EXPECT_EQ(engine::Log::Contains(*text), c.textLogged);

    // Without this, the text logged by the save would satisfy the check meant for the load.
    engine::Log::Clear();
    ASSERT_TRUE(saves->LoadLevel(true).has_value());
    EXPECT_EQ(engine::Log::Count("Save read: " + size), 1u);
    EXPECT_EQ(engine::Log::Contains(*text), c.textLogged);
}

INSTANTIATE_TEST_SUITE_P(Levels, SaveLogTest,
                         ::testing::Values(Case{"Quiet", engine::Log::Level::kWarning, false},
                                           Case{"Verbose", engine::Log::Level::kInfo, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Gives the test instances readable names in place of index numbers.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kemet
