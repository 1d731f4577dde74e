// The heads-up display of the game scene, on a real scene from the real content: which action buttons a
// tile gets, the buildings list and its filter, the building in detail with its cost line, the
// production bars, the demolition question, the tile description, the refusal shake and a farm built by
// pressing the buttons a player would press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/SingleBuild.h"
#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRenderer.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "scenes/TileContent.h"
#include "support/HudScene.h"
#include "ui/AffordableIndicator.h"
#include "ui/BuildEntry.h"
#include "ui/ScrollIndicator.h"
#include "ui/UIManager.h"

namespace kemet {
namespace {

// One frame at sixty per second. Tests step by it when layout, counters or the removal of
// destroyed objects must catch up before they look again.
constexpr float kFrame = 1.0f / 60.0f;

// These are the object names in the scene, matched letter for letter, so "yesButtoon" has to stay
// spelled this way. The order matters too: ShownButtons reports in it, and each expected list is
// compared as a sequence, with harvestButton before chopButton for instance.
const char* const kActionButtons[] = {"backButton",     "buildButton",      "harvestButton",  "butcherButton",
                                      "demolishButton", "chopButton",       "discoverButton", "upgradeButton",
                                      "recruitButton",  "extinguishButton", "yesButtoon",     "noButton",
                                      "cureButton"};

// The base scene supplies the engine fixture, the managers and Press. This layer adds ways to find
// a suitable tile and to read back what the display shows, so that a test can alter a tile, select
// it and compare.
struct HudTest : test::HudScene {
    void SetUp() override {
        test::HudScene::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this return the
        // lines below would go on to dereference managers that may never have been set.
        if (HasFatalFailure()) return;
        ASSERT_EQ(map->tileDisplay, hud);
        ASSERT_EQ(game->hud, hud);
    }

    // Hands out the live template of the running level by reference, so what a test writes here is
    // what the game reads afterwards.
    LevelTemplate& Level() { return *SceneTransferObject::current->currentLevelTemplate; }
    // The catalogue's pointer also serves as the identity of a kind: tests compare it with
    // buildingTile instead of comparing contents.
    const TileTemplate* Template(TileType kind) { return f.content->tiles->Get(kind); }

    // The action buttons on show, in the order of kActionButtons.
    std::vector<std::string> ShownButtons() {
        std::vector<std::string> shown;
        for (const char* name : kActionButtons) {
            // The second argument makes the search include inactive objects. A button that is
            // merely hidden is therefore still found, and a null result means that the name is
            // missing from the scene.
            engine::Object* o = f.e.Find(name, true);
            EXPECT_NE(o, nullptr) << name;
            // This reads the object's own switch and not its parents', so it tells what the
            // display decided for this one button.
            if (o && o->activeSelf()) shown.push_back(name);
        }
        return shown;
    }

    // A cell the map lets the player explore (or not), other than the explored ones.
    SingleTile* Unexplored(bool explorable) {
        // The scan goes column by column and returns the first match, so the choice is the same on
        // each run. Null means that no cell qualifies, which callers assert before they use the
        // tile.
        for (int x = 0; x < map->width; ++x)
            for (int y = 0; y < map->height; ++y) {
                SingleTile* t = map->TileAt(x, y);
                // Empty cells are skipped, and explored ones are left out whichever answer is
                // wanted, because CanBeExplored is asked only about cells still under fog.
                if (t && !t->isExplored && map->CanBeExplored(x, y) == explorable) return t;
            }
        return nullptr;
    }

    // An explored plain: the start area always has one.
    SingleTile* ExploredOf(TileType kind) {
        // The order is that of Unexplored: lowest x first, then lowest y. The kind is read from
        // the live tileType, so a tile whose kind a test has changed is found, or missed, under
        // its new kind.
        for (int x = 0; x < map->width; ++x)
            for (int y = 0; y < map->height; ++y) {
                SingleTile* t = map->TileAt(x, y);
                if (t && t->isExplored && t->tileType == kind) return t;
            }
        return nullptr;
    }

    // The live entries of the buildings list (the container's first child aside).
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        const auto& children = hud->buildingsContainer->children();
        // Replaced entries stay among the children until the engine has stepped. Leaving out those
        // marked for destruction lets a test read the list straight after it was reopened.
        for (size_t i = 1; i < children.size(); ++i)
            if (!children[i]->destroyPending()) names.push_back(children[i]->name);
        return names;
    }

