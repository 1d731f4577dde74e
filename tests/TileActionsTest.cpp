// What a tile does when the player touches it and while it stands: selection, the generated
// description, floating text, the terrain actions with their own prices, demolition, the production
// cycle on game-speed or real-time timers, and range production by class and flag.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "board/kinds/AppleTreeTile.h"
#include "board/kinds/CampfireTile.h"
#include "board/kinds/FarmTile.h"
#include "board/kinds/ForestTile.h"
#include "board/kinds/ForesterTile.h"
#include "board/kinds/GoldMineTile.h"
#include "board/kinds/HouseTile.h"
#include "board/kinds/MushroomsTile.h"
#include "board/kinds/RefugeTile.h"
#include "board/kinds/ShipTile.h"
#include "board/kinds/StoneMineTile.h"
#include "board/kinds/TempleTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "play/ResourceIndicator.h"
#include "support/TileLifeFixture.h"

using namespace kemet;
using kemet::test::TileLife;

namespace {

using engine::Log;

// Terrain with prices and yields that differ from one another, so a mix-up shows.
void ConfigureTerrain(TileLife& life) {
    // The lambdas below copy this pointer because the templates keep them after this function
    // returns; capturing the local by reference would leave it dangling.
    const TileTemplate* meadow = life.board.content[TileType::Meadow];
    life.Template(TileType::Forest).tile.woodProduction = 10;
    life.Template(TileType::Forest).component = TileTemplate::Of<ForestTile>([meadow](ForestTile& t) {
        t.populationCost = 2;
        t.meadowTemplate = meadow;
    });
    // The orchard has two prices and two yields: chopping takes 3 people for 6 wood, harvesting
    // takes 1 for 4 food. Swapping either pair changes the totals the tests compare.
    TileRecord& orchard = life.Template(TileType::Orchad).tile;
    orchard.woodProduction = 6;
    orchard.foodProduction = 4;
    orchard.actionTimerMax = 12;
    life.Template(TileType::Orchad).component = TileTemplate::Of<AppleTreeTile>([meadow](AppleTreeTile& t) {
        t.populationCostForWood = 3;
        t.populationCostForFood = 1;
        t.meadowTemplate = meadow;
        t.appleTreeFullSprite = "apple_full";
        t.appleTreeEmptySprite = "apple_empty";
    });
    life.Template(TileType::Mushrooms).tile.foodProduction = 5;
    life.Template(TileType::Mushrooms).component =
        TileTemplate::Of<MushroomsTile>([meadow](MushroomsTile& t) {
            t.populationCostForFood = 1;
            t.meadowTemplate = meadow;
        });
    // The goat runs on the same component as the mushrooms. The isButcherable flag is what lets
    // ButcherTile work on it, and the price is still populationCostForFood.
    life.Template(TileType::Goat).tile.foodProduction = 8;
    life.Template(TileType::Goat).tile.isButcherable = true;
    life.Template(TileType::Goat).component = TileTemplate::Of<MushroomsTile>([meadow](MushroomsTile& t) {
        t.populationCostForFood = 2;
        t.meadowTemplate = meadow;
    });
    // Recruiting runs the other way round: it costs 10 food and brings 3 people.
    life.Template(TileType::Refuges).tile.populationProduction = 3;
    life.Template(TileType::Refuges).component = TileTemplate::Of<RefugeTile>([meadow](RefugeTile& t) {
        t.foodCost = 10;
        t.meadowTemplate = meadow;
    });
}

// A 3 x 3 explored plain with one tile of the given kind in the middle.
struct Centre : TileLife {
    // The templates are configured before the first tile is made, since tiles are built from them.
    // The middle tile is put down after ExploreAll, so it has to be explored on its own; the plain
    // it covers stays underneath.
    explicit Centre(TileType kind, uint64_t seed = 1234) : TileLife(3, seed) {
        ConfigureTerrain(*this);
        Fill(TileType::Plain);
        ExploreAll();
        Put(1, 1, kind)->ExploreTile();
    }
    // Looks the cell up on each call, because an action may have put another tile there.
    SingleTile* tile() const { return At(1, 1); }
};

// --- the terrain actions at their price boundaries ---

struct ActionCase {
    // One action on the middle tile, with the stock before it and the stock, tile kind and refusal
    // expected after it.
    const char* name;
    TileType kind;
    // A pointer to member, so one loop can run chop, harvest, butcher and recruit alike.
    void (SingleTile::*action)();
    int32_t population, food;
    bool (*prepare)(SingleTile*);                 // may change the tile before the action; null for none
    // Names the button as a member rather than an object, because each case builds its own
    // GameManager and the button exists only then.
    engine::Object* GameManager::*refusedButton;  // null when the action succeeds
    TileType after;                               // the cell's kind afterwards
    int32_t populationAfter, foodAfter, woodAfter;
    Refusal why = {};  // what the refusal says is missing, or the rule in the way
};

// The amount is what is missing, not the price: a goat costs 2 people, so with 1 person the
// shortfall is 1 and with none it is 2.
Refusal Short(CurrencyType resource, int32_t amount) {
    return {RefusalReason::Shortfall, {{resource, amount}}};
}

// Takes the fruit away to reach the ripeness rule. The loop ignores the returned value.
bool NotHarvestable(SingleTile* t) {
    t->isHarvestable = false;
    return true;
}

// Prices are tried at the exact cost and one below it, where a wrong comparison would show. A tree
// with neither fruit nor people must answer NotRipe, so ripeness is checked before the price.
// Chopping a plain tile is no refusal: it does nothing and shakes no button. Yields add to the
// stock, as with mushrooms, where 7 food plus 5 gives 12.
const ActionCase kActions[] = {
    {"chop forest with exactly the cost", TileType::Forest, &SingleTile::ChopTile, 2, 0, nullptr, nullptr,
     TileType::Meadow, 0, 0, 10},
    {"chop forest one short", TileType::Forest, &SingleTile::ChopTile, 1, 0, nullptr,
     &GameManager::chopButton, TileType::Forest, 1, 0, 0, Short(CurrencyType::population, 1)},
    {"chop apple tree with exactly the wood cost", TileType::Orchad, &SingleTile::ChopTile, 3, 0, nullptr,
     nullptr, TileType::Meadow, 0, 0, 6},
    {"chop apple tree one short", TileType::Orchad, &SingleTile::ChopTile, 2, 0, nullptr,
     &GameManager::chopButton, TileType::Orchad, 2, 0, 0, Short(CurrencyType::population, 1)},
    {"harvest apple tree with exactly the food cost", TileType::Orchad, &SingleTile::HarvestTile, 1, 0,
     nullptr, nullptr, TileType::Orchad, 0, 4, 0},
    {"harvest apple tree one short", TileType::Orchad, &SingleTile::HarvestTile, 0, 0, nullptr,
     &GameManager::harvestButton, TileType::Orchad, 0, 0, 0, Short(CurrencyType::population, 1)},
    {"harvest apple tree without fruit", TileType::Orchad, &SingleTile::HarvestTile, 100, 0, NotHarvestable,
     &GameManager::harvestButton, TileType::Orchad, 100, 0, 0, Refusal::Because(RefusalReason::NotRipe)},
    {"harvest apple tree without fruit nor people", TileType::Orchad, &SingleTile::HarvestTile, 0, 0,
     NotHarvestable, &GameManager::harvestButton, TileType::Orchad, 0, 0, 0,
     Refusal::Because(RefusalReason::NotRipe)},
    {"harvest mushrooms with exactly the cost", TileType::Mushrooms, &SingleTile::HarvestTile, 1, 7, nullptr,
     nullptr, TileType::Meadow, 0, 12, 0},
    {"harvest mushrooms one short", TileType::Mushrooms, &SingleTile::HarvestTile, 0, 7, nullptr,
     &GameManager::harvestButton, TileType::Mushrooms, 0, 7, 0, Short(CurrencyType::population, 1)},
    {"butcher goat with exactly the cost", TileType::Goat, &SingleTile::ButcherTile, 2, 0, nullptr, nullptr,
     TileType::Meadow, 0, 8, 0},
    {"butcher goat one short", TileType::Goat, &SingleTile::ButcherTile, 1, 0, nullptr,
     &GameManager::butcherButton, TileType::Goat, 1, 0, 0, Short(CurrencyType::population, 1)},
    {"butcher goat without anyone", TileType::Goat, &SingleTile::ButcherTile, 0, 0, nullptr,
     &GameManager::butcherButton, TileType::Goat, 0, 0, 0, Short(CurrencyType::population, 2)},
    {"butcher mushrooms that cannot be butchered", TileType::Mushrooms, &SingleTile::ButcherTile, 100, 0,
     nullptr, &GameManager::butcherButton, TileType::Mushrooms, 100, 0, 0,
     Refusal::Because(RefusalReason::NotOffered)},
    {"recruit with exactly the food cost", TileType::Refuges, &SingleTile::RecruitTile, 4, 10, nullptr,
     nullptr, TileType::Meadow, 7, 0, 0},
    {"recruit one food short", TileType::Refuges, &SingleTile::RecruitTile, 4, 9, nullptr,
     &GameManager::recruitButton, TileType::Refuges, 4, 9, 0, Short(CurrencyType::food, 1)},
    {"recruit without food", TileType::Refuges, &SingleTile::RecruitTile, 4, 0, nullptr,
     &GameManager::recruitButton, TileType::Refuges, 4, 0, 0, Short(CurrencyType::food, 10)},
    {"the base tile has no chop", TileType::Plain, &SingleTile::ChopTile, 50, 50, nullptr, nullptr,
     TileType::Plain, 50, 50, 0},
};

TEST(TileActionsTest, ActionsPayTheirOwnPriceOrAreRefusedSayingWhy) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        Centre life(c.kind);
        SingleTile* before = life.tile();
        if (c.prepare) c.prepare(before);
        // Kept from before the action, since a successful one puts a different object in the cell.
        engine::Object* beforeObject = before->gameObject;
        life.stats->population = c.population;
        life.stats->food = c.food;
        (before->*c.action)();

