// The screens' layout files: a broken one is refused at load with one line naming the file and the entry
// (a missing or unknown entry, a misspelt field, a bad colour, style, anchor, sprite or text key, a
// pressable thing under the touch grid, a text under the readable size), and a sound one resolves its
// anchors, styles and tap areas as the entries say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "scenes/LayoutContent.h"
#include "support/CaseName.h"
#include "support/ShippedContent.h"

namespace fs = std::filesystem;

namespace kemet {
namespace {

using test::kContent;
using test::Shipped;

// Runs the layout loader against a private copy of the shipped layout folder, so a test can damage
// a file without touching the real one. SetUp makes the copy, a test changes it through Edit or by
// writing the file directly, and Load then returns either the resolved layouts or an error text.
// The first tests check how good entries resolve. The parameterised suite derived from this
// fixture takes its damage and the expected message from a table of rows. Changes stay on disk
// between loads within one test, so later steps build on earlier ones.
class LayoutContentTest : public test::BrokenContentFixture {
  protected:
    void SetUp() override {
        BrokenContentFixture::SetUp();
        // Comes after the base SetUp because Dir() is built on the base's root. Without a
        // recursive option the copy takes the folder's own files and does not descend into
        // subfolders.
        fs::copy(kContent / "layout", Dir());
    }
    fs::path Dir() const { return root / "layout"; }
    // Caption keys are checked against the shipped sheets, which is why an invented key fails
    // here. Call it again after a change: a result already held does not follow the files.
    LayoutContentResult Load() const { return LoadLayoutContent(Dir(), &Shipped::Get().localization); }
};

TEST_F(LayoutContentTest, TheShippedLayoutsLoadAndTheirEntriesAreInReach) {
    const LayoutContentResult result = Load();
    ASSERT_TRUE(result) << result.error;
    // A lower bound, so that an empty set of layouts cannot pass by giving the loop below nothing
    // to check.
    EXPECT_GE(result.layouts->files.size(), 12u);
    // GoogleTest evaluates the streamed message only on failure, so front() is not reached when
    // the list of faults is empty.
    for (const auto& [name, file] : result.layouts->files)
        EXPECT_TRUE(LayoutReachFaults(file).empty()) << name << ": " << LayoutReachFaults(file).front();
}

// An anchored offset runs from the parent's edge to the same edge of the entry, while the resolved
// position is that of the entry's centre, measured from the parent's centre with y growing
// downwards.
TEST_F(LayoutContentTest, AnchorsMeasureFromTheParentsEdgeToTheEntrysOwn) {
    // The HUD's way back and its first counter were placed by their centres before they had anchors.
    const LayoutContentResult shipped = Load();
    ASSERT_TRUE(shipped) << shipped.error;
    const engine::LayoutFile& hud = (*shipped.layouts)["hud"];
    EXPECT_EQ(hud["Hud/backButton"].at.x, -216);
    EXPECT_EQ(hud["Hud/backButton"].at.y, 424);
    EXPECT_EQ(hud["Hud/Counter"].at.y, -440);

    // A 100 x 50 goal line 10 right and 20 down of each anchor of the 540 x 960 canvas.
    struct Case {
        const char* anchor;
        float x, y;
    };
    // For top-left, x is -270 + 10 + 50 = -210 and y is -480 + 20 + 25 = -435. For bottom-right
    // the half size is subtracted instead: 270 + 10 - 50 = 230 and 480 + 20 - 25 = 475.
    const Case cases[] = {{"center", 10, 20},       {"top", 10, -435},          {"bottom", 10, 475},
                          {"left", -210, 20},       {"right", 230, 20},         {"top-left", -210, -435},
                          {"top-right", 230, -435}, {"bottom-left", -210, 475}, {"bottom-right", 230, 475}};
    for (const Case& c : cases) {
        // Each pass overwrites the same three fields, so the file needs no restoring between
        // anchors.
        Edit(Dir() / "hud.json", [&](engine::Json& j) {
            j["ObjectiveText"]["anchor"] = c.anchor;
            j["ObjectiveText"]["at"] = {10, 20};
            j["ObjectiveText"]["size"] = {100, 50};
        });
        const LayoutContentResult result = Load();
        ASSERT_TRUE(result) << result.error;
        const engine::LayoutEntry& line = (*result.layouts)["hud"]["ObjectiveText"];
        // Exact comparison of floats works here because the half sizes and offsets are whole
        // numbers.
        EXPECT_EQ(line.at.x, c.x) << c.anchor;
        EXPECT_EQ(line.at.y, c.y) << c.anchor;
    }
}

TEST_F(LayoutContentTest, StylesLieUnderTheEntrysOwnFieldsAndTapTrueIsTheWholeEntry) {
    const LayoutContentResult result = Load();
    ASSERT_TRUE(result) << result.error;
    const engine::LayoutFile& hud = (*result.layouts)["hud"];
    // The action style gives the picture and the caption's look; the entry its own caption text.
    const engine::LayoutEntry& explore = hud["Hud/TileActions/discoverButton"];
    EXPECT_EQ(explore.sprite, "button");
    EXPECT_EQ(explore.text.key, "hud.explore");
    EXPECT_EQ(explore.text.size, 22);
    EXPECT_EQ(explore.text.shrinkTo, 14);
    EXPECT_EQ(explore.text.wrap, engine::TextLook::Wrap::None);
    EXPECT_EQ(explore.text.color, engine::Color::Hex(0x2a170c));
    // A caption's own font wins over its style's.
    EXPECT_EQ((*result.layouts)["menu"]["MainColumn/OpenCampaignStartOptions"].text.size, 40);
    const engine::LayoutEntry& card = hud["Hud/buildingsPanel/Card"];
    // Must stop the test when tap is unset, since the next lines dereference it.
    ASSERT_TRUE(card.tap);
    EXPECT_EQ(card.tap->x, card.Size().x);
    EXPECT_EQ(card.tap->y, card.Size().y);
}

TEST_F(LayoutContentTest, ATextThatSaysNothingOfItsFitShrinksToTheReadableFloorWhereItIsDrawn) {
    const LayoutContentResult shipped = Load();
    ASSERT_TRUE(shipped) << shipped.error;
    const engine::TextLook& tagline = (*shipped.layouts)["menu"]["MainColumn/Tagline"].text;
    EXPECT_EQ(tagline.shrinkTo, engine::kMinTextSize);
    EXPECT_EQ(tagline.measureScale, 1);
    // Its own floor stays; 0 keeps the size.
    EXPECT_EQ((*shipped.layouts)["story"]["DialoguePanel/WomanNarrator/Bubble/DialogueText"].text.shrinkTo,
              17);

    // Drawn twice as large: the floor is half as many of its own units, and it is measured as drawn.
    Edit(Dir() / "hud.json", [](engine::Json& j) { j["ObjectiveText"]["scale"] = 2; });
    LayoutContentResult scaled = Load();
    ASSERT_TRUE(scaled) << scaled.error;
    const engine::TextLook& objective = (*scaled.layouts)["hud"]["ObjectiveText"].text;
    // The refusal messages below quote a floor of 14: at scale 2 that is 7 of the entry's own
    // units, drawn at 14 again.
    EXPECT_EQ(objective.shrinkTo, engine::kMinTextSize / 2);
    EXPECT_EQ(objective.measureScale, 2);

    // The scale of 2 from the previous edit is still in the file. An explicit 0 must survive
    // loading as 0 and not be replaced by the default floor, while Floor() still reports a real
    // size.
    Edit(Dir() / "hud.json", [](engine::Json& j) { j["ObjectiveText"]["shrinkTo"] = 0; });
    LayoutContentResult kept = Load();
    ASSERT_TRUE(kept) << kept.error;
    EXPECT_EQ((*kept.layouts)["hud"]["ObjectiveText"].text.shrinkTo, 0);
    EXPECT_EQ((*kept.layouts)["hud"]["ObjectiveText"].text.Floor(), 18);
}

// One row of the table: a single change to one layout file and the start of the message it must
// cause.
struct Broken {
    const char* name;
    const char* file;
    std::function<void(engine::Json&)> edit;
    // Compared as a prefix, so a row may stop before the part of the message it does not care
    // about.
    const char* error;  // after the file's path
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Broken. Without it a failing case would print the struct as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.name;
}

// The fixture already brings the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class BrokenLayoutTest : public LayoutContentTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenLayoutTest, IsRefusedNamingTheFileAndTheEntry) {
    const Broken& c = GetParam();
    Edit(Dir() / c.file, c.edit);
    const LayoutContentResult result = Load();
    EXPECT_FALSE(result);
    const std::string expected = (Dir() / c.file).string() + ": " + c.error;
    // substr clamps to the length of the error, so a short or empty error fails the comparison
    // instead of throwing.
    EXPECT_EQ(result.error.substr(0, expected.size()), expected) << result.error;
}

using J = engine::Json;
// Walks down from the Hud entry through the children objects: {"buildingsPanel", "Card"} reaches
// Hud, children, buildingsPanel, children, Card. It returns a reference into the document, so
// assigning or erasing changes the file being edited. A name that does not exist is created, which
// the unknown entry case uses; a typo in a path therefore adds an entry rather than failing here.
J& Hud(J& j, std::initializer_list<const char*> path) {
    J* at = &j["Hud"];
    for (const char* p : path)
        at = &(*at)["children"][p];
    return *at;
}

// In the expected messages a slash steps into a child entry and a dot names a field of it. Keep
// each row to one fault, as the test compares a single message from its start.
const Broken kBroken[] = {
    {"an entry the screen builds is missing", "hud.json",
     [](J& j) { j["Hud"]["children"].erase("backButton"); },
     "Hud/backButton: missing (the screen builds a button here)"},
    {"an entry no screen builds", "hud.json",
     [](J& j) {
         Hud(j, {"Extra"}) = {{"size", {10, 10}}};
     },
     "Hud/Extra: unknown entry: no screen builds it"},
    {"a misspelt field", "hud.json",
     [](J& j) {
         // The correct size stays beside the misspelt one, so the complaint is about the unknown
         // field and not about a missing size.
         Hud(j, {"backButton"})["szie"] = {96, 64};
     },
     "Hud/backButton.szie: unknown field for a button"},
    {"a style bringing a field the kind has not", "hud.json",
     [](J& j) { j["ObjectiveText"]["style"] = "action"; },
     "ObjectiveText.sprite: unknown field for a label (from style \"action\")"},
    {"a style nobody wrote", "hud.json", [](J& j) { j["ObjectiveText"]["style"] = "fancy"; },
     "ObjectiveText.style: no style \"fancy\" in styles.json"},
    {"a colour that is no colour", "hud.json", [](J& j) { j["ObjectiveText"]["color"] = "#12345"; },
     "ObjectiveText.color: expected a colour"},
    {"a colour the palette has not", "hud.json", [](J& j) { j["ObjectiveText"]["color"] = "mauve"; },
     "ObjectiveText.color: expected a colour"},
    {"a fraction over 1", "hud.json",
     [](J& j) {
         j["ObjectiveText"]["color"] = {0.5, 1.5, 0};
     },
     "ObjectiveText.color: expected a colour"},
    {"a button narrower than a finger", "hud.json",
     [](J& j) {
         // Just the width is too small, since 64 passes the limit of 44; one short side is enough
         // for a refusal.
         Hud(j, {"backButton"})["size"] = {40, 64};
     },
     "Hud/backButton: takes presses on 40 x 64, under the 44 x 44 a finger needs"},
    {"a tap area under the grid", "hud.json",
     [](J& j) {
         // The message quotes the tap area, not the entry's size: an explicit tap is what gets
         // measured.
         Hud(j, {"buildingsPanel", "ScrollLeft"})["tap"] = {30, 140};
     },
     "Hud/buildingsPanel/ScrollLeft: takes presses on 30 x 140"},
    {"a tap area shrunk by its scale", "settings.json",
     [](J& j) { j["settingsPanel"]["children"]["ToggleTutorial"]["scale"] = 4; },
     "settingsPanel/ToggleTutorial: takes presses on 56 x 36"},
    {"a text under the readable size", "hud.json", [](J& j) { j["ObjectiveText"]["font"] = 12; },
     "ObjectiveText: text can be drawn at 12, under the 14"},
    {"a text that shrinks under the readable size", "hud.json",
     [](J& j) {
         // The font itself is left alone; the size the text may shrink to is what breaks the
         // limit.
         Hud(j, {"AverageProductionDialog", "Text"})["shrinkTo"] = 10;
     },
     "Hud/AverageProductionDialog/Text: text can be drawn at 10"},
    {"a shrink floor over the font", "hud.json", [](J& j) { j["ObjectiveText"]["shrinkTo"] = 30; },
     "ObjectiveText.shrinkTo: must be from 0 to the font size"},
    {"a caption's key in no sheet", "hud.json",
     [](J& j) {
         Hud(j, {"tileDescriptionPanel", "CloseDescription"})["caption"]["text"] = "hud.nowhere";
     },
     "Hud/tileDescriptionPanel/CloseDescription.caption.text: localization key \"hud.nowhere\" is not in the "
     "sheets"},
    {"a misspelt caption field", "hud.json",
     [](J& j) {
         Hud(j, {"tileDescriptionPanel", "CloseDescription"})["caption"]["fnot"] = 20;
     },
     "Hud/tileDescriptionPanel/CloseDescription.caption.fnot: unknown field for a caption"},
    {"a row member with a place of its own", "hud.json",
     [](J& j) {
         // Zero offsets are refused too: it is the presence of the field that counts, not its
         // value.
         Hud(j, {"TileActions", "buildButton"})["at"] = {0, 0};
     },
     "Hud/TileActions/buildButton.at: a row places its members"},
    {"a list entry with a place of its own", "hud.json",
     [](J& j) {
         Hud(j, {"buildingsPanel", "Card"})["at"] = {4, 4};
     },
     "Hud/buildingsPanel/Card.at: the screen places this entry itself"},
    {"a size the screen sets itself", "hud.json",
     [](J& j) {
         Hud(j, {"RefusalLine"})["size"] = {120, 40};
     },
     "Hud/RefusalLine.size: the screen sizes this entry itself"},
    {"an anchor in a parent without a size", "settings.json",
     [](J& j) {
         // The dot in SelectLanguage.English belongs to the child's name and is not a further
         // level of the path.
         j["settingsPanel"]["children"]["LanguageRow"]["children"]["SelectLanguage.English"]["anchor"] =
             "top";
     },
     "settingsPanel/LanguageRow/SelectLanguage.English.anchor: its parent has no size to anchor to"},
    {"an anchor that is no edge", "hud.json", [](J& j) { j["ObjectiveText"]["anchor"] = "middle"; },
     "ObjectiveText.anchor: expected center, top,"},
    {"a picture it needs left out", "hud.json",
     [](J& j) {
         Hud(j, {"buildingGO", "BuildSelectedBuilding"}).erase("unaffordable");
     },
     "Hud/buildingGO/BuildSelectedBuilding.unaffordable: missing"},
    {"a number it needs left out", "hud.json", [](J& j) { Hud(j, {"Counter"}).erase("step"); },
     "Hud/Counter.step: missing"},
    {"an empty sprite name", "hud.json", [](J& j) { Hud(j, {"buildingsPanel"})["sprite"] = ""; },
     "Hud/buildingsPanel.sprite: empty sprite name"},
    {"a tap that is false", "hud.json",
     [](J& j) {
         Hud(j, {"buildingsPanel", "Card"})["tap"] = false;
     },
     "Hud/buildingsPanel/Card.tap: leave it out"},
    {"a negative size", "hud.json",
     [](J& j) {
         j["ObjectiveText"]["size"] = {-5, 30};
     },
     "ObjectiveText.size: a size is not negative"},
    {"a font that is no number", "hud.json", [](J& j) { j["ObjectiveText"]["font"] = "big"; },
     "ObjectiveText.font: expected a number"},
    {"a text that is a key and words", "hud.json",
     [](J& j) {
         // The caption keeps its text key, so the added literal makes two sources for the same
         // words.
         Hud(j, {"tileDescriptionPanel", "CloseDescription"})["caption"]["literal"] = "Shut";
     },
     "Hud/tileDescriptionPanel/CloseDescription.caption.literal: a text is a key or a literal, not both"},
    {"a label without its size", "hud.json", [](J& j) { j["ObjectiveText"].erase("size"); },
     "ObjectiveText.size: missing"},
    {"a palette colour that is no colour", "styles.json", [](J& j) { j["colors"]["ink"] = "inky"; },
     "colors.ink: expected"},
    {"a style that holds children", "styles.json",
     [](J& j) { j["styles"]["action"]["children"] = J::object(); },
     "styles.action.children: a style holds looks only"},
};

// ValuesIn copies the rows, and CaseName supplies the test name for each. GoogleTest needs those
// names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenLayoutTest, ::testing::ValuesIn(kBroken), test::CaseName<Broken>);

TEST_F(LayoutContentTest, TheFolderHoldsTheScreensFilesAndNoOthers) {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before Load reads it.
    std::ofstream(Dir() / "extra.json") << "{}";
    LayoutContentResult result = Load();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, (Dir() / "extra.json").string() + ": no screen reads this file");

