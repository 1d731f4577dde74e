// One encyclopedia row: its texts generated from the build option and the tile templates (name,
// production, cost, the tile it needs), the camp and the sawmill as the exceptions they are, a kind the
// registry lacks reading "none" instead of failing, a disaster row keeping its texts, and the detail
// folding in and out.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "board/TileTemplate.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/CaseName.h"
#include "support/ShippedContent.h"
#include "ui/SingleEncyclopedia.h"

namespace kemet {
namespace {

using test::Shipped;

// One row of the table below. The building picks the template, the next two fields fill the build
// option, and the registry is filled without the missing kinds.
struct RequiredCase {
    const char* name;
    TileType building;  // the template the option builds
    TileType neighbour;
    TileType place;
    std::set<TileType> missing;  // kinds the registry lacks
    const char* expected;        // the text, as a key without sheets
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it a failure would
// show the struct as raw bytes.
void PrintTo(const RequiredCase& c, std::ostream* os) {
    *os << c.name;
}

// Serves plain tests and table tests alike. GetParam is valid only inside a TEST_P, so the TEST_F
// cases must not call it.
class SingleEncyclopediaTest : public ::testing::TestWithParam<RequiredCase> {
  protected:
    engine::Engine e;
    // Starts empty. A test that looks up tile names fills it through Registry, while the cost
    // tests leave it empty.
    TileTemplateDictionary registry;
    // The row holds a pointer to this member, so a test may assign a whole new option after SetUp
    // and the row sees it.
    SingleBuild build;
    SingleEncyclopedia* row = nullptr;
    engine::Label* labels[4] = {};