        EXPECT_EQ(life.stats->population, c.populationAfter);
        EXPECT_EQ(life.stats->food, c.foodAfter);
        EXPECT_EQ(life.stats->wood, c.woodAfter);
        // Fetched again because the tile held in "before" may no longer be the one in the cell.
        SingleTile* now = life.tile();
        EXPECT_EQ(now->tileType, c.after);
        if (c.refusedButton) {
            // Must stop the test on failure, because the next lines read the first entry.
            ASSERT_EQ(life.refusals.shaken.size(), 1u);
            EXPECT_EQ(life.refusals.shaken[0], life.game->*c.refusedButton);
            EXPECT_EQ(life.refusals.reasons[0], c.why);
            // A refusal leaves the same object in place and selects nothing, on top of leaving the
            // stock alone.
            EXPECT_EQ(now->gameObject, beforeObject);
            EXPECT_EQ(life.game->selectedTile, nullptr);
        } else {
            EXPECT_TRUE(life.refusals.shaken.empty());
        }
        // Leaves out the harvested apple tree, which stays in its cell, and the plain tile, where
        // nothing happened.
        if (!c.refusedButton && c.after == TileType::Meadow) {
            // The terrain stays underneath the explored, selected meadow.
            EXPECT_EQ(now->originalTile, beforeObject);
            EXPECT_TRUE(now->isExplored);
            EXPECT_EQ(life.game->selectedTile, now);
        }
    }
}

