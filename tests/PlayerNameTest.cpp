// The player's name: the panel opens (with the field focused) only when no name is stored; a name is
// refused when blank, when it holds a leaderboard separator, markup's "<" or ">" or a control character,
// or when it is longer than 16 code points in any script; an accepted name is stored as typed with a new
// player id from the engine's seeded random generator, the panel closes and the accept sound plays.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/MemorySettings.h"
#include "engine/ui/TextInput.h"
#include "model/SettingsKeys.h"
#include "scores/PlayerName.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

constexpr uint64_t kSeed = 20240611;

class PlayerNameFixture {
  protected:
    PlayerNameFixture() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine_.services.settings = &settings_;
    }
    ~PlayerNameFixture() { engine::Log::SetEcho(true); }

    // The menu's name panel, authored closed, with its field inside, and the component; started.
    PlayerName* Make() {
        panel_ = engine_.CreateObject("NamePanel");
        panel_->SetActive(false);
        engine::TextInput* field =
            engine_.CreateObject("NameField", panel_)->AddComponent<engine::TextInput>();
        name_ = engine_.CreateObject("PlayerName")->AddComponent<PlayerName>();
        name_->namePanel = panel_;
        name_->inputField = field;
        name_->playAccept = [this] { ++acceptSounds_; };
        engine_.Step(1.0f / 60);
        return name_;
    }
    bool Accept(const std::string& typed) {
        name_->inputField->text = typed;
        name_->AcceptName();
        return settings::Has(settings_, settings::playerName.key);
    }

    engine::MemorySettings settings_;
    engine::Engine engine_{kSeed};
    engine::Object* panel_ = nullptr;
    PlayerName* name_ = nullptr;
    int acceptSounds_ = 0;
};

class PlayerNameTest : public PlayerNameFixture, public ::testing::Test {};

TEST_F(PlayerNameTest, WithoutAStoredNameThePanelOpensWithTheFieldFocused) {
    PlayerName* p = Make();
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_TRUE(p->inputField->isFocused());
    EXPECT_EQ(p->inputField->characterLimit, PlayerName::kNameLimit);
    EXPECT_EQ(PlayerName::kNameLimit, 16);
}

TEST_F(PlayerNameTest, WithAStoredNameThePanelStaysClosed) {
    settings::Set(settings_, settings::playerName, "Hatshepsut");
    PlayerName* p = Make();
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_FALSE(p->inputField->isFocused());
    EXPECT_EQ(p->inputField->characterLimit, PlayerName::kNameLimit);
}

TEST_F(PlayerNameTest, AnyStoredNameCountsAsEntered) {
    // The key's presence is the test, whatever it holds.
    settings::Set(settings_, settings::playerName, "");
    Make();
    EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(PlayerNameTest, AnAcceptedNameClosesThePanelAndPlaysTheSound) {
    Make();
    ASSERT_TRUE(Accept("Ramesses"));
    EXPECT_EQ(settings::Get(settings_, settings::playerName), "Ramesses");
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_EQ(acceptSounds_, 1);
}

TEST_F(PlayerNameTest, ARefusedNameKeepsThePanelOpenAndStoresNothing) {
    Make();
    EXPECT_FALSE(Accept("   "));
    EXPECT_TRUE(engine::Log::Contains("blank or invalid name"));
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_FALSE(settings::Has(settings_, settings::playerID.key));
    EXPECT_EQ(acceptSounds_, 0);
}

TEST_F(PlayerNameTest, TheIdIsTheMenuStreamsNextDrawFromItsRange) {
    Make();
    engine::Random expected = engine_.metaRandom();  // the menu side's own stream
    ASSERT_TRUE(Accept("Khufu"));
    EXPECT_EQ(settings::Get(settings_, settings::playerID), expected.Range(100000, 1000000));
}

TEST_F(PlayerNameTest, AStoredNameWithoutAValidIdGetsANewOneAtTheStart) {
    // Kept apart by a kill between the two writes of an older version, or edited by hand: without an id
    // the boards would refuse the player at every start.
    for (std::optional<int32_t> stored : std::vector<std::optional<int32_t>>{
             std::nullopt, 0, 99999, 1000000, -123456, PlayerName::kMinPlayerID, 654321}) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "no id");
        engine::Log::Clear();
        settings_.DeleteAll();
        settings::Set(settings_, settings::playerName, "Hatshepsut");
        if (stored) settings::Set(settings_, settings::playerID, *stored);
        const bool valid = stored && PlayerName::IsPlayerID(*stored);
        Make();
        EXPECT_FALSE(panel_->activeSelf());
        const int32_t id = settings::Get(settings_, settings::playerID);
        EXPECT_TRUE(PlayerName::IsPlayerID(id)) << id;
        if (valid) EXPECT_EQ(id, *stored);
        EXPECT_EQ(engine::Log::Count("the stored name had no valid player id"), valid ? 0u : 1u);
        EXPECT_EQ(settings::Get(settings_, settings::playerName), "Hatshepsut");
    }
}

