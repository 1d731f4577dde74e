// One leaderboard row: a medal for the first three ranks and the number for the rest, the time in game
// years with one decimal whatever the locale, and the player's own row marked only when both the trimmed
// name and the id match the stored ones; a reused row gets its own background back.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "scores/SingleLeaderboardItem.h"
#include "support/RecordingRenderer.h"

namespace kemet {
namespace {

// Each call makes a new sprite, so two sprites differ by pointer even if they had the same name.
// The checks below compare these pointers and never read the name.
engine::SpritePtr Sprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

// Every test starts with the stored player "Nefertiti", id 123456, so a row given that pair is the
// player's own, while "Ahmose" with 111111 matches neither half. Tests that need another stored
// state change settings_ or the service pointer themselves, since the row reads them through the
// engine.
class LeaderboardItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The log keeps its lines in static state shared by all tests, so it is emptied here;
        // otherwise the count of warnings in WithoutSettingsTheRowIsShownUnmarked could include
        // lines from an earlier test.
        engine::Log::Clear();
        engine_.services.settings = &settings_;
        settings::Set(settings_, settings::playerName, "Nefertiti");
        settings::Set(settings_, settings::playerID, 123456);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // A row as the leaderboard's template builds it: medals authored visible, the row's own background.
    SingleLeaderboardItem* Row() {
        // The row's parts hang under one object, and every field is wired before the single step
        // at the end, so the component's first frame already finds its images, icons and labels.
        engine::Object* o = engine_.CreateObject("Row");
        auto* row = o->AddComponent<SingleLeaderboardItem>();
        row->buttonBackground = o->AddComponent<engine::Image>();
        row->buttonBackground->sprite = rowSprite_;
        // All rows of one test share the same two sprites, so a row's state can be read from which
        // pointer its background holds.
        row->playerBackground = playerSprite_;
        row->goldIcon = engine_.CreateObject("Gold", o);
        row->silverIcon = engine_.CreateObject("Silver", o);
        row->bronzeIcon = engine_.CreateObject("Bronze", o);
        row->rankText = engine_.CreateObject("Rank", o)->AddComponent<engine::Label>();
        row->nameText = engine_.CreateObject("Name", o)->AddComponent<engine::Label>();
        row->scoreText = engine_.CreateObject("Score", o)->AddComponent<engine::Label>();
        engine_.Step(1.0f / 60);
        return row;
    }
    static bool Marked(const SingleLeaderboardItem* row) {
        // Compares pointers, not pictures: the row counts as marked only while its background
        // image holds the very sprite set as playerBackground.
        return row->buttonBackground->sprite == row->playerBackground;
    }