TEST(TileActionsTest, ChoppingCountsForTheQuestsAndTheTutorial) {
    Centre life(TileType::Forest);
    life.stats->population = 10;
    // A counter that already holds 4 must go on to 5, while the weekly one has no stored value and
    // must start at 1.
    life.settings.SetInt("treesQ_goal", 4);
    life.tile()->ChopTile();
    EXPECT_TRUE(Log::Contains("Chop tree quest"));
    EXPECT_EQ(life.StoredInt("treesQ_goal"), 5);
    EXPECT_EQ(life.StoredInt("treesWQ_goal"), 1);
    EXPECT_EQ(life.stats->choppedTrees, 1);

    // A refused chop counts nothing.
    Centre poor(TileType::Forest);
    // No people were given to this board, so the price of 2 cannot be paid. The key must not
    // appear at all, not even with a zero.
    poor.tile()->ChopTile();
    EXPECT_FALSE(poor.settings.HasKey("treesQ_goal"));
    EXPECT_EQ(poor.stats->choppedTrees, 0);
}

TEST(TileActionsTest, ButcheringAndHarvestingApplesCountForTheQuests) {
    Centre goat(TileType::Goat);
    goat.stats->population = 5;
    goat.tile()->ButcherTile();
    EXPECT_EQ(goat.StoredInt("goatsWQ_goal"), 1);

    // The tree starts out ripe, so it can be harvested without waiting for a cycle.
    Centre apple(TileType::Orchad);
    apple.stats->population = 5;
    apple.tile()->HarvestTile();
    EXPECT_EQ(apple.StoredInt("applesQ_goal"), 1);
}

TEST(TileActionsTest, AHarvestedAppleTreeStaysEmptyAndRestartsItsTimer) {
    Centre life(TileType::Orchad);
    life.Step();  // start step: a full cycle
    life.stats->population = 5;
    auto* tree = life.As<AppleTreeTile>(1, 1);
    tree->TileSelect();
    // Lets the timer fall well below 12 first; otherwise the restart at harvest could not be told
    // from a timer that was never touched.
    life.Run(4);
    tree->HarvestTile();
    EXPECT_FALSE(tree->isHarvestable);
    EXPECT_FLOAT_EQ(tree->actionTimer, 12);
    EXPECT_EQ(tree->CurrentSprite(), "apple_empty");
    // Unlike mushrooms, the tree does not turn into meadow: the same tile stays in the cell and
    // stays selected.
    EXPECT_EQ(life.At(1, 1), tree);
    EXPECT_EQ(life.game->selectedTile, tree);
}

// --- floating text ---

TEST(TileActionsTest, AYieldFloatsAboveTheBoardFromTheIndicatorTemplate) {
    // Declared before the board so that it is destroyed after it; the tile keeps a plain pointer
    // to this template.
    engine::Template indicator{"Indicator", [](engine::Object& o) { o.AddComponent<ResourceIndicator>(); }};
    Centre life(TileType::Forest);
    // Three levels above the tile: tile -> container -> board -> scene.
    engine::Object* scene = life.board.engine.CreateObject("Scene");
    engine::Object* boardObject = life.board.engine.CreateObject("Board", scene);
    // The container gets two more ancestors here, so the indicator has a scene to climb to.
    // Attached any lower, it would not be found among the scene's children.
    life.board.container->SetParent(boardObject);
    life.tile()->resourceIndicator = &indicator;
    life.tile()->transform().localPosition = {3, 4, 0};
    life.stats->population = 2;
    life.tile()->ChopTile();

    engine::Object* created = scene->FindChild("Indicator");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parent(), scene);
    // Width and height are scaled alike and depth stays at 1. The x and y position come from the
    // tile, while z is set apart from the tile's own 0.
    EXPECT_FLOAT_EQ(created->transform.localScale.x, 9.64f);
    EXPECT_FLOAT_EQ(created->transform.localScale.y, 9.64f);
    EXPECT_FLOAT_EQ(created->transform.localScale.z, 1);
    EXPECT_FLOAT_EQ(created->transform.localPosition.z, -200);
    EXPECT_FLOAT_EQ(created->transform.localPosition.x, 3);
    EXPECT_FLOAT_EQ(created->transform.localPosition.y, 4);
}

