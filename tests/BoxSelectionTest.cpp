// The start-bonus panel of the real menu: the campaign's Start opens it only when there is a box to
// choose, opening it undoes every earlier choice, a box is chosen and dropped without touching the
// stored count, and a level started with boxes takes one of each and plays with their bonus.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "meta/BoxSelection.h"
#include "meta/SelectBox.h"
#include "model/SettingsKeys.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "scenes/GameScene.h"
#include "support/MenuSceneFixture.h"

using namespace kemet;

namespace {

// The tests drive the menu by pressing buttons by name, then compare four places that hold a
// choice: the box itself, its count label, the transfer object that carries bonuses into the
// level, and the stored counts. The counts must be stored before the menu opens, and the panel
// must be open before a box is pressed. A choice lives in the box and the transfer object until
// the play button starts the level, and then the stored count drops. This list names the eight
// kinds one test chooses together.
constexpr CurrencyType kOffered[] = {CurrencyType::population, CurrencyType::food,    CurrencyType::wood,
                                     CurrencyType::stone,      CurrencyType::gold,    CurrencyType::faith,
                                     CurrencyType::house,      CurrencyType::forester};

struct Boxes : fixtures::MenuSceneFixture {
    explicit Boxes(std::initializer_list<std::pair<CurrencyType, int32_t>> owned) {
        // The name and the counts are stored before OpenMenu, so the menu finds them when it
        // opens.
        settings::Set(settings, settings::playerName, std::string_view("Ahmose"));
        for (auto [kind, n] : owned)
            settings::SetCurrencyCount(settings, kind, n);
        OpenMenu();
        EXPECT_TRUE(Press("OpenCampaignStartOptions"));
    }
    // Needs a kind that has a box in the scene, because the found object and its component are
    // used without a null check.
    SelectBox& Box(CurrencyType kind) const {
        return *e.Find("SelectBox." + std::string(CurrencyTypeName(kind)), true)->GetComponent<SelectBox>();
    }
    // The count on the label, which differs from Owned while a box is chosen: with one house
    // stored and chosen it reads "0" and Owned still gives 1.
    std::string Shown(CurrencyType kind) const {
        return LabelText("boxCount." + std::string(CurrencyTypeName(kind)));
    }
    SceneTransferObject& transfer() const { return *SceneTransferObject::current; }
    int32_t Owned(CurrencyType kind) const { return settings::GetCurrencyCount(settings, kind); }
    // Taken from the loaded shop content, so the expectations follow a change of the bonus
    // amounts.
    int32_t Bonus(CurrencyType kind) const { return content->shop.Bonus(kind); }
    // A scene change does not show in sceneName right after the press. Two steps of zero length
    // run frames without moving time, then 0.15 of game time passes; call this before checking the
    // scene.
    void Settle() {
        e.Step(0);
        e.Step(0);
        e.Advance(0.15);
    }
};

}  // namespace

TEST(BoxSelectionTest, WithNothingToChooseStartIsOneTapIntoTheLevel) {
    Boxes f({{CurrencyType::ticket, 3}});  // a ticket is no start bonus
    ASSERT_TRUE(f.Press("StartCampaign"));
    f.Settle();
    EXPECT_EQ(f.e.sceneName(), kGameSceneName);
}

TEST(BoxSelectionTest, OwningABoxStartOffersThePanelFirst) {
    Boxes f({{CurrencyType::stone, 1}});
    ASSERT_TRUE(f.Press("StartCampaign"));
    f.Settle();
    // Checked after the same wait that brings the previous test into the level, so a start that is
    // merely late cannot pass for no start.
    EXPECT_NE(f.e.sceneName(), kGameSceneName);
    EXPECT_TRUE(f.Showing("boxSelectionPanel"));
    EXPECT_TRUE(f.Showing("playButtonCampaign"));
    EXPECT_EQ(f.Shown(CurrencyType::stone), "1");
}

