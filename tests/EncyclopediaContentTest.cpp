// The encyclopedia's pages: every building the tile templates can build has a row, and the camp; each
// row describes a build option the game really offers, with every place that offers it; a file that
// leaves a building out, lists something that is no building, or names a kind without a template is
// refused naming the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "board/TileManager.h"
#include "board/TileTemplate.h"
#include "scenes/EncyclopediaContent.h"
#include "support/CaseName.h"
#include "support/ShippedContent.h"

namespace kemet {
namespace {

using test::kContent;
using test::Shipped;

// The registry of the shipped templates, less the kinds given.
TileTemplateDictionary Registry(std::set<TileType> without = {}) {
    TileTemplateDictionary d;
    // Counts in int32_t because an enum class has no increment; both end kinds are included.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
        const auto kind = static_cast<TileType>(k);
        // A kind in without gets no entry at all, which is what the missing-template cases need.
        // With the default empty set the registry holds every shipped kind.
        if (!without.count(kind)) d.Add(kind, Shipped::Get().tiles.catalogue->Get(kind));
    }
    return d;
}

// One way to break the page: edit changes the parsed JSON, without thins out the templates, and
// error is a piece of the message the loader must give. A case may use either lever or both.
struct BrokenPage {
    const char* name;
    std::function<void(engine::Json&)> edit;
    std::set<TileType> without;  // template kinds the registry lacks
    const char* error;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BrokenPage.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const BrokenPage& c, std::ostream* os) {
    *os << c.name;
}

// Serves both plain and parameterised tests. GetParam is valid only in the TEST_P below, so the
// shared helpers must not call it.
class EncyclopediaContentTest : public test::BrokenContentFixture,
                                public ::testing::WithParamInterface<BrokenPage> {
  protected:
    static EncyclopediaContentResult LoadShipped() {
        const Shipped& s = Shipped::Get();
        return LoadEncyclopediaFile(kContent / "encyclopedia" / "encyclopedia.json", *s.tiles.catalogue,
                                    *s.settings.settings, &s.localization);
    }
    // Returns a pointer into c.buildings, or null when the kind has no row, so the loaded result
    // must outlive it.
    static const EncyclopediaBuilding* RowOf(const EncyclopediaContent& c, TileType kind) {
        for (const EncyclopediaBuilding& b : c.buildings)
            if (b.kind == kind) return &b;
        return nullptr;
    }
};

TEST_F(EncyclopediaContentTest, EveryBuildingOfTheTileTemplatesHasARow) {
    const EncyclopediaContentResult result = LoadShipped();
    ASSERT_TRUE(result) << result.error;
    const TileCatalogue& tiles = *Shipped::Get().tiles.catalogue;
    // Seeded with the main building from the settings, so it needs a row even if no tile offers
    // it.
    std::set<TileType> buildable = {Shipped::Get().settings.settings->mainBuildingTemplate};
    // Collects what each kind of tile lets the player build. The set folds repeats: House is
    // offered on both Plain and Meadow but counts once.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
        for (const SingleBuild& b : tiles.Get(static_cast<TileType>(k))->tile.allowedBuildings)
            buildable.insert(static_cast<TileType>(b.buildingTile->tile.tileID));
    for (TileType kind : buildable)
        EXPECT_NE(RowOf(*result.encyclopedia, kind), nullptr) << TileTypeName(kind) << " has no row";
    // The loop above proves that no building is missing; equal sizes then rule out extra and
    // repeated rows.
    EXPECT_EQ(result.encyclopedia->buildings.size(), buildable.size()) << "and nothing else";
}

TEST_F(EncyclopediaContentTest, ARowDescribesAnOptionTheGameOffersWithEveryPlaceOfIt) {
    const EncyclopediaContentResult result = LoadShipped();
    ASSERT_TRUE(result) << result.error;
    const EncyclopediaBuilding* house = RowOf(*result.encyclopedia, TileType::House);
    ASSERT_NE(house, nullptr);
    // Compares order as well as content: Plain has to come before Meadow.
    EXPECT_EQ(house->places, (std::vector<TileType>{TileType::Plain, TileType::Meadow}));
    // Relies on House being the first option of Plain in the shipped templates. Putting another
    // building first there would break the two comparisons below.
    const SingleBuild& offered =
        Shipped::Get().tiles.catalogue->Get(TileType::Plain)->tile.allowedBuildings[0];
    EXPECT_EQ(house->build.buildingTile, offered.buildingTile);
    EXPECT_EQ(house->build.woodCost, offered.woodCost);
    const EncyclopediaBuilding* camp = RowOf(*result.encyclopedia, TileType::Camp);
    ASSERT_NE(camp, nullptr);
    // The camp still gets a row with a name in its build data, though no tile is listed as a place
    // for it.
    EXPECT_TRUE(camp->places.empty()) << "never built";
    EXPECT_EQ(camp->build.buildingName, "tile.camp");
    const EncyclopediaBuilding* fisher = RowOf(*result.encyclopedia, TileType::FishersHut);
    ASSERT_NE(fisher, nullptr);
    EXPECT_EQ(fisher->build.requieredTileType, TileType::Water);
    ASSERT_EQ(result.encyclopedia->disasters.size(), 3u);
}

TEST_P(EncyclopediaContentTest, RefusesThePagesNamingTheEntry) {
    const BrokenPage& c = GetParam();
    engine::Json json = Read(kContent / "encyclopedia" / "encyclopedia.json");
    // The edit works on the parsed copy, which is then written under root, so the shipped page
    // stays as it is for the other tests.
    c.edit(json);
    const std::filesystem::path file = root / "encyclopedia.json";
    Write(file, json);
    const Shipped& s = Shipped::Get();
    // Settings and localization stay the shipped ones, so only the case's own change can cause the
    // refusal.
    const EncyclopediaContentResult result =
        LoadEncyclopediaFile(file, Registry(c.without), *s.settings.settings, &s.localization);
    EXPECT_FALSE(result);
    // A substring is enough, so the loader may put more text around it.
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
}

void Drop(engine::Json& j, const char* kind) {
    engine::Json& list = j["buildings"];
    // The kind must be in the list: find would otherwise give end(), which erase does not accept.
    list.erase(std::find(list.begin(), list.end(), kind));
}

// Indexes in the messages follow the order of the shipped page: Villa is expected at buildings[2],
// so reordering the rows means updating these texts. Overwriting disasters[1] with Fire repeats
// one kind and also loses another; the case expects the repeat to be the one reported.
const BrokenPage kBroken[] = {
    {"a building left out",
     [](engine::Json& j) { Drop(j, "Windmill"); },
     {},
     "buildings: Windmill can be built in the game but has no row"},
    {"the camp left out",
     [](engine::Json& j) { Drop(j, "Camp"); },
     {},
     "Camp can be built in the game but has no row"},
    {"something that is no building",
     [](engine::Json& j) { j["buildings"].push_back("Forest"); },
     {},
     "Forest is no building"},
    {"a building twice",
     [](engine::Json& j) { j["buildings"].push_back("House"); },
     {},
     "House has a row already"},
    {"a kind without a template",
     [](engine::Json&) {},
     {TileType::Villa},
     "buildings[2]: Villa has no tile template"},
    {"a neighbour without a template",
     [](engine::Json& j) { Drop(j, "StoneMine"); },
     {TileType::Mountain},
     "its neighbour Mountain has no tile template"},
    {"an unknown kind",
     [](engine::Json& j) { j["buildings"][3] = "Pyramid"; },
     {},
     "buildings[3]: unknown tile kind"},
    {"a disaster twice",
     [](engine::Json& j) { j["disasters"][1]["kind"] = "Fire"; },
     {},
     "disasters[1].kind: Fire has a row already"},
    {"a disaster left out",
     [](engine::Json& j) { j["disasters"].erase(2); },
     {},
     "disasters: Plague has no row"},
    {"a text in no sheet",
     [](engine::Json& j) { j["disasters"][0]["cause"] = "disaster.nowhere"; },
     {},
     "disasters[0].cause: \"disaster.nowhere\" is in no localization sheet"},
    {"a guard without a template",
     [](engine::Json& j) { j["disasters"][1]["guard"] = "Goat"; },
     {TileType::Goat},
     "disasters[1].guard: Goat has no tile template"},
};

// The case names contain spaces, which gtest does not allow in a test name, so CaseName supplies
// the suffix.
INSTANTIATE_TEST_SUITE_P(Broken, EncyclopediaContentTest, ::testing::ValuesIn(kBroken),
                         test::CaseName<BrokenPage>);

}  // namespace
}  // namespace kemet