    // Makes an option with no price, which a test then adjusts. Every option carries the same
    // buildingName whatever its kind, yet the list entries are expected as "Well" or "Dam": an
    // entry's object name follows the tile template, not this text key.
    SingleBuild Option(TileType kind, TileType required = TileType::None) {
        SingleBuild b;
        b.buildingName = "tile.farm";
        b.buildingTile = Template(kind);
        b.requieredTileType = required;
        b.activeSprite = "button_active";
        b.inactiveSprite = "button_inactive";
        return b;
    }
};

// --- the action buttons ---

struct TileFlags {
    // Shown in the trace when a case fails. The cases use designated initialisers, which must
    // follow the order of declaration, so a new flag has to be placed with that in mind.
    const char* what;
    // With this and the next flag both false, the case runs on an explored plain. If both were
    // set, this one would win, since it is tested first.
    bool unexploredExplorable = false;  // an unexplored cell the map lets the player explore
    bool unexploredClosed = false;      // an unexplored cell it does not
    bool isBuild = false, isDestructable = false, isOnFire = false, isPlagued = false;
    bool isChopable = false, isHarvestable = false, isButcherable = false, isRecruitable = false;
    bool isUpgradable = false;
    // True makes sure that the tile has at least one building option; false empties its list.
    bool withBuilds = false;
    // Written in the order of kActionButtons, because the comparison is between sequences.
    std::vector<std::string> expected;
};

// The cases pin how flags outrank one another. Fire leaves only the way back and extinguishing,
// plague puts the cure in place of the upgrade, and a building hides the build button. Fog that
// cannot be explored yet hides chopping but still offers an upgrade, unless the tile is plagued.
TEST_F(HudTest, ActionButtonsFollowTheSelectedTilesFlags) {
    const TileFlags cases[] = {
        {.what = "explored plain with options",
         .withBuilds = true,
         .expected = {"backButton", "buildButton"}},
        {.what = "explored, empty build list", .expected = {"backButton"}},
        {.what = "building",
         .isBuild = true,
         .isDestructable = true,
         .expected = {"backButton", "demolishButton"}},
        {.what = "building that cannot go", .isBuild = true, .expected = {"backButton"}},
        {.what = "burning building",
         .isBuild = true,
         .isDestructable = true,
         .isOnFire = true,
         .withBuilds = true,
         .expected = {"backButton", "extinguishButton"}},
        {.what = "burning plain",
         .isOnFire = true,
         .withBuilds = true,
         .expected = {"backButton", "extinguishButton"}},
        {.what = "plagued upgradable house",
         .isBuild = true,
         .isDestructable = true,
         .isPlagued = true,
         .isUpgradable = true,
         .expected = {"backButton", "demolishButton", "cureButton"}},
        {.what = "upgradable house",
         .isBuild = true,
         .isDestructable = true,
         .isUpgradable = true,
         .expected = {"backButton", "demolishButton", "upgradeButton"}},
        {.what = "forest", .isChopable = true, .expected = {"backButton", "chopButton"}},
        {.what = "burning forest",
         .isOnFire = true,
         .isChopable = true,
         .expected = {"backButton", "extinguishButton"}},
        {.what = "orchard",
         .isChopable = true,
         .isHarvestable = true,
         .expected = {"backButton", "harvestButton", "chopButton"}},
        {.what = "goat", .isButcherable = true, .expected = {"backButton", "butcherButton"}},
        {.what = "refugees", .isRecruitable = true, .expected = {"backButton", "recruitButton"}},
        {.what = "fog next to the settlement",
         .unexploredExplorable = true,
         .withBuilds = true,
         .expected = {"backButton", "discoverButton"}},
        {.what = "fog far away", .unexploredClosed = true, .isChopable = true, .expected = {"backButton"}},
        {.what = "fog far away, upgradable",
         .unexploredClosed = true,
         .isUpgradable = true,
         .expected = {"backButton", "upgradeButton"}},
        {.what = "fog far away, upgradable and plagued",
         .unexploredClosed = true,
         .isPlagued = true,
         .isUpgradable = true,
         .expected = {"backButton"}},
    };
    for (const TileFlags& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases get the very same tile from these searches, which is why each one has to
        // leave it as the next expects it.
        SingleTile* t = c.unexploredExplorable ? Unexplored(true)
                        : c.unexploredClosed   ? Unexplored(false)
                                               : ExploredOf(TileType::Plain);
        ASSERT_NE(t, nullptr);
        // This has to be a copy, because the tile's own list may be cleared or extended below and
        // is put back from here at the end.
        const std::vector<SingleBuild> builds = t->allowedBuildings;
        t->isBuild = c.isBuild;
        t->isDestructable = c.isDestructable;
        t->isOnFire = c.isOnFire;
        t->isPlagued = c.isPlagued;
        t->isChopable = c.isChopable;
        t->isHarvestable = c.isHarvestable;
        t->isButcherable = c.isButcherable;
        t->isRecruitable = c.isRecruitable;
        t->isUpgradable = c.isUpgradable;
        if (!c.withBuilds) t->allowedBuildings.clear();
        // A tile may come with options of its own, and those are good enough. The farm is added
        // only when there are none, since the build button depends on the list not being empty.
        if (c.withBuilds && t->allowedBuildings.empty())
            t->allowedBuildings.push_back(Option(TileType::Farm));
        // Selecting is what makes the display look at the flags, so they must all be set before
        // this call.
        t->TileSelect();
        EXPECT_EQ(ShownButtons(), c.expected);
        EXPECT_TRUE(hud->tileNameGO->activeSelf());
        // The date gives way to the tile's name while a tile is selected.
        EXPECT_FALSE(hud->timeGO->activeSelf());
        // An explored tile shows its translated name followed by the info picture. Under fog the
        // name is withheld, whatever the tile is.
        EXPECT_EQ(hud->tileName->text,
                  t->isExplored ? f.text.Get(t->tileName) + " <sprite name=\"info\">" : "???");
        // Back to the plain it was, for the next case.
        t->isBuild = t->isDestructable = t->isOnFire = t->isPlagued = false;
        t->isChopable = t->isHarvestable = t->isButcherable = t->isRecruitable = t->isUpgradable = false;
        // Without this a case that cleared the options would leave the next one on the same tile
        // with nothing of its own to build.
        t->allowedBuildings = builds;
    }
}

TEST_F(HudTest, ProductionMarkersShowForExploredProducersOnly) {
    SingleTile* explored = ExploredOf(TileType::Plain);
    SingleTile* fog = Unexplored(true);
    ASSERT_TRUE(explored && fog);
    // Both tiles get the same production, so being explored or not is the only difference that can
    // explain what the markers show.
    for (SingleTile* t : {explored, fog}) {
        SCOPED_TRACE(t->isExplored ? "explored" : "fog");
        // Two of the six resources are set. The other four markers are expected to stay dark,
        // which relies on these tiles producing none of those resources by themselves.
        t->foodProduction = 2;
        t->faithProduction = 1;
        t->TileSelect();
        EXPECT_FALSE(hud->increasePopIndicator->activeSelf());
        EXPECT_EQ(hud->increaseFoodIndicator->activeSelf(), t->isExplored);
        EXPECT_FALSE(hud->increaseWoodIndicator->activeSelf());
        EXPECT_FALSE(hud->increaseStoneIndicator->activeSelf());
        EXPECT_FALSE(hud->increaseGoldIndicator->activeSelf());
        EXPECT_EQ(hud->increaseFaithIndicator->activeSelf(), t->isExplored);
    }
}

TEST_F(HudTest, LeavingATileBringsTheDateBack) {
    // Selects a tile only so that there is something to leave; the checks that matter come after
    // the press on the way back.
    ExploredOf(TileType::Plain)->TileSelect();
    Press("backButton");
    EXPECT_EQ(game->selectedTile, nullptr);
    EXPECT_TRUE(hud->timeGO->activeSelf());
    // The build button keeps its place, greyed, until a tile offers it again.
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"buildButton"});
    // Greyed, yet a tap on it says what to do (the refusal line).
    EXPECT_TRUE(hud->buildButton->GetComponent<engine::Button>()->greyed);
    EXPECT_FALSE(hud->tileNameGO->activeSelf());
    ExploredOf(TileType::Plain)->TileSelect();
    // Selecting a plain again lifts the grey, so the grey follows the selection and does not stick
    // once it has been set.
    EXPECT_FALSE(hud->buildButton->GetComponent<engine::Button>()->greyed);
    EXPECT_TRUE(hud->buildButton->GetComponent<engine::Button>()->IsInteractable());
}

// --- the buildings list ---