// --- selection ---

TEST(TileActionsTest, SelectingShowsTheNameAndPlacesTheHighlights) {
    Centre life(TileType::Plain);
    engine::Object* highlight = life.board.engine.CreateObject("Highlight");
    engine::Object* small = life.board.engine.CreateObject("Small");
    life.game->tileHighlight = highlight;
    life.game->smallRange = small;
    // Put down after the board was explored, so this tile is still under fog.
    SingleTile* fogged = life.Put(0, 0, TileType::Forest);
    fogged->transform().localPosition = {5, 6, 0};
    // Tells the selection to move the small range marker along with the highlight.
    fogged->rangeSize = RangeSize::small;
    fogged->TileSelect();
    EXPECT_EQ(life.game->selectedTile, fogged);
    ASSERT_EQ(life.display.names.size(), 1u);
    // Fog hides the name, yet the tile is selected and the action and indicator displays are
    // refreshed once each.
    EXPECT_EQ(life.display.names.back(), "???");
    EXPECT_EQ(life.display.actions, 1);
    EXPECT_EQ(life.display.resourceIndicators, 1);
    EXPECT_FLOAT_EQ(highlight->transform.localPosition.x, 5);
    EXPECT_FLOAT_EQ(small->transform.localPosition.y, 6);

    life.tile()->TileSelect();
    // An explored tile shows its name followed by the info icon; the name appears here as its key.
    EXPECT_EQ(life.display.names.back(), "tile.Plain <sprite name=\"info\">");
    EXPECT_TRUE(life.tutorials.empty());
}

TEST(TileActionsTest, ExploredSacredGroundStartsTheTutorialDialogue) {
    Centre life(TileType::Sacred);
    // The same kind under fog comes first: selecting it must not start the dialogue and so give
    // away what lies there.
    SingleTile* hidden = life.Put(0, 0, TileType::Sacred);
    hidden->TileSelect();
    EXPECT_TRUE(life.tutorials.empty());
    life.tile()->TileSelect();
    EXPECT_EQ(life.tutorials, std::vector<int>{8});
}

// --- the generated description ---

constexpr const char* kSheet =
    "key,English\n"
    "game.produce,Makes\n"
    "game.every,every\n"
    "game.months,months\n"
    "game.everyMonth,each month\n"
    "game.and,and\n"
    "game.per,per\n"
    "game.or,or\n"
    "game.withinRange,nearby\n"
    "tile.wheat,wheat\n"
    "tile.orchad,orchard\n"
    "tile.forest,forest\n"
    "tile.house,house\n"
    "tile.villa,villa\n"
    "tile.villaplus,grand villa\n"
    "well.desc,A well keeps fires away\n";

// The fields of a tile record that shape its description, with the sentence expected from them.
struct DescriptionCase {
    const char* name;
    int32_t tileID;
    int32_t food, wood, gold, population;
    float actionTimerMax;
    int32_t rangeBonus;
    const char* rangeBonusTile;
    const char* expected;
    const char* logLine;  // "" when none is expected
};

// The month count is the timer divided by 3: 6 gives 2, 10 gives 3.3333333, and exactly 1 switches
// to the "each month" wording. People are named before food. Two bonus tiles are joined with "or";
// three take a comma first, as in "house, villa or grand villa".
const DescriptionCase kDescriptions[] = {
    {"every two months", 9, 2, 0, 0, 0, 6, 0, "", "Makes 2 <sprite name=\"food\"> every 2 months", ""},
    {"every month", 9, 2, 0, 0, 0, 3, 0, "", "Makes 2 <sprite name=\"food\"> each month", ""},
    {"a month count with a fraction", 9, 2, 0, 0, 0, 10, 0, "",
     "Makes 2 <sprite name=\"food\"> every 3.3333333 months", ""},
    {"two resources in order", 14, 1, 0, 0, 3, 6, 0, "",
     "Makes 3 <sprite name=\"pop\"> and 1 <sprite name=\"food\"> every 2 months", ""},
    {"a range bonus", 9, 2, 0, 0, 0, 9, 2, "tile.wheat",
     "Makes 2 <sprite name=\"food\"> every 3 months, and +2 <sprite name=\"food\"> per wheat nearby", ""},
    {"sawmill", 31, 0, 1, 0, 0, 9, 2, "tile.orchad,tile.forest",
     "Makes 1 <sprite name=\"wood\"> every 3 months, and +2 <sprite name=\"wood\"> per orchard or forest "
     "nearby",
     "orchad - tile.orchad forest - tile.forest"},
    {"tax office", 34, 0, 0, 2, 0, 3, 1, "tile.house,tile.villa,tile.villaplus",
     "Makes 2 <sprite name=\"gold\"> each month, and +1 <sprite name=\"gold\"> per house, villa or grand "
     "villa "
     "nearby",
     "Description set - Makes 2 <sprite name=\"gold\"> each month, and +1"},
    {"a well reads its own text whatever it produces", 15, 5, 0, 0, 0, 6, 3, "tile.wheat",
     "A well keeps fires away", ""},
};