    // Declared before engine_, so it is destroyed after it and the pointer in the engine's
    // services stays valid for the engine's whole life.
    engine::MemorySettings settings_;
    engine::Engine engine_;
    engine::SpritePtr rowSprite_ = Sprite("row");
    engine::SpritePtr playerSprite_ = Sprite("player");
};

TEST_F(LeaderboardItemTest, TheFirstThreeRanksShowTheirMedalAndNoNumber) {
    SingleLeaderboardItem* row = Row();
    struct Case {
        int32_t rank;
        bool gold, silver, bronze;
    };
    // The same row serves all three cases, so each pass also checks that the medal of the pass
    // before is hidden: rank 2 must switch off the gold icon that rank 1 switched on.
    for (const Case& c :
         {Case{1, true, false, false}, Case{2, false, true, false}, Case{3, false, false, true}}) {
        SCOPED_TRACE(c.rank);
        row->DisplayLeaderboardItem(c.rank, 36, "Ahmose", 111111);
        EXPECT_EQ(row->goldIcon->activeSelf(), c.gold);
        EXPECT_EQ(row->silverIcon->activeSelf(), c.silver);
        EXPECT_EQ(row->bronzeIcon->activeSelf(), c.bronze);
        // The label's whole object is switched off, so it is the object's active state that is
        // checked here and not an empty text.
        EXPECT_FALSE(row->rankText->gameObject->activeSelf());
    }
}

TEST_F(LeaderboardItemTest, RankFourShowsItsNumberAndNoMedal) {
    SingleLeaderboardItem* row = Row();
    row->DisplayLeaderboardItem(1, 36, "Ahmose", 111111);  // a reused row that had a medal
    row->DisplayLeaderboardItem(4, 36, "Ahmose", 111111);
    EXPECT_FALSE(row->goldIcon->activeSelf());
    EXPECT_FALSE(row->silverIcon->activeSelf());
    EXPECT_FALSE(row->bronzeIcon->activeSelf());
    EXPECT_TRUE(row->rankText->gameObject->activeSelf());
    EXPECT_EQ(row->rankText->text, "4");
    row->DisplayLeaderboardItem(125, 36, "Ahmose", 111111);
    EXPECT_EQ(row->rankText->text, "125");
}

TEST_F(LeaderboardItemTest, TheScoreIsShownInGameYearsWithOneDecimal) {
    SingleLeaderboardItem* row = Row();
    // The score comes in units of which 36 make one game year: 36 / 36 gives "1.0" and 54 / 36
    // gives "1.5".
    row->DisplayLeaderboardItem(4, 36, "Ahmose", 111111);
    EXPECT_EQ(row->scoreText->text, "1.0");
    row->DisplayLeaderboardItem(4, 54, "Ahmose", 111111);
    EXPECT_EQ(row->scoreText->text, "1.5");
    // A zero score and a whole number of years still carry their decimal: 0 gives "0.0", and 3600
    // / 36 gives "100.0".
    EXPECT_EQ(SingleLeaderboardItem::FormatYears(0), "0.0");
    EXPECT_EQ(SingleLeaderboardItem::FormatYears(3600), "100.0");
    EXPECT_EQ(row->nameText->text, "Ahmose");
}

// A C++ locale whose decimal mark is a comma; needs no locale installed on the machine.
struct CommaMark : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(LeaderboardItemTest, TheDecimalMarkIsAPointInAnyLocale) {
    // The locale takes ownership of the new facet and deletes it with its last user. A locale
    // built from a loose facet has no name, so making it global is no portable way to change the C
    // locale, which is why that one is set separately below.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaMark));
    // Copied into a string because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    // A C locale with a decimal comma too, where one is installed.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "cs_CZ.UTF-8");
    SingleLeaderboardItem* row = Row();
    row->DisplayLeaderboardItem(4, 54, "Ahmose", 111111);
    const std::string shown = row->scoreText->text;
    // Both locales are process-wide, so they are put back before the check, and the tests that
    // follow run under the earlier ones whatever the result. The text was copied out first.
    std::setlocale(LC_ALL, cBefore.c_str());
    std::locale::global(before);
    EXPECT_EQ(shown, "1.5");
}

TEST_F(LeaderboardItemTest, OnlyTheRowWithThePlayersNameAndIdIsMarked) {
    SingleLeaderboardItem* mine = Row();
    SingleLeaderboardItem* namesake = Row();
    mine->DisplayLeaderboardItem(4, 36, "Nefertiti", 123456);
    // Same name but another id: two players may share a name, so the name alone must not mark the
    // row.
    namesake->DisplayLeaderboardItem(5, 54, "Nefertiti", 654321);
    EXPECT_TRUE(Marked(mine));
    EXPECT_FALSE(Marked(namesake));
    EXPECT_EQ(namesake->buttonBackground->sprite, rowSprite_);
}

TEST_F(LeaderboardItemTest, TheIdAloneDoesNotMarkARow) {
    SingleLeaderboardItem* row = Row();
    // The mirror case: the id equals the stored one, but "Nefertari" is not "Nefertiti".
    row->DisplayLeaderboardItem(4, 36, "Nefertari", 123456);
    EXPECT_FALSE(Marked(row));
}

TEST_F(LeaderboardItemTest, NamesAreComparedTrimmed) {
    // Both sides carry blanks, the stored name a leading space and a trailing tab, the shown one
    // two trailing spaces, so trimming only one of them would fail the match.
    settings::Set(settings_, settings::playerName, " Nefertiti\t");
    SingleLeaderboardItem* row = Row();
    row->DisplayLeaderboardItem(4, 36, "Nefertiti  ", 123456);
    EXPECT_TRUE(Marked(row));
    // A blank inside the name is part of it. As the row was marked a moment ago, this also shows
    // that the mark is taken off.
    row->DisplayLeaderboardItem(4, 36, "Nefer titi", 123456);
    EXPECT_FALSE(Marked(row));
}

TEST_F(LeaderboardItemTest, AReusedRowGetsItsOwnBackgroundBack) {
    SingleLeaderboardItem* row = Row();
    row->DisplayLeaderboardItem(4, 36, "Nefertiti", 123456);
    ASSERT_TRUE(Marked(row));
    row->DisplayLeaderboardItem(4, 36, "Ahmose", 111111);
    EXPECT_EQ(row->buttonBackground->sprite, rowSprite_);
    // Marked, unmarked and marked again: giving the background back must not lose the player's
    // sprite for the next use.
    row->DisplayLeaderboardItem(4, 36, "Nefertiti", 123456);
    EXPECT_TRUE(Marked(row));
}

TEST_F(LeaderboardItemTest, WithoutAStoredNameNoRowIsThePlayers) {
    settings_.DeleteAll();
    SingleLeaderboardItem* row = Row();
    // An empty name and id 0 are what absent settings could easily be read as, so the missing name
    // itself has to rule out a match.
    row->DisplayLeaderboardItem(4, 36, "", 0);
    EXPECT_FALSE(Marked(row));
}

TEST_F(LeaderboardItemTest, WithoutSettingsTheRowIsShownUnmarked) {
    // Cleared before the row is made, so the component has no settings from its first frame on.
    // The name and id below would match the stored ones if they could still be reached.
    engine_.services.settings = nullptr;
    SingleLeaderboardItem* row = Row();
    row->DisplayLeaderboardItem(4, 54, "Nefertiti", 123456);
    row->DisplayLeaderboardItem(5, 54, "Nefertiti", 123456);
    EXPECT_FALSE(Marked(row));
    EXPECT_EQ(row->scoreText->text, "1.5");
    EXPECT_EQ(row->nameText->text, "Nefertiti");
    // Two rows of data were shown, yet the warning is counted once, so a full board does not flood
    // the log.
    EXPECT_EQ(engine::Log::Count("Warning: SingleLeaderboardItem: no stored settings"), 1u);
}

TEST_F(LeaderboardItemTest, NamesAreDrawnAsTheyStandNeverAsMarkup) {
    // Names other players uploaded (the server took them all), and the player's own from an older
    // version that let markup through: each is drawn as one plain run equal to the name, in the row's
    // own look, with no icon.
    const std::string names[] = {
        "<size=70>HUGE",   "<color=red>Red</color>",   "<b>bold</b>",
        "<sprite name=x>", "<sprite name=\"scarab\">", "two\\nlines",
        "real\nbreak",     "<color=#ff000080>x",       "a < b > c",
        "</color></size>",
    };
    SingleLeaderboardItem* row = Row();
    // A known box, text size 20 and no wrapping give the expectations below a fixed base: a name
    // read as markup would change the size or weight, or split into several runs.
    row->nameText->size = {300, 26};
    row->nameText->style.size = 20;
    row->nameText->wrap = false;
    engine::RecordingRenderer renderer;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The id matches in both passes, so the stored name alone decides the mark: first it is
        // still "Nefertiti", then it becomes the listed name.
        for (const bool own : {false, true}) {
            if (own) settings::Set(settings_, settings::playerName, name);
            row->DisplayLeaderboardItem(5, 36, name, 123456);
            EXPECT_EQ(Marked(row), own);
            // The renderer keeps what it recorded, so it is emptied to leave only this draw in the
            // counts.
            renderer.Clear();
            engine::DrawContext ctx{renderer, engine::Affine2::Translate(270, 480), nullptr, 0};
            row->nameText->Draw(ctx);
            const auto texts = renderer.Of(engine::RecordingRenderer::Kind::Text);
            // Stops the test here if the count is wrong, because the lines below index the first
            // run.
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0]->text, name);
            EXPECT_EQ(texts[0]->style.size, 20);
            EXPECT_FALSE(texts[0]->style.bold);
            EXPECT_TRUE(renderer.Of(engine::RecordingRenderer::Kind::Sprite).empty());
        }
        // Put back so that the next name again starts with a row that is not the player's.
        settings::Set(settings_, settings::playerName, "Nefertiti");
    }
}

}  // namespace
}  // namespace kemet