TEST_F(HudTest, BuildListOffersCounterMeasuresOnlyAgainstTheLevelsDisasters) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    // The option that needs no disaster comes last on purpose: the filter must drop entries from
    // the middle and keep the order of the rest.
    t->allowedBuildings = {Option(TileType::Well), Option(TileType::Apothecary), Option(TileType::Dam),
                           Option(TileType::Farm)};
    const struct {
        // Fire brings the well, plague the apothecary and flood the dam. Any count above zero is
        // enough, as the 2 and the 3 show, and the farm is offered in each case.
        int fire, plague, flood;
        std::vector<std::string> offered;
    } cases[] = {
        {0, 0, 0, {"Farm"}},
        {1, 0, 0, {"Well", "Farm"}},
        {0, 2, 0, {"Apothecary", "Farm"}},
        {0, 0, 1, {"Dam", "Farm"}},
        {3, 1, 1, {"Well", "Apothecary", "Dam", "Farm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fire << " " << c.plague << " " << c.flood);
        // The counts are changed in the running level, so the same tile with the same options
        // gives a different list in each case.
        Level().initialFireCount = c.fire;
        Level().initialPlagueCount = c.plague;
        Level().initialFloodCount = c.flood;
        t->TileSelect();
        hud->DisplayAvailableBuildings();
        EXPECT_EQ(Entries(), c.offered);
        EXPECT_TRUE(hud->buildingsPanel->activeSelf());
        EXPECT_TRUE(hud->tileNameGO->activeSelf());
        // While the list is open it replaces the action buttons, though the tile's name stays on
        // show above.
        EXPECT_TRUE(ShownButtons().empty());
        // Lets the entries of this case be removed before the next case opens the list again.
        f.e.Step(kFrame);
    }
}

TEST_F(HudTest, BuildListOffersANeighbourBoundOptionOnlyBesideThatKind) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    // The hut needs water beside it. The farm has no such condition and shows that the rest of the
    // list is left alone.
    t->allowedBuildings = {Option(TileType::FishersHut, TileType::Water), Option(TileType::Farm)};
    // Every orthogonal neighbour becomes an explored plain, then one of them water.
    std::vector<SingleTile*> around;
    // Only the four straight neighbours are collected, not the diagonal ones. At the edge of the
    // map TileAt gives null and that side is skipped. The first pair names its type and the others
    // take theirs from it.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (SingleTile* n = map->TileAt(t->corX + dx, t->corY + dy)) around.push_back(n);
    // With no neighbour at all the later call to front would be undefined, so the test stops here.
    ASSERT_FALSE(around.empty());
    // One stray water tile beside the plain would offer the hut at once, so every side is made dry
    // before the first opening.
    for (SingleTile* n : around)
        n->tileType = TileType::Plain;
    t->TileSelect();
    hud->DisplayAvailableBuildings();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Farm"});
    f.e.Step(kFrame);

    // The neighbour is changed without selecting the tile again. The next opening must notice it
    // all the same, so the neighbours are examined each time the list is opened and not once at
    // selection.
    around.front()->tileType = TileType::Water;
    // Water alone is not enough: the player must also have uncovered it. The next opening
    // therefore gives the same list as the dry one.
    around.front()->isExplored = false;
    hud->DisplayAvailableBuildings();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Farm"}) << "water still under fog";
    f.e.Step(kFrame);

    // Being explored is the only thing that changes between this opening and the last, and it
    // alone brings the hut in, ahead of the farm as in the option list.
    around.front()->isExplored = true;
    hud->DisplayAvailableBuildings();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"FishersHut", "Farm"}));
}

TEST_F(HudTest, ReopeningTheListReplacesTheEntriesButNeverTheFirstChild) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    t->allowedBuildings = {Option(TileType::Farm), Option(TileType::House)};
    engine::Object* first = hud->buildingsContainer->GetChild(0);
    // The id is kept beside the pointer because an address alone cannot show that the object is
    // still alive. Looking it up later proves that the engine still holds this very object.
    const uint64_t firstId = first->id();
    t->TileSelect();
    // The first round fills the list; the second and the third have old entries to replace, which
    // is where leftovers would add up.
    for (int opening = 0; opening < 3; ++opening) {
        hud->DisplayAvailableBuildings();
        f.e.Step(kFrame);
        // One fixed child and two entries. The step before this lets the old entries go, as
        // childCount also counts children that still wait for destruction.
        ASSERT_EQ(hud->buildingsContainer->childCount(), 3);
        EXPECT_EQ(hud->buildingsContainer->GetChild(0), first);
        EXPECT_EQ(f.e.FindById(firstId), first);
        EXPECT_EQ(hud->buildingsContainer->GetChild(1)->name, "Farm");
        EXPECT_EQ(hud->buildingsContainer->GetChild(2)->name, "House");
    }
    // Entries keep the array order left to right, scale 1 and no rotation.
    engine::Object* farm = hud->buildingsContainer->GetChild(1);
    engine::Object* house = hud->buildingsContainer->GetChild(2);
    // The layout has run by now, so the positions are those the player would see: the farm, first
    // in the options, stands to the left of the house.
    EXPECT_LT(farm->transform.localPosition.x, house->transform.localPosition.x);
    EXPECT_EQ(farm->transform.rotationZ, 0);
    EXPECT_EQ(farm->transform.localScale.x, 1);
}

TEST_F(HudTest, EntriesAndTheCostLineShowWhetherThePriceCanBePaid) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    SingleBuild farm = Option(TileType::Farm);
    farm.woodCost = 5;
    farm.stoneCost = 2;
    // The list holds a copy of the option, so the price must be set on farm before this line.
    t->allowedBuildings = {farm};
    t->TileSelect();
    Press("buildButton");
    Press("Farm");
    // The entry is an object named after its kind. It tracks its own price, while the indicator on
    // the title tracks the price of the building picked last; the loop below checks that both
    // agree.
    auto* entry = f.e.Find("Farm")->GetComponent<BuildEntry>();
    auto* price = hud->buildingTitle->GetComponent<AffordableIndicator>();
    ASSERT_TRUE(entry && price);
    engine::Image* confirm = f.e.Find("BuildSelectedBuilding")->GetComponent<engine::Image>();

    // The price is 5 wood and 2 stone. Having exactly that is enough, and being one short of
    // either resource is not, even when the other is covered. The last case goes from refused back
    // to affordable, so the colours must recover as well.
    const struct {
        int wood, stone;
        bool affordable;
    } cases[] = {{5, 2, true}, {4, 2, false}, {5, 1, false}, {100, 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wood << " wood, " << c.stone << " stone");
        stats->wood = c.wood;
        stats->stone = c.stone;
        f.e.Step(0.05f);  // at least one fixed step
        EXPECT_EQ(entry->buttonImage->sprite,
                  f.sprites.Get(c.affordable ? "button_active" : "button_inactive"));
        const engine::Color label = hud->buildingCostText->style.color;
        EXPECT_EQ(label, c.affordable ? engine::Color::White() : AffordableIndicator::kUnaffordable);
        // The confirm button follows the same verdict as the entry and the label, so all three
        // change together.
        EXPECT_EQ(confirm->sprite, f.sprites.Get(c.affordable ? "button_active" : "button_inactive"));
    }
}

