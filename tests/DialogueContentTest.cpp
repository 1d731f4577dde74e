// The dialogues content: the shipped file has a story for every level and every tutorial slot a
// trigger plays; a broken file is refused naming the entry, and a level whose story is missing is left
// out naming the level's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "scenes/DialogueContent.h"
#include "scenes/GameContent.h"
#include "support/CaseName.h"
#include "support/ShippedContent.h"
#include "ui/TutorialManager.h"

namespace kemet {
namespace {

using test::kContent;
using test::Shipped;

// One way to spoil the shipped dialogues: edit changes the parsed JSON in place, and error is a
// fragment that the loader's message must contain, so a row can leave out the file path and any
// wording it does not pin.
struct BrokenDialogue {
    const char* name;
    std::function<void(engine::Json&)> edit;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenDialogue. A failing case then prints its name.
void PrintTo(const BrokenDialogue& c, std::ostream* os) {
    *os << c.name;
}

// Serves both the plain tests and the parameterized one. GetParam has a value only inside TEST_P
// bodies; calling it from a TEST_F aborts.
class DialogueContentTest : public test::BrokenContentFixture,
                            public ::testing::WithParamInterface<BrokenDialogue> {
  protected:
    std::filesystem::path File() const { return root / "dialogues.json"; }
    // Checks line keys against the shipped sheets, so unedited lines resolve and a refusal comes
    // from the edit alone.
    DialogueContentResult Load() { return LoadDialogueFile(File(), &Shipped::Get().localization); }
};

TEST_F(DialogueContentTest, TheShippedDialoguesTellEveryLevelsStoryAndFillEverySlot) {
    const DialogueContentResult shipped =
        LoadDialogueFile(kContent / "dialogues" / "dialogues.json", &Shipped::Get().localization);
    ASSERT_TRUE(shipped) << shipped.error;
    const DialogueContent& d = *shipped.dialogues;
    for (const char* id : {"saqqara", "busiris", "aburawash", "memphis", "giza", "easterndesert", "iunu",
                           "canopus", "alexandria", "dj"}) {
        const SingleDialogue* story = d.Story(id);
        ASSERT_NE(story, nullptr) << id;
        EXPECT_FALSE(story->tutorial) << id << " is the scribe's";
        EXPECT_GE(story->dialogueLines.size(), 3u) << id;
    }
    const std::vector<const SingleDialogue*> slots = d.TutorialSlots();
    // Stops here on a wrong size, because the loops below index slots up to kSlotCount - 1.
    ASSERT_EQ(slots.size(), static_cast<size_t>(TutorialManager::kSlotCount));
    // Compared both ways below: a triggered slot must have a dialogue, and a slot outside the set
    // must hold null.
    const std::set<int> triggered(TutorialManager::kTriggeredSlots.begin(),
                                  TutorialManager::kTriggeredSlots.end());
    for (int slot = 0; slot < TutorialManager::kSlotCount; ++slot)
        EXPECT_EQ(slots[slot] != nullptr, triggered.count(slot) == 1) << "slot " << slot;
    // The first level's lessons, in the order the chain plays them.
    for (int slot : {0, 2, 3, 5, 4, 6})
        EXPECT_EQ(slots[slot]->levelID, 0) << "slot " << slot;
    EXPECT_TRUE(slots[TutorialManager::kSlotCount - 1]->levelID > 0)
        << "the last lesson, which switches the tutorial off, is not the first level's";
}

TEST_F(DialogueContentTest, ALevelNamingNoStoryIsLeftOutNamingItsFile) {
    // The folder must exist before the single file is copied into it.
    std::filesystem::create_directories(root / "dialogues");
    std::filesystem::copy(kContent / "dialogues" / "dialogues.json", root / "dialogues" / "dialogues.json");
    for (const char* folder : {"scene", "campaign", "quests", "encyclopedia", "shop", "layout"})
        std::filesystem::copy(kContent / folder, root / folder, std::filesystem::copy_options::recursive);
    // The weekly challenge: the one level the campaign does not need.
    Edit(root / "levels" / "challenge.json", [](engine::Json& j) { j["dialogue"] = "djj"; });
    const GameContentResult loaded = LoadGameContent(root, &Shipped::Get().localization);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.content->Level(-1), nullptr);
    EXPECT_NE(loaded.content->Level(0), nullptr);
    // Exactly one warning shows that no other level was dropped, and guards the index on the next
    // line.
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_NE(loaded.warnings[0].find("challenge.json: dialogue: \"djj\" is no story of"), std::string::npos)
        << loaded.warnings[0];
}

// The shipped file is read, spoiled in memory and written under root, so the shipped copy stays as
// it was and each case starts from a valid document.
TEST_P(DialogueContentTest, RefusesTheFileNamingTheEntry) {
    const BrokenDialogue& c = GetParam();
    engine::Json json = Read(kContent / "dialogues" / "dialogues.json");
    c.edit(json);
    Write(File(), json);
    const DialogueContentResult result = Load();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    // rfind with position 0 can match only at the very start, so this tests a prefix: the message
    // has to open with the path.
    EXPECT_EQ(result.error.rfind(File().string(), 0), 0u) << "starts with the file: " << result.error;
}

// Looks an entry up by its slot value, not its array index, so the cases survive reordering. The
// reference points into j, so assigning through it edits the document.
engine::Json& Slot(engine::Json& j, int slot) {
    for (engine::Json& entry : j["tutorial"])
        if (entry["slot"] == slot) return entry;
    // A case whose slot has gone from the shipped file fails here instead of loading an unspoiled
    // file.
    throw std::runtime_error("no slot");
}

// Some edits break two rules at once. Turning slot 5 into 4 gives two 4s and leaves 5 empty, yet
// the row expects "given twice"; turning 6 into 7 also empties 6, yet the row expects the
// complaint about 7. So a bad entry has to be reported before a missing slot. The erased entry is
// picked by index, which is why its message stops before the slot number.
const BrokenDialogue kBroken[] = {
    {"a line key in no sheet", [](engine::Json& j) { j["stories"][2]["lines"][1] = "story.nowhere"; },
     "stories[2].lines[1]: \"story.nowhere\" is in no localization sheet"},
    {"a tutorial slot left out", [](engine::Json& j) { j["tutorial"].erase(j["tutorial"].begin() + 3); },
     "tutorial: no dialogue for slot"},
    {"a slot nothing plays", [](engine::Json& j) { Slot(j, 6)["slot"] = 7; },
     "slot: 7 is no slot a trigger plays"},
    {"a slot past the last", [](engine::Json& j) { Slot(j, 13)["slot"] = 14; }, "slot: 14 is no slot"},
    {"a slot twice", [](engine::Json& j) { Slot(j, 5)["slot"] = 4; }, "slot: 4 is given twice"},
    {"a typing speed of 0", [](engine::Json& j) { j["lettersPerSecond"] = 0; },
     "lettersPerSecond: the typing speed must be above 0"},
    {"a negative typing speed", [](engine::Json& j) { j["lettersPerSecond"] = -20; },
     "lettersPerSecond: the typing speed must be above 0"},
    {"no loading time", [](engine::Json& j) { j["loadingSeconds"] = 0; }, "loadingSeconds: must be above 0"},
    {"a story twice", [](engine::Json& j) { j["stories"][1]["id"] = "saqqara"; },
     "stories[1].id: \"saqqara\" is used twice"},
    {"an unknown narrator", [](engine::Json& j) { j["stories"][0]["narrator"] = "priest"; },
     "stories[0].narrator: expected \"scribe\" or \"overseer\""},
    {"a dialogue without lines", [](engine::Json& j) { Slot(j, 9)["lines"] = engine::Json::array(); },
     "lines: a dialogue needs at least one line"},
    {"a tutorial of no level", [](engine::Json& j) { Slot(j, 8)["levelID"] = 9; }, "levelID: expected -1"},
    {"an unknown key", [](engine::Json& j) { j["stories"][0]["speaker"] = "x"; },
     "stories[0].speaker: unknown field"},
};

// Each row runs the TEST_P body once under a name from CaseName, so row names must stay distinct;
// GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Broken, DialogueContentTest, ::testing::ValuesIn(kBroken),
                         test::CaseName<BrokenDialogue>);

}  // namespace
}  // namespace kemet