TEST(TileActionsTest, DescriptionIsBuiltFromLocalizedPieces) {
    engine::Localization loc;
    std::string error;
    ASSERT_TRUE(loc.LoadSheetText(kSheet, "test.csv", &error)) << error;
    for (const DescriptionCase& c : kDescriptions) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the check below.
        Log::Clear();
        TileRecord r;
        r.tileID = c.tileID;
        r.foodProduction = c.food;
        r.woodProduction = c.wood;
        r.goldProduction = c.gold;
        r.populationProduction = c.population;
        r.actionTimerMax = c.actionTimerMax;
        r.rangeBonus = c.rangeBonus;
        r.rangeBonusTile = c.rangeBonusTile;
        // Set for each case, although only the well may use it. The others must ignore it and
        // build their sentence from the numbers.
        r.tileDescription = "well.desc";
        EXPECT_EQ(SingleTile::SetDescription(r, &loc), c.expected);
        if (*c.logLine) {
            EXPECT_TRUE(Log::Contains(c.logLine));
        }
    }
}

TEST(TileActionsTest, ATileWakesWithItsDescriptionReady) {
    engine::Localization loc;
    ASSERT_TRUE(loc.LoadSheetText(kSheet, "test.csv"));
    TileLife life(2);
    // The service and the templates must be ready before Fill, because tiles write their
    // description as they wake.
    life.board.engine.services.localization = &loc;
    life.Template(TileType::Farm).tile.foodProduction = 2;
    life.Template(TileType::Farm).tile.actionTimerMax = 6;
    life.Template(TileType::Well).tile.tileDescription = "well.desc";
    life.Fill([](int32_t x, int32_t) { return x == 0 ? TileType::Farm : TileType::Well; });
    EXPECT_EQ(life.At(0, 0)->tileDescription, "Makes 2 <sprite name=\"food\"> every 2 months");
    EXPECT_EQ(life.At(1, 0)->tileDescription, "A well keeps fires away");
    // The call without arguments builds the text from the tile's own record and must agree with
    // what the tile woke with.
    EXPECT_EQ(life.At(1, 0)->SetDescription(), "A well keeps fires away");
}

// --- the production cycle ---

struct ProducerCase {
    // One kind of producer, the clock it runs on and the counters it raises.
    const char* name;
    TileType kind;
    TileTemplate::ComponentFactory component;
    // True for timers that ignore the game speed; they still stop when the engine's time scale is
    // 0.
    bool realTime;
    // Which counter a cycle raises, and by how much (base 4 of the kind's resources).
    int32_t StatsManager::*first;
    int32_t StatsManager::*second;  // null for one resource
    CurrencyType barResource;
};

// The order matters: later tests take the farm at index 2 and the gold mine at index 4.
std::vector<ProducerCase> Producers() {
    return {
        {"campfire", TileType::Camp, TileTemplate::Of<CampfireTile>(), false, &StatsManager::population,
         &StatsManager::food, CurrencyType::population},
        {"house", TileType::House, TileTemplate::Of<HouseTile>(), false, &StatsManager::population, nullptr,
         CurrencyType::population},
        {"farm", TileType::Farm, TileTemplate::Of<FarmTile>(), false, &StatsManager::food, nullptr,
         CurrencyType::food},
        {"forester", TileType::Forester, TileTemplate::Of<ForesterTile>(), false, &StatsManager::wood,
         nullptr, CurrencyType::wood},
        {"gold mine", TileType::GoldMine, TileTemplate::Of<GoldMineTile>(), true, &StatsManager::gold,
         nullptr, CurrencyType::gold},
        {"stone mine", TileType::StoneMine, TileTemplate::Of<StoneMineTile>(), true, &StatsManager::stone,
         nullptr, CurrencyType::stone},
        {"temple", TileType::Temple, TileTemplate::Of<TempleTile>(), true, &StatsManager::faith, nullptr,
         CurrencyType::faith},
        {"ship", TileType::Ship, TileTemplate::Of<ShipTile>(), true, &StatsManager::gold, &StatsManager::food,
         CurrencyType::gold},
    };
}

// One producer of the case's kind at (0, 0) of a 2 x 2 plain; every amount 4, a 6-second cycle.
struct Producer : TileLife {
    explicit Producer(const ProducerCase& c) : TileLife(2) {
        // A reference into the board's templates, so the changes below reach the tiles that Fill
        // makes. Changing the template after Fill would leave the standing tile as it was.
        TileTemplate& t = Template(c.kind);
        t.component = c.component;
        t.tile.actionTimerMax = 6;
        // Each resource gets 4, so the tests also depend on the component raising the right
        // counter.
        t.tile.populationProduction = t.tile.foodProduction = t.tile.woodProduction = 4;
        t.tile.stoneProduction = t.tile.goldProduction = t.tile.faithProduction = 4;
        Fill([&](int32_t x, int32_t y) { return x == 0 && y == 0 ? c.kind : TileType::Plain; });
        // Runs the start step without using up any of the 6 seconds, so the tests can count from a
        // full timer.
        Step(0);  // start steps, no time yet
    }
    SingleTile* tile() const { return At(0, 0); }
};