// --- the building in detail ---

TEST_F(HudTest, CostLineNamesEachPricedResourceInOrder) {
    SingleBuild b;
    // A price prints as its amount with a minus sign, the picture and a space. Resources that cost
    // nothing are left out, so 5 wood and 2 stone give two pieces. The space after the last piece
    // belongs to the expected text.
    b.woodCost = 5;
    b.stoneCost = 2;
    EXPECT_EQ(UIManager::CostLine(b), "-5 <sprite name=\"wood\"> -2 <sprite name=\"stone\"> ");
    SingleBuild all;
    // Six different amounts show both the fixed order and that each picture stands beside its own
    // number; two swapped resources would not pass.
    all.populationCost = 1;
    all.foodCost = 2;
    all.woodCost = 3;
    all.stoneCost = 4;
    all.goldCost = 5;
    all.faithCost = 6;
    EXPECT_EQ(UIManager::CostLine(all),
              "-1 <sprite name=\"pop\"> -2 <sprite name=\"food\"> -3 <sprite name=\"wood\"> "
              "-4 <sprite name=\"stone\"> -5 <sprite name=\"gold\"> -6 <sprite name=\"faith\"> ");
    // With nothing to pay the line is empty and not a zero.
    EXPECT_EQ(UIManager::CostLine(SingleBuild{}), "");
}

TEST_F(HudTest, PressingAnEntryPutsItInDetail) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    SingleBuild farm = Option(TileType::Farm);
    farm.woodCost = 5;
    farm.stoneCost = 2;
    farm.produceFood = true;
    // The size chooses which outline is placed around the tile; here it is smallRange, checked
    // below.
    farm.rangeSize = RangeSize::small;
    t->allowedBuildings = {farm};
    t->TileSelect();
    Press("buildButton");
    Press("Farm");

    // The game keeps a pointer into the tile's own vector. Anything that changes allowedBuildings
    // while a building is selected can leave that pointer dangling.
    EXPECT_EQ(game->selectedBuild, &t->allowedBuildings[0]);
    EXPECT_TRUE(hud->buildingGO->activeSelf());
    EXPECT_FALSE(hud->tileNameGO->activeSelf());
    EXPECT_TRUE(hud->buildingsPanel->activeSelf()) << "the list stays open";
    EXPECT_EQ(hud->buildingName->text, f.text.Get("tile.farm"));
    EXPECT_EQ(hud->buildingCostText->text, "-5 <sprite name=\"wood\"> -2 <sprite name=\"stone\"> ");
    // The expected text is built from the tile that would be placed, not from the plain
    // underneath, through the same static function, so the test holds when the content is
    // reworded.
    const std::string desc = SingleTile::SetDescription(Template(TileType::Farm)->tile, &f.text);
    EXPECT_FALSE(desc.empty());
    // The text is also written into the tile's option, not just into the labels.
    EXPECT_EQ(t->allowedBuildings[0].buildingDesc, desc);
    EXPECT_EQ(hud->buildingDescription->text, desc);
    // Both labels receive the text, and the language decides which of the two is shown.
    EXPECT_EQ(hud->buildingDescriptionNonPixel->text, desc);
    EXPECT_TRUE(hud->buildingDescription->gameObject->activeSelf()) << "English uses the pixel font";
    EXPECT_FALSE(hud->buildingDescriptionNonPixel->gameObject->activeSelf());
    // The price is handed over field by field. The population cost, left at its default, must
    // arrive as 0 so that nothing remains from another building.
    auto* price = hud->buildingTitle->GetComponent<AffordableIndicator>();
    EXPECT_EQ(price->woodCost, 5);
    EXPECT_EQ(price->stoneCost, 2);
    EXPECT_EQ(price->populationCost, 0);
    EXPECT_TRUE(hud->increaseFoodIndicator->activeSelf());
    EXPECT_FALSE(hud->increaseWoodIndicator->activeSelf());
    // The outline is moved onto the tile. The two local positions can be compared directly.
    EXPECT_EQ(game->smallRange->transform.localPosition.x, t->transform().localPosition.x);
    EXPECT_EQ(game->smallRange->transform.localPosition.y, t->transform().localPosition.y);

    // Back from the list: the tile's actions again, the range outline gone.
    Press("HideAvailableBuildings");
    EXPECT_FALSE(hud->buildingsPanel->activeSelf());
    EXPECT_FALSE(hud->buildingGO->activeSelf());
    EXPECT_TRUE(hud->tileNameGO->activeSelf());
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"backButton", "buildButton"}));
    // The outline is put away by moving it to the parking place, so its position is what tells
    // whether it is in use.
    EXPECT_EQ(game->smallRange->transform.localPosition.x, GameManager::kParking.x);
}

TEST_F(HudTest, OtherLanguagesShowTheDescriptionOutsideThePixelFont) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    // The language is switched before the building is opened, since the choice of label is made
    // when the detail is filled in.
    ASSERT_TRUE(f.text.SetLanguage("Czech"));
    t->TileSelect();
    Press("buildButton");
    Press("Farm");
    EXPECT_FALSE(hud->buildingDescription->gameObject->activeSelf());
    EXPECT_TRUE(hud->buildingDescriptionNonPixel->gameObject->activeSelf());
    EXPECT_EQ(hud->buildingDescriptionNonPixel->text, hud->buildingDescription->text);
    // Two empty labels would also be equal, so this keeps the comparison above from passing on
    // nothing.
    EXPECT_FALSE(hud->buildingDescriptionNonPixel->text.empty());
}

// --- the production bars ---