TEST_F(PlayerNameTest, EachAcceptedNameDrawsANewIdInRange) {
    Make();
    engine::Random expected = engine_.metaRandom();  // the menu side's own stream
    std::set<int32_t> ids;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(Accept("Player " + std::to_string(i)));
        const int32_t id = settings::Get(settings_, settings::playerID);
        ASSERT_EQ(id, expected.Range(100000, 1000000)) << "accept " << i;
        ASSERT_GE(id, 100000);
        ASSERT_LE(id, 999999);
        ids.insert(id);
    }
    EXPECT_GT(ids.size(), 1990u);  // a few repeats are possible among 900000 ids, no more
}

TEST_F(PlayerNameTest, TheSameSeedGivesTheSameId) {
    Make();
    ASSERT_TRUE(Accept("Khafre"));
    const int32_t first = settings::Get(settings_, settings::playerID);

    engine::MemorySettings otherSettings;
    engine::Engine other(kSeed);
    other.services.settings = &otherSettings;
    PlayerName* p = other.CreateObject("PlayerName")->AddComponent<PlayerName>();
    p->inputField = other.CreateObject("NameField")->AddComponent<engine::TextInput>();
    other.Step(1.0f / 60);
    p->inputField->text = "Khafre";
    p->AcceptName();
    EXPECT_EQ(settings::Get(otherSettings, settings::playerID), first);
}

TEST_F(PlayerNameTest, WithoutSettingsItWarnsOnceAndKeepsThePanelClosed) {
    engine_.services.settings = nullptr;
    Make();
    EXPECT_FALSE(panel_->activeSelf());
    name_->inputField->text = "Menkaure";
    name_->AcceptName();
    name_->AcceptName();
    EXPECT_EQ(engine::Log::Count("Warning: PlayerName: no stored settings"), 1u);
    EXPECT_EQ(acceptSounds_, 0);
}

TEST_F(PlayerNameTest, WithoutAFieldNothingIsAccepted) {
    Make();
    name_->inputField = nullptr;
    name_->AcceptName();
    EXPECT_FALSE(settings::Has(settings_, settings::playerName.key));
    EXPECT_TRUE(panel_->activeSelf());
}

struct NameCase {
    const char* name;
    std::string typed;
    bool accepted;
};

class PlayerNameTestTable : public PlayerNameFixture, public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTestTable, AcceptsOrRefusesTheTypedName) {
    const NameCase& c = GetParam();
    Make();
    EXPECT_EQ(PlayerName::IsAcceptableName(c.typed), c.accepted);
    EXPECT_EQ(Accept(c.typed), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(settings::Get(settings_, settings::playerName), c.typed);  // as typed, blanks and all
        const int32_t id = settings::Get(settings_, settings::playerID);
        EXPECT_GE(id, 100000);
        EXPECT_LE(id, 999999);
        EXPECT_FALSE(panel_->activeSelf());
        EXPECT_FALSE(engine::Log::Contains("blank or invalid name"));
    } else {
        EXPECT_FALSE(settings::Has(settings_, settings::playerID.key));
        EXPECT_TRUE(panel_->activeSelf());
        EXPECT_TRUE(engine::Log::Contains("blank or invalid name"));
    }
}