TEST(TileActionsTest, ProducersYieldOnceACycleOnTheirOwnClock) {
    for (const ProducerCase& c : Producers()) {
        SCOPED_TRACE(c.name);
        Producer p(c);
        EXPECT_FLOAT_EQ(p.tile()->actionTimer, 6);  // a new producer waits a full cycle
        p.Run(5.5);
        EXPECT_EQ(p.stats->*c.first, 0);
        // 6.1 seconds in all, just past one cycle: exactly one yield of 4 and one refresh of the
        // stats display.
        p.Run(0.6);
        EXPECT_EQ(p.stats->*c.first, 4);
        if (c.second) {
            EXPECT_EQ(p.stats->*c.second, 4);
        }
        EXPECT_EQ(p.display.stats, 1);
        // The timer has started again near 6 instead of staying at or below zero.
        EXPECT_GT(p.tile()->actionTimer, 5);

        // A dialogue stops game-speed producers only.
        p.game->gameSpeed = 0;
        // 12.6 seconds in all, past the second cycle at 12. Real-time producers reach 8, the
        // others stay at 4.
        p.Run(6.5);
        EXPECT_EQ(p.stats->*c.first, c.realTime ? 8 : 4);
    }
}

TEST(TileActionsTest, NothingProducesWhileTheMenuHasStoppedTime) {
    for (const ProducerCase& c : Producers()) {
        SCOPED_TRACE(c.name);
        Producer p(c);
        // Unlike a game speed of 0, a time scale of 0 stops both kinds of timer, even over 20
        // seconds, which is more than three cycles.
        p.board.engine.time.timeScale = 0;
        p.Run(20);
        EXPECT_EQ(p.stats->*c.first, 0);
        EXPECT_FLOAT_EQ(p.tile()->actionTimer, 6);
    }
}

TEST(TileActionsTest, ASelectedProducerFeedsTheProductionBars) {
    for (const ProducerCase& c : Producers()) {
        SCOPED_TRACE(c.name);
        Producer p(c);
        p.tile()->TileSelect();
        // One quarter-second frame: the bar shows 6 - 0.25 = 5.75 seconds left and the 4 to come.
        p.Step(0.25f);
        ASSERT_EQ(p.display.bars.size(), 1u);
        EXPECT_FLOAT_EQ(p.display.bars[0].time, 5.75f);
        EXPECT_FLOAT_EQ(p.display.bars[0].maxTime, 6);
        EXPECT_EQ(p.display.bars[0].resource, c.barResource);
        EXPECT_EQ(p.display.bars[0].increment, 4);
        // Producers with two resources fill a second bar, and for both of them, campfire and ship,
        // that bar is food.
        EXPECT_EQ(p.display.additionalBars.size(), c.second ? 1u : 0u);
        if (c.second) {
            EXPECT_EQ(p.display.additionalBars[0].resource, CurrencyType::food);
        }
    }
    Producer mine(Producers()[4]);
    mine.tile()->TileSelect();
    // Drops what was logged up to the selection, so the count below covers the two frames alone:
    // one line for each.
    Log::Clear();
    mine.Step();
    mine.Step();
    EXPECT_EQ(Log::Count("In update update resource indicator"), 2u);
}

TEST(TileActionsTest, ABurningProducerYieldsOnceInTheFirstFrameAfterTheFire) {
    for (const ProducerCase& c : Producers()) {
        SCOPED_TRACE(c.name);
        Producer p(c);
        p.tile()->isOnFire = true;
        // 13 seconds bring the timer from 6 to about -7, past two whole cycles. The fire holds
        // back the yield but not the clock.
        p.Run(13);
        EXPECT_EQ(p.stats->*c.first, 0);
        EXPECT_LT(p.tile()->actionTimer, -6);  // kept falling
        p.tile()->isOnFire = false;
        p.Step(0.1f);
        // The missed cycles are not paid back: one yield of 4, then the timer is set to a full 6
        // instead of having 6 added to its negative value.
        EXPECT_EQ(p.stats->*c.first, 4);
        EXPECT_FLOAT_EQ(p.tile()->actionTimer, 6);
    }
}

TEST(TileActionsTest, APlaguedProducerYieldsHalfTruncated) {
    // A copy, because the list returned by Producers() is gone at the end of this line.
    ProducerCase farm = Producers()[2];
    Producer p(farm);
    // The farm already standing was made with 4, so a new one is put down after the change. An odd
    // amount is needed to see the rounding.
    p.Template(TileType::Farm).tile.foodProduction = 3;
    SingleTile* tile = p.Put(0, 0, TileType::Farm);
    p.Step();
    tile->isDestructable = true;
    p.stats->population = 100;
    tile->CreatePlague();
    EXPECT_FLOAT_EQ(tile->productionMultiplier, 0.5f);
    p.Run(6.05);
    // Half of 3 is 1.5, and the fraction is dropped rather than rounded up.
    EXPECT_EQ(p.stats->food, 1);  // 3 x 0.5
}