TEST_F(HudTest, BarsFillAsTheTimerRunsDownAndNameTheResource) {
    // The bar shows the part of the time that has passed, 1 - time / maxTime: 3 left of 12 gives
    // 0.75, and 9 of 9 gives 0. A maximum of 0 must count as full instead of dividing by zero. The
    // last three resources have no picture, so their text is just the number.
    const struct {
        float time, maxTime;
        CurrencyType resource;
        int increment;
        float fill;
        std::string text;
    } cases[] = {
        {9, 9, CurrencyType::food, 3, 0, "+3 <sprite name=\"food\">"},
        {0, 9, CurrencyType::wood, 1, 1, "+1 <sprite name=\"wood\">"},
        {0, 0, CurrencyType::wood, 1, 1, "+1 <sprite name=\"wood\">"},
        {3, 12, CurrencyType::population, 2, 0.75f, "+2 <sprite name=\"pop\">"},
        {6, 12, CurrencyType::stone, 4, 0.5f, "+4 <sprite name=\"stone\">"},
        {6, 12, CurrencyType::gold, 5, 0.5f, "+5 <sprite name=\"gold\">"},
        {6, 12, CurrencyType::faith, 6, 0.5f, "+6 <sprite name=\"faith\">"},
        {6, 12, CurrencyType::ticket, 7, 0.5f, "+7"},
        {6, 12, CurrencyType::house, 8, 0.5f, "+8"},
        {6, 12, CurrencyType::forester, 9, 0.5f, "+9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is emptied before each call, so the count below holds only what that one call
        // wrote.
        engine::Log::Clear();
        hud->UpdateResrouceIndicator(c.time, c.maxTime, c.resource, c.increment);
        EXPECT_FLOAT_EQ(hud->resourceIndicatorSlider->fillAmount, c.fill);
        EXPECT_EQ(hud->resourceIndicatorText->text, c.text);
        EXPECT_EQ(engine::Log::Count(c.text), 1u);
        engine::Log::Clear();
        hud->UpdateResrouceIndicatorAdditional(c.time, c.maxTime, c.resource, c.increment);
        EXPECT_FLOAT_EQ(hud->resourceIndicatorSliderAdditional->fillAmount, c.fill);
        EXPECT_EQ(hud->resourceIndicatorTextAdditional->text, c.text);
        EXPECT_EQ(engine::Log::Count(c.text), 0u) << "only the main bar writes the log";
    }
}

TEST_F(HudTest, BarsShowForABuiltProducerAndTheSecondOneForTwoProductions) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    // A tile that is not built shows no bar even if it produces, and a building that produces
    // nothing shows none either. The second bar needs multipleProduction on top of what the first
    // one needs.
    const struct {
        bool isBuild, isProducing, multiple;
        bool main, second;
    } cases[] = {{false, true, true, false, false},
                 {true, false, false, false, false},
                 {true, true, false, true, false},
                 {true, true, true, true, true}};
    for (const auto& c : cases) {
        t->isBuild = c.isBuild;
        t->isProducing = c.isProducing;
        t->multipleProduction = c.multiple;
        t->TileSelect();
        EXPECT_EQ(hud->addResourceIndicator->activeSelf(), c.main);
        EXPECT_EQ(hud->addResourceIndicatorAdditional->activeSelf(), c.second);
    }
}

// --- counters ---

TEST_F(HudTest, CountersShowTheStatsEveryFrame) {
    // Stocks may be negative and are printed as they are, with no separator in 1000. The values
    // differ from one another, so a counter wired to the wrong stock would show.
    stats->population = 12;
    stats->food = -5;
    stats->wood = 0;
    stats->stone = 1000;
    stats->gold = 7;
    stats->faith = -1;
    // Nothing tells the display that the stocks were changed; it picks the values up by itself in
    // the next frame.
    f.e.Step(kFrame);
    EXPECT_EQ(hud->populationText->text, "12");
    EXPECT_EQ(hud->foodText->text, "-5");
    EXPECT_EQ(hud->woodText->text, "0");
    EXPECT_EQ(hud->stoneText->text, "1000");
    EXPECT_EQ(hud->goldText->text, "7");
    EXPECT_EQ(hud->faithText->text, "-1");
}

TEST_F(HudTest, ACounterPressShowsTheAverageProduction) {
    // The dialog starts hidden, so the search has to include inactive objects.
    engine::Object* dialog = f.e.Find("AverageProductionDialog", true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeSelf());
    Press("Wood");
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_NE(dialog->FindChild("Text")->GetComponent<engine::Label>()->text.find("<sprite name=\"wood\">"),
              std::string::npos);
    // The counter works as a switch: pressing the same one again closes the dialog.
    Press("Wood");
    EXPECT_FALSE(dialog->activeSelf());
}

// --- demolition and description ---

TEST_F(HudTest, DemolitionAsksFirstAndNoGoesBack) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    t->isBuild = true;
    t->isDestructable = true;
    t->TileSelect();
    Press("demolishButton");
    // The question takes the place of the tile's name in the same label, so answering no must
    // bring the name back.
    EXPECT_EQ(hud->tileName->text, "Demolish this building?");
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"yesButtoon", "noButton"}));
    EXPECT_TRUE(hud->tileNameGO->activeSelf());
    Press("noButton");
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"backButton", "demolishButton"}));
    // The name is expected here without the info picture that selecting a tile adds.
    EXPECT_EQ(hud->tileName->text, f.text.Get(t->tileName));
    // The same object still stands in the cell, so asking and declining has replaced nothing.
    EXPECT_EQ(map->TileAt(t->corX, t->corY), t);
}

TEST_F(HudTest, TileDescriptionOpensForExploredTilesOnly) {
    SingleTile* fog = Unexplored(true);
    ASSERT_NE(fog, nullptr);
    fog->TileSelect();
    // Called directly, as the refusal has to hold in the function itself and not only in what the
    // player can press.
    hud->OpenTileDescription();
    EXPECT_FALSE(hud->tileDescriptionPanel->activeSelf());
    // The refused call must leave the actions in place, or the player would be left with neither a
    // panel nor buttons.
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"backButton", "discoverButton"}));

    SingleTile* t = ExploredOf(TileType::Plain);
    t->TileSelect();
    // The name line is itself a button, and it opens the description.
    Press("tileNameGO");
    EXPECT_TRUE(hud->tileDescriptionPanel->activeSelf());
    EXPECT_EQ(hud->tileDescriptionText->text, t->tileDescription);
    EXPECT_FALSE(t->tileDescription.empty());
    EXPECT_TRUE(ShownButtons().empty());
    Press("CloseDescription");
    EXPECT_FALSE(hud->tileDescriptionPanel->activeSelf());
    // Closing the panel goes back one level only: the tile stays selected and its buttons return.
    EXPECT_EQ(game->selectedTile, t);
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"backButton", "buildButton"}));
}

// --- feedback ---

TEST_F(HudTest, RefusedBuildShakesTheConfirmButton) {
    SingleTile* t = ExploredOf(TileType::Plain);
    ASSERT_NE(t, nullptr);
    SingleBuild farm = Option(TileType::Farm);
    // A price the starting stock is not expected to cover. The option can still be picked and
    // read; the refusal comes when it is confirmed.
    farm.woodCost = 500;
    t->allowedBuildings = {farm};
    t->TileSelect();
    Press("buildButton");
    Press("Farm");
    const int wood = stats->wood;
    Press("BuildSelectedBuilding");
    // A refusal must take nothing at all, and the line after checks that the plain is still the
    // same object.
    EXPECT_EQ(stats->wood, wood);
    EXPECT_EQ(map->TileAt(t->corX, t->corY), t);
    engine::Object* confirm = f.e.Find("BuildSelectedBuilding");
    ASSERT_NE(confirm, nullptr);
    test::ExpectRefusalShake(f.e, *confirm);
}