    // The extra file goes first, leaving the missing story.json as the one fault for the next
    // load.
    fs::remove(Dir() / "extra.json");
    fs::remove(Dir() / "story.json");
    result = Load();
    EXPECT_EQ(result.error, (Dir() / "story.json").string() + ": cannot be read");

    // Cut off after the colon, so the file exists and can be read but does not parse.
    std::ofstream(Dir() / "story.json") << "{ \"DialoguePanel\": ";
    result = Load();
    EXPECT_NE(result.error.find("story.json: not valid JSON"), std::string::npos) << result.error;
}

// The duplicate is written into the raw text because a parsed object holds one value per key, so
// Edit could not produce it.
TEST_F(LayoutContentTest, AKeyWrittenTwiceIsRefusedRatherThanOneKeptSilently) {
    std::string text;
    {
        // The inner block closes the input stream before the same file is opened for writing
        // below.
        std::ifstream in(Dir() / "hud.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string line = "\"ObjectiveText\": {";
    const std::size_t at = text.find(line);
    // The search depends on the exact spacing in hud.json; if that changes, the test stops here
    // instead of inserting at a bogus position.
    ASSERT_NE(at, std::string::npos);
    // Goes right after the opening brace, ahead of the font already there, and its trailing comma
    // joins it to the fields that follow.
    text.insert(at + line.size(), "\"font\": 30, ");
    std::ofstream(Dir() / "hud.json") << text;
    const LayoutContentResult result = Load();
    EXPECT_EQ(result.error, (Dir() / "hud.json").string() + ": ObjectiveText.font: written twice");
}

}  // namespace
}  // namespace kemet