// --- range production ---

struct RangeCase {
    // A producer and its surroundings, with the number of neighbours that should earn the range
    // bonus.
    const char* name;
    TileType kind;
    TileTemplate::ComponentFactory component;
    // The 3 x 3 neighbourhood around the producer at (1, 1), row by row (x = 0..2, y = 0..2).
    TileType around[3][3];
    // Cells put back under fog after the board is explored; tiles there must not count.
    std::vector<GridCell> unexplored;
    int32_t expectedCount;
};

std::vector<RangeCase> RangeCases() {
    using T = TileType;
    // The flags are captured by value, here and in the helpers below, because the inner lambda
    // runs when a tile is made, long after the helper has returned.
    auto farm = [](bool isFarm) {
        return TileTemplate::Of<FarmTile>([=](FarmTile& t) { t.isFarm = isFarm; });
    };
    auto forester = [](bool saw, bool work) {
        return TileTemplate::Of<ForesterTile>([=](ForesterTile& t) {
            t.isSawMill = saw;
            t.isWorkShop = work;
        });
    };
    auto gold = [](bool tax, bool market) {
        return TileTemplate::Of<GoldMineTile>([=](GoldMineTile& t) {
            t.isTaxOffice = tax;
            t.isMarketplace = market;
        });
    };
    auto stone = [](bool works, bool masonry) {
        return TileTemplate::Of<StoneMineTile>([=](StoneMineTile& t) {
            t.isStonework = works;
            t.isMasonry = masonry;
        });
    };
    // The corners tell the two ranges apart. The farm has five wheat tiles around it but only
    // three share a side with it, so it counts 3. The sawmill with both flags set has one forest
    // beside it and five matching tiles in the ring; expecting 1 shows that the sawmill rule wins.
    // The stone kinds count gold mountains and both mines as well as mountains: 3 beside the
    // stoneworks, and 5 for masonry with the two corner mountains.
    return {
        {"farm counts wheat beside it",
         T::Farm,
         farm(true),
         {{T::Wheat, T::Wheat, T::Wheat}, {T::Wheat, T::Farm, T::Plain}, {T::Plain, T::Wheat, T::Plain}},
         {},
         3},
        {"a farm without isFarm counts nothing",
         T::Farm,
         farm(false),
         {{T::Plain, T::Wheat, T::Plain}, {T::Wheat, T::Farm, T::Wheat}, {T::Plain, T::Wheat, T::Plain}},
         {},
         0},
        {"sawmill: two explored forests, one unexplored orchard",
         T::Sawmill,
         forester(true, false),
         {{T::Orchad, T::Forest, T::Plain},
          {T::Forest, T::Sawmill, T::Orchad},
          {T::Plain, T::Plain, T::Plain}},
         {{1, 2}},
         2},
        {"workshop counts the ring of eight",
         T::Workshop,
         forester(false, true),
         {{T::Orchad, T::Forest, T::Orchad},
          {T::Plain, T::Workshop, T::Plain},
          {T::Forest, T::Plain, T::Forest}},
         {},
         5},
        {"sawmill wins over workshop",
         T::Sawmill,
         forester(true, true),
         {{T::Orchad, T::Plain, T::Orchad},
          {T::Forest, T::Sawmill, T::Plain},
          {T::Forest, T::Plain, T::Forest}},
         {},
         1},
        {"tax office counts houses around",
         T::TaxOffice,
         gold(true, false),
         {{T::House, T::Plain, T::House}, {T::Plain, T::TaxOffice, T::Plain}, {T::Plain, T::Farm, T::Plain}},
         {},
         2},
        {"a marketplace yields its base only",
         T::Marketplace,
         gold(false, true),
         {{T::House, T::House, T::House},
          {T::House, T::Marketplace, T::House},
          {T::House, T::House, T::House}},
         {},
         0},
        {"stoneworks count mountains beside",
         T::StoneWorks,
         stone(true, false),
         {{T::Mountain, T::GoldMine, T::Plain},
          {T::GoldMountain, T::StoneWorks, T::StoneMine},
          {T::Plain, T::Water, T::Mountain}},
         {},
         3},
        {"masonry counts mountains around",
         T::Masonry,
         stone(false, true),
         {{T::Mountain, T::GoldMine, T::Plain},
          {T::GoldMountain, T::Masonry, T::StoneMine},
          {T::Plain, T::Water, T::Mountain}},
         {},
         5},
        {"temple counts gardens beside",
         T::Temple,
         TileTemplate::Of<TempleTile>(),
         {{T::Garden, T::Garden, T::Garden},
          {T::Plain, T::Temple, T::Plain},
          {T::Garden, T::Plain, T::Garden}},
         {},
         1},
    };
}