TEST_F(HudTest, ParticleEffectPlaysAtTheTile) {
    SingleTile* fog = Unexplored(true);
    ASSERT_NE(fog, nullptr);
    // Stock is set high first, so that a lack of people or food cannot get in the way of the
    // discovery.
    stats->population = 100;
    stats->food = 100;
    fog->TileSelect();
    Press("discoverButton");
    EXPECT_TRUE(fog->isExplored);
    EXPECT_TRUE(hud->particleEffectObject->activeSelf());
    // The effect is one shared object moved to where it is needed, so its position has to be
    // checked as well as its being active.
    EXPECT_EQ(hud->particleEffectObject->transform.localPosition.x, fog->transform().localPosition.x);
    EXPECT_EQ(hud->particleEffectObject->transform.localPosition.y, fog->transform().localPosition.y);
    f.e.Advance(2);
    EXPECT_FALSE(hud->particleEffectObject->activeSelf()) << "the burst ends";
}

// --- the scroll arrows ---

// --- the thumb zone ---

// The canvas rectangle of the widget on an object, in canvas units from the top-left.
engine::Rect CanvasRect(const engine::Object* o) {
    // The object must carry a widget, because its rectangle is read without a check. The world
    // matrix brings in the place and scale of all its parents.
    const auto* w = o->GetComponent<engine::Widget>();
    return engine::CanvasBounds(o->WorldMatrix(), w->LocalRect());
}

// The lowest strip of the screen holds the build button while nothing is selected and the selected
// tile's actions once one is, the build button at the very same place; the bars and the quest strip sit
// above it, and nothing there overlaps.
TEST_F(HudTest, TheThumbZoneHoldsTheBuildButtonWhereverTheSelectionGoes) {
    // The positions are read only after a frame has run, here and after each later selection.
    f.e.Step(kFrame);
    auto* build = hud->buildButton->GetComponent<engine::Button>();
    ASSERT_TRUE(hud->buildButton->activeInHierarchy()) << "nothing selected: the build button shows";
    EXPECT_TRUE(build->greyed) << "greyed until a tile offers it";
    const engine::Rect idle = CanvasRect(hud->buildButton);
    // The canvas is 960 high and y grows downwards, so the button's top must lie at 850 or lower,
    // and its bottom at 952 or higher up.
    EXPECT_GE(idle.y, 960 - 110) << "in the thumb's reach at the bottom";
    EXPECT_LE(idle.y + idle.h, 960 - 8);

    ExploredOf(TileType::Plain)->TileSelect();
    f.e.Step(kFrame);
    EXPECT_TRUE(build->IsInteractable());
    const engine::Rect selected = CanvasRect(hud->buildButton);
    EXPECT_FLOAT_EQ(selected.x, idle.x) << "the build button does not jump";
    EXPECT_FLOAT_EQ(selected.y, idle.y);
    const engine::Rect back = CanvasRect(hud->backButton);
    EXPECT_FLOAT_EQ(back.y, idle.y) << "the way back shares the row";

    // A producer: its bars and the quest strip above the row, none over another.
    ExploredOf(TileType::Camp)->TileSelect();
    f.e.Step(kFrame);
    // Another kind of tile offers other actions, yet the way back must stay in exactly the same
    // column.
    EXPECT_EQ(CanvasRect(hud->backButton).x, back.x) << "the way back keeps its place for every tile";
    std::vector<engine::Object*> shown;
    // Only what is really visible can overlap, so the parents count here too. Some of these may be
    // hidden for a given tile and are then left out.
    for (engine::Object* o : {hud->tileNameGO, hud->addResourceIndicator, hud->addResourceIndicatorAdditional,
                              f.e.Find("QuestDescription", true), f.e.Find("QuestTab", true)})
        if (o && o->activeInHierarchy()) shown.push_back(o);
    for (const char* name : kActionButtons)
        if (engine::Object* o = f.e.Find(name, true); o && o->activeInHierarchy()) shown.push_back(o);
    // If little were on show, the comparison of pairs below would pass without testing much.
    ASSERT_GE(shown.size(), 6u) << "the name line, a bar, the quest strip and its tab, the way back";
    // The quest tab hangs on its plate's edge, by design.
    auto within = [](const engine::Object* a, const engine::Object* b) {
        // Climbs from the parent upwards, so an object is not within itself. The caller asks both
        // ways round, since either of the two may be the ancestor.
        for (const engine::Object* p = a->parent(); p; p = p->parent())
            if (p == b) return true;
        return false;
    };
    // Starting j after i takes each pair once and never sets an object against itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (!within(shown[i], shown[j]) && !within(shown[j], shown[i])) {
                EXPECT_FALSE(CanvasRect(shown[i]).Overlaps(CanvasRect(shown[j])))
                    << shown[i]->name << " over " << shown[j]->name;
            }
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
float Luminance(engine::Color c) {
    // Undoes the screen's gamma for one channel between 0 and 1, with a straight line for very
    // dark values where the power curve does not apply.
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The weights add up to 1, so white comes out as 1 and black as 0. Transparency plays no part.
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, and white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The colour in the middle of a sprite: the face of a groove or a fill.
engine::Color Face(const engine::Image* image) {
    // A fatal assertion cannot be used in a function that returns a value. The failure is recorded
    // here, and the next line returns a default colour to keep the null from being read.
    EXPECT_TRUE(image && image->sprite) << "no picture";
    if (!image || !image->sprite) return {};
    const engine::Sprite& s = *image->sprite;
    // Pixels lie row by row: a sprite 10 wide and 6 high is read at 3 * 10 + 5 = 35. The cast
    // makes the product a size_t.
    const uint32_t p = s.pixels[static_cast<size_t>(s.height / 2) * s.width + s.width / 2];
    // The lowest byte is dropped and the three colour bytes remain: 0x11223344 becomes 0x112233.
    return engine::Color::Hex(p >> 8);
}

// A bar's label is read over the filled part and over the empty groove alike.
TEST(HudBarsTest, LabelsReadOnTheFillAndOnTheEmptyGroove) {
    // The test has its own fixture because the real pictures must be loaded before the scene
    // starts; the measured colours come from their pixels.
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.sprites.LoadFolder(fixtures::kContentDir / "art"));
    ASSERT_TRUE(f.Start(0));
    UIManager* hud = UIManager::current;
    struct BarParts {
        // The label lies over two surfaces, the groove while the bar is empty and the fill as it
        // grows, so both are kept for comparison with its ink.
        engine::Object* groove;
        engine::Image* fill;
        engine::Label* text;
    };
    for (const BarParts& bar :
         {BarParts{hud->addResourceIndicator, hud->resourceIndicatorSlider, hud->resourceIndicatorText},
          BarParts{hud->addResourceIndicatorAdditional, hud->resourceIndicatorSliderAdditional,
                   hud->resourceIndicatorTextAdditional}}) {
        SCOPED_TRACE(bar.groove->name);
        const engine::Color ink = bar.text->style.color;
        // 4.5 to 1 is the guidelines' minimum for text of normal size.
        EXPECT_GE(Contrast(ink, Face(bar.groove->GetComponent<engine::Image>())), 4.5f)
            << "on the empty groove";
        EXPECT_GE(Contrast(ink, Face(bar.fill)), 4.5f) << "on the fill";
        EXPECT_GE(bar.text->style.size, 18) << "a label read at a glance";
        // The label may not be taller than the bar that carries it, or it would spill beyond the
        // surfaces measured above.
        EXPECT_LE(bar.text->size.y, bar.groove->GetComponent<engine::Widget>()->size.y) << "on its bar";
    }
}