// 16 code points, 23 bytes.
const std::string kCzech16 = "Příliš žluťoučký";
// 17 Cyrillic letters (34 bytes) and 16.
const std::string kRussian17 = "Александропольски";
const std::string kRussian16 = "Александропольск";

INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameTestTable,
    ::testing::Values(
        NameCase{"empty", "", false}, NameCase{"spaces only", "   ", false},
        NameCase{"tabs and spaces only", "\t \t", false}, NameCase{"a semicolon", "Ra;mses", false},
        NameCase{"a comma", "Ra,mses", false}, NameCase{"a lone semicolon", ";", false},
        NameCase{"sixteen czech letters", kCzech16, true},
        NameCase{"seventeen russian letters", kRussian17, false},
        NameCase{"sixteen russian letters", kRussian16, true},
        NameCase{"seventeen ascii letters", "Amenhotepamenhote", false},
        NameCase{"sixteen ascii letters", "Amenhotepamenhot", true},
        NameCase{"leading and trailing blanks", "  Nefertari\t", true},
        NameCase{"a blank inside", "Tut ankh", true}, NameCase{"broken utf8", "Ra\xff", false},
        // Markup that a board reading it as such would draw huge, coloured or as an icon.
        NameCase{"a size tag", "<size=40>ME", false}, NameCase{"a colour tag", "<color=red>Ra", false},
        NameCase{"a sprite tag", "<sprite name=x>", false}, NameCase{"a lone less than", "Ra<", false},
        NameCase{"a lone greater than", ">Ra", false}, NameCase{"a line break inside", "Ra\nmses", false},
        NameCase{"a tab inside", "Ra\tmses", false}, NameCase{"a delete", "Ra\x7fmses", false},
        NameCase{"the first c1 control", "Ra\xc2\x80mses", false},
        NameCase{"the last c1 control", "Ra\xc2\x9fmses", false},
        NameCase{"a no break space after the c1 controls", "Ra\xc2\xa0mses", true},
        NameCase{"a letter of the c2 lead byte", "\xc2\xa9Ra", true}),
    test::CaseName<NameCase>);

TEST_F(PlayerNameTest, TheTableCountsCodePointsNotBytes) {
    EXPECT_EQ(PlayerName::CodePointCount(kCzech16), 16);
    EXPECT_GT(kCzech16.size(), 16u);
    EXPECT_EQ(PlayerName::CodePointCount(kRussian17), 17);
    EXPECT_EQ(PlayerName::CodePointCount(kRussian16), 16);
    EXPECT_EQ(PlayerName::CodePointCount("\xF0\x93\x80\x80"), 1);  // a hieroglyph
    EXPECT_EQ(PlayerName::CodePointCount("\xC3"), -1);
    EXPECT_EQ(PlayerName::CodePointCount("\xC0\xAF"), -1);  // overlong
}

TEST_F(PlayerNameTest, TrimmingTakesOnlySpacesAndTabsAtTheEnds) {
    EXPECT_EQ(PlayerName::TrimmedName("  Ra \t"), "Ra");
    EXPECT_EQ(PlayerName::TrimmedName("Tut ankh"), "Tut ankh");
    EXPECT_EQ(PlayerName::TrimmedName(" \t "), "");
    EXPECT_EQ(PlayerName::TrimmedName(""), "");
    EXPECT_EQ(PlayerName::TrimmedName("\tŽluť "), "Žluť");
}

}  // namespace
}  // namespace kemet