TEST(TileActionsTest, RangeProductionCountsExploredNeighboursByClassAndFlag) {
    for (const RangeCase& c : RangeCases()) {
        SCOPED_TRACE(c.name);
        TileLife life(3);
        TileTemplate& t = life.Template(c.kind);
        t.component = c.component;
        // The same base of 3 for each resource, so one formula serves all the classes.
        t.tile.foodProduction = t.tile.woodProduction = t.tile.goldProduction = 3;
        t.tile.stoneProduction = t.tile.faithProduction = 3;
        t.tile.rangeBonus = 2;
        life.Fill([&](int32_t x, int32_t y) { return c.around[x][y]; });
        life.ExploreAll();
        for (GridCell u : c.unexplored)
            life.At(u.x, u.y)->isExplored = false;
        SingleTile* producer = life.At(1, 1);
        // Base plus bonus for each counted neighbour: the farm with 3 wheat tiles gives 3 + 2 x 3
        // = 9. Halved, that becomes 4, because the result is cut to a whole number.
        EXPECT_EQ(producer->CalculateRangeProduction(), 3 + 2 * c.expectedCount);
        producer->productionMultiplier = 0.5f;
        EXPECT_EQ(producer->CalculateRangeProduction(), (3 + 2 * c.expectedCount) / 2);
    }
}

TEST(TileActionsTest, TheTaxOfficeLogsItsCount) {
    TileLife life(3);
    life.Template(TileType::TaxOffice).component =
        TileTemplate::Of<GoldMineTile>([](GoldMineTile& t) { t.isTaxOffice = true; });
    life.Template(TileType::TaxOffice).tile.goldProduction = 1;
    life.Template(TileType::TaxOffice).tile.rangeBonus = 3;
    // Fills the column x = 0 with houses, which makes three neighbours for the office in the
    // middle.
    life.Fill([](int32_t x, int32_t y) {
        return x == 1 && y == 1 ? TileType::TaxOffice : x == 0 ? TileType::House : TileType::Plain;
    });
    life.ExploreAll();
    life.At(1, 1)->productionMultiplier = 0.5f;
    // 1 + 3 x 3 = 10, halved to 5. The log line keeps the 10, the amount before the multiplier.
    EXPECT_EQ(life.At(1, 1)->CalculateRangeProduction(), 5);
    EXPECT_TRUE(Log::Contains("Houses around - 3, production 10"));
}

TEST(TileActionsTest, RangeProductionOnAPlainTileIsAnError) {
    TileLife life(1);
    life.Fill(TileType::Plain);
    // The base tile has no range production of its own, so a call there fails loudly instead of
    // returning 0.
    EXPECT_THROW(life.At(0, 0)->CalculateRangeProduction(), std::logic_error);
}

// --- demolition ---

TEST(TileActionsTest, DemolishingGivesTheCellBackAndSelectsIt) {
    Centre life(TileType::Plain);
    // Remembers the object itself, since demolition must bring back this very plain and not a new
    // one of the same kind.
    engine::Object* plain = life.tile()->gameObject;
    SingleTile* farm = life.Put(1, 1, TileType::Farm);
    farm->DemolishTile();
    EXPECT_EQ(life.At(1, 1)->gameObject, plain);
    EXPECT_EQ(life.game->selectedTile, life.At(1, 1));
}

// Food in stock at demolition, and whether it pays for the cure.
struct DemolishPlagueCase {
    int32_t food;
    bool cured;
};

TEST(TileActionsTest, DemolishingAPlaguedBuildingCuresItWhenFoodAllows) {
    // The cure costs 40 food, so the two cases stand on either side of the price.
    for (const DemolishPlagueCase& c : {DemolishPlagueCase{40, true}, DemolishPlagueCase{39, false}}) {
        SCOPED_TRACE(c.food);
        Centre life(TileType::Plain);
        engine::Object* plain = life.tile()->gameObject;
        SingleTile* house = life.Put(1, 1, TileType::House);
        // Gives the new house its start step before the plague strikes it.
        life.Step();
        house->CreatePlague();
        life.stats->food = c.food;
        house->DemolishTile();
        EXPECT_EQ(life.stats->food, c.cured ? 0 : 39);
        EXPECT_EQ(life.Disasters(), 0) << "cured or not, the plague went with the building";
        // With 39 food the cure is refused and a button shakes, but the demolition goes ahead and
        // the food stays untouched.
        EXPECT_EQ(life.refusals.shaken.size(), c.cured ? 0u : 1u);
        EXPECT_EQ(life.At(1, 1)->gameObject, plain);
    }
}

TEST(TileActionsTest, DemolishingAWellLowersOnlyTheFireGrid) {
    TileLife life(5);
    life.Fill(TileType::Plain);
    life.ExploreAll();
    SingleTile* well = life.Put(2, 2, TileType::Well);
    // The well's cover on the fire grid is checked after this step; it reaches the cell two rows
    // away.
    life.Step();
    EXPECT_EQ(life.board.mapManager->protectionMap(2, 0), 1);
    // Written by hand, as no apothecary stands here. If demolition lowered both grids, this 1
    // would drop to 0.
    life.board.mapManager->apothecaryEffectMap(2, 0) = 1;
    well->DemolishTile();
    EXPECT_EQ(life.board.mapManager->protectionMap(2, 0), 0);
    EXPECT_EQ(life.board.mapManager->apothecaryEffectMap(2, 0), 1);
}

}  // namespace