// The arrows stay where they are and grey out at the ends; a tap on one pages by the three cards that
// fit, a drag scrolls without picking the card under the finger, and the list rests with no card cut.
struct ListHud : HudTest {
    // Feeds raw pointer events into the same engine, which a drag needs, since Press can only tap.
    // The fixture is a base member, so it is built before this and destroyed after it.
    engine::EventSystem events{f.e};

    // A plain of level 8 with more options than two pages hold, its list open.
    void SetUp() override {}
    // SetUp is empty here, so this starts the scene and fills in the managers that the inherited
    // helpers use. It has to be the first call of each test. Its assertions leave only this
    // function, not the test that called it.
    void OpenLongList() {
        ASSERT_TRUE(f.Start(8));
        hud = UIManager::current;
        game = GameManager::current;
        map = MapManager::current;
        SingleTile* t = ExploredOf(TileType::Plain);
        ASSERT_NE(t, nullptr);
        t->TileSelect();
        Press("buildButton");
        f.e.Step(kFrame);
        // Three cards fit on a page, so seven or more guarantee that the last page is reached in
        // at least two taps.
        ASSERT_GT(Entries().size(), 6u) << "a plain of the last level offers more than two pages";
    }
    bool Usable(engine::Object* arrow) {
        // An arrow at its end stays visible but greyed, so being shown is not enough to count as
        // usable.
        return arrow->activeInHierarchy() && arrow->GetComponent<engine::Button>()->IsInteractable();
    }
    engine::ScrollView& view() { return *hud->buildingsScroll; }
    // The first and the last card the view shows whole; every card it shows at all is shown whole.
    std::pair<int, int> ShownCards() {
        // Edges are taken half a width to either side of the centre and carried through the world
        // matrix, so the cards and the view are compared in the same space even while the list is
        // scrolled.
        const auto& m = view().gameObject->WorldMatrix();
        const float left = m.Apply({-view().size.x / 2, 0}).x, right = m.Apply({view().size.x / 2, 0}).x;
        int first = -1, last = -1;
        const auto& children = hud->buildingsContainer->children();
        for (size_t i = 1; i < children.size(); ++i) {
            const auto* w = children[i]->GetComponent<engine::Widget>();
            const auto& cm = children[i]->WorldMatrix();
            const float l = cm.Apply({-w->size.x / 2, 0}).x, r = cm.Apply({w->size.x / 2, 0}).x;
            // A card outside the view is ignored, and one that only touches the edge counts as
            // outside.
            if (r <= left || l >= right) continue;
            // The small margin absorbs rounding in the matrices; a card that is really cut is off
            // by far more.
            EXPECT_TRUE(l >= left - 0.01f && r <= right + 0.01f)
                << children[i]->name << " is cut: " << l << ".." << r << " in " << left << ".." << right;
            // The container's first child is not a card, so child 1 is reported as card 0. With
            // nothing in view both numbers stay at -1.
            if (first < 0) first = static_cast<int>(i) - 1;
            last = static_cast<int>(i) - 1;
        }
        return {first, last};
    }
    engine::Vec2 Centre(engine::Object* o) { return o->WorldMatrix().Apply({0, 0}); }
};

TEST_F(ListHud, ArrowsPageByTheCardsThatFitAndGreyOutAtTheEnds) {
    OpenLongList();
    const int n = static_cast<int>(Entries().size());
    engine::Object* left = hud->scrollIndicator->leftArrow;
    engine::Object* right = hud->scrollIndicator->rightArrow;
    EXPECT_EQ(ShownCards(), std::make_pair(0, 2));
    EXPECT_FALSE(Usable(left));
    EXPECT_TRUE(Usable(right));
    int taps = 0;
    // The limit on the taps ends the loop if the arrow never greys out, so the test fails instead
    // of hanging.
    while (Usable(right) && taps < n) {
        Press("ScrollRight");
        f.e.Step(kFrame);
        ++taps;
        EXPECT_TRUE(left->activeSelf() && right->activeSelf()) << "the arrows keep their place";
        const auto shown = ShownCards();
        EXPECT_EQ(shown.second - shown.first, 2) << "three whole cards after tap " << taps;
    }
    // This is (n - 3) / 3 rounded up. With 7 cards it is 6 / 3 = 2 taps: cards 0 to 2, then 3 to
    // 5, then 4 to 6. The last page moves less than three cards so that it stays full.
    EXPECT_EQ(taps, (n - 3 + 2) / 3) << "a page a tap";
    EXPECT_EQ(ShownCards().second, n - 1) << "the last page ends on the last card";
    EXPECT_FALSE(Usable(right));
    EXPECT_TRUE(Usable(left));
    // The count goes on from the taps to the right, so the limit here is doubled.
    while (Usable(left) && taps < 2 * n) {
        Press("ScrollLeft");
        f.e.Step(kFrame);
        ++taps;
    }
    EXPECT_EQ(ShownCards(), std::make_pair(0, 2));
    hud->scrollIndicator->RestartPosition();
    f.e.Step(kFrame);
    EXPECT_FALSE(Usable(left));
}