    void SetUp() override {
        // Tests read templates from the shipped content, so a failed load ends the test here with
        // its error.
        ASSERT_TRUE(Shipped::Get().tiles) << Shipped::Get().tiles.error;
        engine::Object* o = e.CreateObject("EncyclopediaRow");
        row = o->AddComponent<SingleEncyclopedia>();
        const char* names[] = {"tileName", "description", "cost", "requiredTile"};
        for (int i = 0; i < 4; ++i)
            labels[i] = e.CreateObject(names[i], o)->AddComponent<engine::Label>();
        row->tileName = labels[0];
        row->description = labels[1];
        row->cost = labels[2];
        row->requiredTile = labels[3];
        row->building = &build;
        row->tileTemplates = &registry;
    }
    // Copies the shipped templates into the registry, leaving out the given kinds. The loop counts
    // in integers because an enum class has no increment, and it includes kLastTileKind.
    void Registry(const std::set<TileType>& missing = {}) {
        for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
            if (!missing.count(static_cast<TileType>(k)))
                registry.Add(static_cast<TileType>(k),
                             Shipped::Get().tiles.catalogue->Get(static_cast<TileType>(k)));
    }
    // Reads the catalogue and not the registry, so a test can still get a template for a kind it
    // left out of the registry.
    static const TileTemplate* Template(TileType kind) { return Shipped::Get().tiles.catalogue->Get(kind); }
};

TEST_F(SingleEncyclopediaTest, StartFillsTheRowFromItsOptionAndTemplate) {
    Registry();
    build = Template(TileType::Plain)->tile.allowedBuildings[2];  // the farm
    // The farm is picked by its position among the plain's buildings. This stops the test with a
    // clear failure if the order of that list changes.
    ASSERT_EQ(build.buildingTile, Template(TileType::Farm));
    e.Step(0);
    EXPECT_EQ(labels[0]->text, "tile.farm");
    EXPECT_EQ(labels[1]->text, SingleTile::SetDescription(Template(TileType::Farm)->tile, nullptr))
        << "the text the HUD shows for the building";
    // Each cost is a minus sign, the amount, a sprite tag and a trailing space. The farm takes 2
    // population and 15 wood, and counters that cost nothing add no text.
    EXPECT_EQ(labels[2]->text, "-2 <sprite name=\"pop\"> -15 <sprite name=\"wood\"> ");
    EXPECT_EQ(labels[3]->text, "tile.plain");
}

TEST_F(SingleEncyclopediaTest, TheCostGoesInCounterOrder) {
    build.buildingTile = Template(TileType::Palace);
    // The fields are set in another order than the expected text and each has its own amount, so a
    // swapped pair of counters would show.
    build.faithCost = 20;
    build.goldCost = 50;
    build.stoneCost = 100;
    build.woodCost = 60;
    build.foodCost = 3;
    build.populationCost = 10;
    EXPECT_EQ(row->GenerateCost(),
              "-10 <sprite name=\"pop\"> -3 <sprite name=\"food\"> -60 <sprite name=\"wood\"> "
              "-100 <sprite name=\"stone\"> -50 <sprite name=\"gold\"> -20 <sprite name=\"faith\"> ");
    // Clears the six costs of the first half. With no cost left the text is empty, and not
    // "game.none" as for the camp.
    build = SingleBuild{};
    build.buildingTile = Template(TileType::Wheat);
    EXPECT_EQ(row->GenerateCost(), "") << "a free building other than the camp";
}

TEST_F(SingleEncyclopediaTest, TheCampCostsNoneWhateverItsCostFieldsHold) {
    build.buildingTile = Template(TileType::Camp);
    // An ordinary building with this cost would read "-15" and the wood sprite, so the camp has to
    // be recognised before the fields are read.
    build.woodCost = 15;
    EXPECT_EQ(row->GenerateCost(), "game.none");
}

TEST_F(SingleEncyclopediaTest, ADisasterRowKeepsTheTextsTheSceneGaveIt) {
    Registry();
    // Has to be set before the step below, because the row fills its texts when it starts. The
    // registry and the farm are in place, so without the flag the name would become "tile.farm".
    row->disaster = true;
    build.buildingTile = Template(TileType::Farm);
    labels[0]->text = "Fire";
    labels[1]->text = "It spreads.";
    e.Step(0);
    EXPECT_EQ(labels[0]->text, "Fire");
    EXPECT_EQ(labels[1]->text, "It spreads.");
    EXPECT_EQ(labels[2]->text, "");
}

TEST_F(SingleEncyclopediaTest, TheDetailFoldsOutAndInWithItsArrow) {
    engine::Object* detail = e.CreateObject("Detail");
    // The detail begins folded in, so the first toggle opens it. No step runs in this test, so the
    // toggle works on a row that has not started.
    detail->SetActive(false);
    auto* arrow = e.CreateObject("Arrow")->AddComponent<engine::Image>();
    row->encyclopediaDetail = detail;
    row->dropdownIcon = arrow;
    // Two separate sprites, so comparing pointers tells which one the arrow shows: dropUp while
    // the detail is open, dropDown while it is folded in.
    row->dropDown = std::make_shared<engine::Sprite>();
    row->dropUp = std::make_shared<engine::Sprite>();
    row->ToggleDetail();
    EXPECT_TRUE(detail->activeSelf());
    EXPECT_EQ(arrow->sprite, row->dropUp);
    row->ToggleDetail();
    EXPECT_FALSE(detail->activeSelf());
    EXPECT_EQ(arrow->sprite, row->dropDown);
}

TEST_P(SingleEncyclopediaTest, TheRequiredTileIs) {
    const RequiredCase& c = GetParam();
    Registry(c.missing);
    build.buildingTile = Template(c.building);
    build.requieredTileType = c.neighbour;
    build.requiredPlaceType = c.place;
    EXPECT_EQ(row->GenerateRequiredType(), c.expected);
}

// The sawmill row names water and plain, so reading its fields would give "tile.water". In the
// last row the neighbour is set but unregistered, and the result is "game.none" even though the
// place, plain, is registered: an unknown neighbour does not fall back to the place.
const RequiredCase kRequired[] = {
    {"the neighbour before the place",
     TileType::FishersHut,
     TileType::Water,
     TileType::Plain,
     {},
     "tile.water"},
    {"the place without a neighbour", TileType::House, TileType::None, TileType::Meadow, {}, "tile.meadow"},
    {"none when both are none", TileType::Well, TileType::None, TileType::None, {}, "game.none"},
    {"trees for the sawmill whatever its fields",
     TileType::Sawmill,
     TileType::Water,
     TileType::Plain,
     {},
     "game.trees"},
    {"none for a kind the registry lacks",
     TileType::Masonry,
     TileType::Mountain,
     TileType::Plain,
     {TileType::Mountain},
     "game.none"},
};

INSTANTIATE_TEST_SUITE_P(Options, SingleEncyclopediaTest, ::testing::ValuesIn(kRequired),
                         test::CaseName<RequiredCase>);

}  // namespace
}  // namespace kemet