TEST(BoxSelectionTest, OpeningThePanelAgainUndoesEveryChoiceOfEveryKind) {
    Boxes f({{CurrencyType::population, 1},
             {CurrencyType::food, 1},
             {CurrencyType::wood, 1},
             {CurrencyType::stone, 1},
             {CurrencyType::gold, 1},
             {CurrencyType::faith, 1},
             {CurrencyType::house, 1},
             {CurrencyType::forester, 1}});
    ASSERT_TRUE(f.Press("StartCampaign"));
    // Asserted press by press: if a box were never chosen, the checks after reopening would hold
    // without anything having been undone.
    for (CurrencyType kind : kOffered)
        ASSERT_TRUE(f.Press("SelectBox." + std::string(CurrencyTypeName(kind))));
    // Eight boxes are chosen but the list holds two tiles, so most kinds give an amount and no
    // tile.
    ASSERT_EQ(f.transfer().bonusTiles.size(), 2u);
    ASSERT_TRUE(f.Press("CloseBoxSelectionPanel"));
    // Nothing is checked between closing and reopening, so the test fixes the state after the
    // second opening and not which of the two steps clears it.
    ASSERT_TRUE(f.Press("StartCampaign"));
    for (CurrencyType kind : kOffered) {
        SCOPED_TRACE(CurrencyTypeName(kind));
        EXPECT_FALSE(f.Box(kind).isSelected);
        // The picture is checked apart from the flag, since a box could be reset and still look
        // chosen.
        EXPECT_EQ(f.Box(kind).resourceImage->sprite, f.Box(kind).unselectedSprite);
        EXPECT_EQ(f.Shown(kind), "1");
        EXPECT_EQ(f.transfer().GetBonus(kind), 0);
    }
    EXPECT_TRUE(f.transfer().bonusTiles.empty());
}

TEST(BoxSelectionTest, ABoxIsChosenAndDroppedWithoutTouchingTheStoredCount) {
    Boxes f({{CurrencyType::house, 1}});
    ASSERT_TRUE(f.Press("StartCampaign"));
    ASSERT_TRUE(f.Press("SelectBox.house"));
    EXPECT_EQ(f.Shown(CurrencyType::house), "0");
    EXPECT_EQ(f.transfer().GetBonus(CurrencyType::house), f.Bonus(CurrencyType::house));
    // Comparing the whole list also rules out a second House or a tile of another kind.
    EXPECT_EQ(f.transfer().bonusTiles, std::vector<TileType>{TileType::House});
    EXPECT_EQ(f.Owned(CurrencyType::house), 1) << "taken only when the level starts";
    ASSERT_TRUE(f.Press("SelectBox.house"));
    EXPECT_EQ(f.Shown(CurrencyType::house), "1");
    EXPECT_EQ(f.transfer().GetBonus(CurrencyType::house), 0);
    EXPECT_TRUE(f.transfer().bonusTiles.empty()) << "the one occurrence removed";
    // None left of a kind: refused with the shake, nothing chosen.
    ASSERT_TRUE(f.Press("SelectBox.food"));
    // The press itself returns true even for a kind with none left, so the refusal has to be read
    // from the box and the bonus.
    EXPECT_FALSE(f.Box(CurrencyType::food).isSelected);
    EXPECT_EQ(f.transfer().GetBonus(CurrencyType::food), 0);
    EXPECT_TRUE(f.e.tweens().IsTweening(f.e.Find("SelectBox.food")));
}

TEST(BoxSelectionTest, ALevelStartedWithTwoBoxesTakesOneOfEachAndPlaysWithThem) {
    // Three different counts keep the kinds apart: food goes from 2 to 1, house from 3 to 2, and
    // wood stays at 4.
    Boxes f({{CurrencyType::food, 2}, {CurrencyType::house, 3}, {CurrencyType::wood, 4}});
    ASSERT_TRUE(f.Press("StartCampaign"));
    ASSERT_TRUE(f.Press("SelectBox.food"));
    ASSERT_TRUE(f.Press("SelectBox.house"));
    // Kept from before the level starts; its start amounts and start buildings are the base for
    // the sums below.
    const LevelTemplate* level = f.transfer().currentLevelTemplate;
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(f.Press("playButtonCampaign"));
    f.Settle();
    // Asserted because the managers used below belong to the running level and are dereferenced
    // unchecked.
    ASSERT_EQ(f.e.sceneName(), kGameSceneName);
    EXPECT_EQ(f.Owned(CurrencyType::food), 1);
    EXPECT_EQ(f.Owned(CurrencyType::house), 2);
    EXPECT_EQ(f.Owned(CurrencyType::wood), 4) << "not chosen, not taken";
    EXPECT_EQ(StatsManager::current->food, level->foodStart + f.Bonus(CurrencyType::food));
    EXPECT_EQ(StatsManager::current->wood, level->woodStart);
    int houses = 0;
    MapManager& map = *MapManager::current;
    for (int32_t x = 0; x < map.width; ++x)
        for (int32_t y = 0; y < map.height; ++y)
            houses += map.TileAt(x, y)->tileType == TileType::House;
    // Counted from the level's own plan, so the test does not depend on which level starts: with
    // two planned houses the map must hold three.
    const auto planned = std::ranges::count(level->startBuildings, TileType::House);
    EXPECT_EQ(houses, planned + 1) << "the house box's house beside the camp";
}