TEST_F(ListHud, ADragScrollsWithoutPickingTheCardAndRestsOnWholeCards) {
    OpenLongList();
    // Child 2 is the second card, in the middle of the first page, so the finger starts well
    // inside the view.
    engine::Object* card = hud->buildingsContainer->GetChild(2);
    const engine::Vec2 from = Centre(card);
    const float pitch = view().itemPitch;
    // A drag of a card and two thirds to the left (less the event system's threshold before the list
    // follows): the list rests on the whole card nearest.
    const float drag = 1.7f * pitch;
    events.HandleInput(engine::InputEvent::Down(from.x, from.y));
    // The finger moves in small steps, as a real one does, so the drag has to be recognised along
    // the way and not from a single jump.
    for (float dx = 10; dx <= drag; dx += 10)
        events.HandleInput(engine::InputEvent::Move(from.x - dx, from.y));
    EXPECT_TRUE(view().isDragging());
    // The steps of 10 may stop short of the full distance; the release gives the exact end point.
    events.HandleInput(engine::InputEvent::Up(from.x - drag, from.y));
    f.e.Step(kFrame);
    EXPECT_EQ(game->selectedBuild, nullptr) << "a drag is no tap on the card it began on";
    EXPECT_FALSE(hud->buildingGO->activeSelf());
    const auto shown = ShownCards();
    EXPECT_EQ(shown.first, 2) << "the list moved a card and a half, rounded to two";
    EXPECT_EQ(shown.second, 4);
    // A drag far past the left end stops there.
    const engine::Vec2 at = Centre(hud->buildingsContainer->GetChild(3));
    events.HandleInput(engine::InputEvent::Down(at.x, at.y));
    for (float dx = 10; dx <= 600; dx += 10)
        events.HandleInput(engine::InputEvent::Move(at.x + dx, at.y));
    events.HandleInput(engine::InputEvent::Up(at.x + 600, at.y));
    f.e.Step(kFrame);
    EXPECT_EQ(ShownCards(), std::make_pair(0, 2));
    // A still tap on a card still picks it.
    const engine::Vec2 tap = Centre(hud->buildingsContainer->GetChild(1));
    events.HandleInput(engine::InputEvent::Down(tap.x, tap.y));
    events.HandleInput(engine::InputEvent::Up(tap.x, tap.y));
    f.e.Step(kFrame);
    EXPECT_NE(game->selectedBuild, nullptr);
}

// --- a whole build ---

TEST_F(HudTest, TapAPlainPickTheFarmAndItStandsThere) {
    SingleTile* plain = ExploredOf(TileType::Plain);
    ASSERT_NE(plain, nullptr);
    // Building puts another tile into the cell, so the place is remembered and looked up again
    // later instead of trusting the old pointer.
    const int x = plain->corX, y = plain->corY;
    stats->population = 20;
    stats->food = 20;
    stats->wood = 40;
    stats->stone = 10;
    f.e.Step(kFrame);
    const SingleBuild* option = nullptr;
    // The farm is recognised by its template pointer, so the test follows the content's own option
    // and price.
    for (const SingleBuild& b : plain->allowedBuildings)
        if (b.buildingTile == Template(TileType::Farm)) option = &b;
    ASSERT_NE(option, nullptr);
    // The costs are copied out now because option points into the plain's list, which may not
    // outlive the building.
    const int popCost = option->populationCost, woodCost = option->woodCost, foodCost = option->foodCost;

    // The tap goes through the tile's own button, so the way from the map to the display is tested
    // as well and not only TileSelect.
    ASSERT_TRUE(plain->gameObject->GetComponent<engine::Button>()->Press());
    Press("buildButton");
    Press("Farm");
    Press("BuildSelectedBuilding");
    f.e.Step(kFrame);

    SingleTile* farm = map->TileAt(x, y);
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->tileType, TileType::Farm);
    // The selection moves to the new tile, so the display goes on with the farm and not with the
    // plain it replaced.
    EXPECT_EQ(game->selectedTile, farm);
    EXPECT_EQ(stats->population, 20 - popCost);
    EXPECT_EQ(stats->wood, 40 - woodCost);
    EXPECT_EQ(hud->populationText->text, std::to_string(20 - popCost));
    EXPECT_EQ(hud->woodText->text, std::to_string(40 - woodCost));
    EXPECT_EQ(hud->foodText->text, std::to_string(stats->food));
    // Food is given a ceiling and not an exact value, because the farm may already have produced.
    // Up to two harvests on top of what is left after the price are allowed.
    EXPECT_LE(stats->food, 20 - foodCost + farm->foodProduction * 2);
    EXPECT_FALSE(hud->buildingsPanel->activeSelf());
    EXPECT_TRUE(hud->addResourceIndicator->activeSelf()) << "a farm is a producer";
}

TEST_F(HudTest, UpgradeOpensTheListOfTheBuiltTile) {
    SingleTile* plain = ExploredOf(TileType::Plain);
    ASSERT_NE(plain, nullptr);
    const int x = plain->corX, y = plain->corY;
    // Every stock is filled, so neither the house nor the upgrade can be refused for its price.
    stats->population = stats->food = stats->wood = stats->stone = stats->gold = stats->faith = 1000;
    plain->TileSelect();
    Press("buildButton");
    Press("House");
    Press("BuildSelectedBuilding");
    f.e.Step(kFrame);
    ASSERT_EQ(map->TileAt(x, y)->tileType, TileType::House);
    // The new house is selected without another tap and offers its upgrade at once.
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"backButton", "demolishButton", "upgradeButton"}));

    Press("upgradeButton");
    // The upgrade uses the same list as building does, but filled from the options of the house,
    // of which there is just one.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Villa"});
    Press("Villa");
    ASSERT_NE(game->selectedBuild, nullptr);
    EXPECT_EQ(game->selectedBuild->buildingTile, Template(TileType::Villa));
    // Choosing the villa must not change which tile is selected, because the confirmation builds
    // on that tile.
    EXPECT_EQ(game->selectedTile, map->TileAt(x, y));
    Press("BuildSelectedBuilding");
    f.e.Step(kFrame);
    // A villa still counts as a house for the rules; its identity tells it apart.
    EXPECT_EQ(map->TileAt(x, y)->tileID, static_cast<int32_t>(TileType::Villa));
}

// Every button of the HUD can be hit with a thumb.
TEST_F(HudTest, EveryHudButtonIsAtLeast44High) {
    SingleTile* t = ExploredOf(TileType::Plain);
    t->TileSelect();
    // The list is opened first, so its entries are measured along with the fixed buttons.
    Press("buildButton");
    std::vector<engine::Button*> buttons;
    f.e.Find("Hud", true)->GetComponentsInChildren(buttons);
    // Guards against a search that finds little, since the loop below would then pass without
    // having measured the display.
    ASSERT_GT(buttons.size(), 20u);
    for (const engine::Button* b : buttons)
        EXPECT_GE(b->size.y, 44) << b->gameObject->name;
}

}  // namespace
}  // namespace kemet
