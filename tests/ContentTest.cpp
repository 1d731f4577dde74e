// The shipped level content passes its checks, and each kind of broken content is refused with an
// error that names the file and the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "board/kinds/FloodedTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "engine/services/Localization.h"
#include "play/GameHooks.h"
#include "play/LevelManager.h"
#include "play/MapStartUp.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/ContentReader.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace fs = std::filesystem;

namespace kemet {
namespace {

// Loads the shipped tiles, scene settings and levels, checks them, and builds each level's map in
// a real engine. The second half copies the content to a temporary folder, changes one entry at a
// time and expects the loader to name the place. Loading goes in a fixed order: localization, then
// tiles, then scene settings, then levels, each checked against those before it. A broken tile
// refuses the whole tile set, whereas a broken level is left out and the others still load.
const fs::path kContent = fs::path(KEMET_SOURCE_DIR) / "content";

// The shipped sheets, tiles and scene settings, loaded once for the whole file.
struct Shipped {
    // Loaded first, because tile and level names are checked against its keys.
    engine::Localization localization;
    // Owns the catalogue whose templates the tests compare by address.
    TileContentResult tiles;
    SceneSettingsResult settings;
    std::string localizationError;

    // The settings name tile kinds, so they are loaded only once a catalogue exists. If the tiles
    // fail, settings keeps its default, and tests that need it assert on it first.
    Shipped() {
        localization.LoadDirectory(kContent / "localization", &localizationError);
        tiles = LoadTileContent(kContent / "tiles", &localization);
        if (tiles)
            settings = LoadSceneSettings(kContent / "scene" / "game.json", *tiles.catalogue, &localization);
    }
    // Built on the first call and shared by the tests from then on. It is const because a change
    // made by one test would be seen by those that follow.
    static const Shipped& Get() {
        static const Shipped shipped;
        return shipped;
    }
};

TEST(ShippedContentTest, EveryTileTemplatePassesAndMatchesItsKind) {
    const Shipped& s = Shipped::Get();
    ASSERT_EQ(s.localizationError, "");
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    // Walks the whole range of kinds, so a kind added to the enum without a template fails here by
    // name.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
        const TileType kind = static_cast<TileType>(k);
        const TileTemplate* t = s.tiles.catalogue->Get(kind);
        ASSERT_NE(t, nullptr) << TileTypeName(kind);
        EXPECT_EQ(t->tile.tileID, k) << TileTypeName(kind);
        EXPECT_EQ(t->object.name, TileTypeName(kind));
    }
    EXPECT_EQ(s.tiles.catalogue->Get(TileType::None), nullptr);
    // The class behind a kind need not carry its name: Camp is built by CampfireTile.
    EXPECT_EQ(s.tiles.catalogue->ClassOf(TileType::Camp), "CampfireTile");
}

TEST(ShippedContentTest, TemplatesBuildTheClassTheyNameWithItsFields) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    engine::Engine engine;
    const TileCatalogue& c = *s.tiles.catalogue;

    // Instantiated for real, to show that the class and its own fields come through from the JSON
    // and not just the shared ones.
    engine::Object* flood = c.Get(TileType::Flood)->Instantiate(engine, nullptr);
    const FloodedTile* f = flood->GetComponent<FloodedTile>();
    ASSERT_NE(f, nullptr);
    EXPECT_GT(f->floodTimeMax, 0);
    EXPECT_EQ(f->floodCapacity, 1);
    EXPECT_EQ(f->tileID, 13);

    // Both kinds are built by WellTile, so tileType has to come from the template; the class can't
    // tell them apart.
    for (TileType kind : {TileType::Well, TileType::Apothecary}) {
        engine::Object* o = c.Get(kind)->Instantiate(engine, nullptr);
        const WellTile* w = o->GetComponent<WellTile>();
        ASSERT_NE(w, nullptr) << TileTypeName(kind);
        EXPECT_EQ(w->tileType, kind);
    }
    // The registry takes all 41 from the catalogue.
    engine::Object* registry = engine.CreateObject("tiles");
    // The registry is filled inside the Build call and read only after it, through
    // TileManager::current.
    engine.Build([&] {
        TileManager* m = registry->AddComponent<TileManager>();
        c.AssignTo(*m);
    });
    ASSERT_NE(TileManager::current, nullptr);
    EXPECT_EQ(TileManager::current->tileTemplateDictionary.size(), 41u);
    // Compares addresses: the registry refers to the catalogue's own templates, so the catalogue
    // must outlive it.
    for (const auto& [kind, t] : TileManager::current->tileTemplateDictionary)
        EXPECT_EQ(t, c.Get(kind));
}

TEST(ShippedContentTest, BuildOptionsPointAtBuildingsAndSacredGroundHoldsTheWonder) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    const TileCatalogue& c = *s.tiles.catalogue;
    // The position counts: the wonder has to be the first option on sacred ground, and the loader
    // refuses any other order.
    const SingleBuild& first = c.Get(TileType::Sacred)->tile.allowedBuildings.at(0);
    EXPECT_TRUE(first.isWonder);
    EXPECT_EQ(first.buildingTile, c.Get(TileType::Wonder));
    // House -> Villa -> VillaPlus.
    EXPECT_EQ(c.Get(TileType::House)->tile.allowedBuildings.at(0).buildingTile, c.Get(TileType::Villa));
    EXPECT_EQ(c.Get(TileType::Villa)->tile.allowedBuildings.at(0).buildingTile, c.Get(TileType::VillaPlus));
    // Goes through the options of all kinds, so a link to terrain or an unresolved one shows up
    // wherever it is.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
        for (const SingleBuild& b : c.Get(static_cast<TileType>(k))->tile.allowedBuildings) {
            ASSERT_NE(b.buildingTile, nullptr);
            EXPECT_TRUE(b.buildingTile->tile.isBuild) << b.buildingName;
        }
}

TEST(ShippedContentTest, SceneSettingsPass) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.settings) << s.settings.error;
    // A side of 10 makes 100 cells, the figure the tile chances of a level are measured against.
    EXPECT_EQ(s.settings.settings->gridSize, 10);
    EXPECT_EQ(s.settings.settings->maxTimeCycle, 3);
    EXPECT_EQ(s.settings.settings->mainBuildingTemplate, TileType::Camp);
    EXPECT_FALSE(s.settings.settings->mapTiles.empty());
}

TEST(ShippedContentTest, EveryLevelPassesAndTheCampaignIsComplete) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    ASSERT_TRUE(s.settings) << s.settings.error;
    const LevelContentResult levels =
        LoadLevelContent(kContent / "levels", *s.tiles.catalogue, *s.settings.settings, &s.localization);
    // Reports each refused level as a failure of its own, so one run shows them all.
    for (const std::string& e : levels.errors)
        ADD_FAILURE() << e;
    std::set<int32_t> ids;
    for (const LevelRecord& l : levels.levels)
        ids.insert(l.data.levelID);
    // Compared as a set, so the order in which the levels were loaded doesn't matter.
    EXPECT_EQ(ids, (std::set<int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Indexed by levelID: the entry at 4 is giza.name. Changing the order here would pair names
    // with the wrong levels.
    const char* const names[] = {"saqqara.name", "busiris.name", "aburawash.name",
                                 "memphis.name", "giza.name",    "easterndesert.name",
                                 "iunu.name",    "canopus.name", "alexandria.name"};
    for (const LevelRecord& l : levels.levels) {
        // Level -1 has no place in the names and would index before the array.
        if (l.data.levelID < 0) continue;
        EXPECT_EQ(l.data.levelName, names[l.data.levelID]) << l.file;
        EXPECT_EQ(l.data.wonderPositions.size(), l.data.wonderTemplates.size()) << l.file;
    }
}

// Stands in for the goals and keeps the wonder count. It starts at -1, so a level without wonders,
// which reports 0, differs from one where the call never came.
struct NoGoals : GoalsSink {
    int32_t wonders = -1;
    void SetGoal() override {}
    void SetObjectiveWonderTiles(int32_t count) override { wonders = count; }
};
// Takes the disaster times and drops them; the map needs somewhere to send them.
struct NoTimers : DisasterTimersSink {
    void SetDisasterTimes(float, float) override {}
};

// Each level gets an engine of its own, so nothing from the last map is carried over. The
// positions in the level data are then looked up on the finished map.
TEST(ShippedContentTest, EveryLevelBuildsItsMapWithCampStartBuildingsAndSacredGrounds) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.settings) << s.settings.error;
    const LevelContentResult levels =
        LoadLevelContent(kContent / "levels", *s.tiles.catalogue, *s.settings.settings, &s.localization);
    // Without this an empty list would let the loop pass with nothing checked.
    ASSERT_EQ(levels.levels.size(), 10u);
    for (const LevelRecord& record : levels.levels) {
        SCOPED_TRACE(record.file);
        // Adding 100 keeps the number positive for level -1, which gets 99; a level gets the same
        // number on each run.
        engine::Engine engine(static_cast<uint64_t>(record.data.levelID + 100));
        // The service slot takes a non-const pointer, but the sheets are shared by all tests here
        // and must only be read.
        engine.services.localization = const_cast<engine::Localization*>(&s.localization);
        NoGoals goals;
        NoTimers timers;
        MapManager* map = nullptr;
        StatsManager* stats = nullptr;
        // Objects are created and joined to each other within this one call, and the first step
        // comes after it. The components therefore start with their references already set.
        engine.Build([&] {
            SceneTransferObject* transfer =
                engine.CreateObject("transfer")->AddComponent<SceneTransferObject>();
            transfer->currentLevelTemplate = InstantiateLevelTemplate(engine, record);
            s.tiles.catalogue->AssignTo(*engine.CreateObject("tiles")->AddComponent<TileManager>());
            stats = engine.CreateObject("stats")->AddComponent<StatsManager>();
            TimeSystem* clock = engine.CreateObject("clock")->AddComponent<TimeSystem>();
            LevelManager* level = engine.CreateObject("level")->AddComponent<LevelManager>();
            level->timeSystem = clock;
            level->goals = &goals;
            level->disasterTimers = &timers;
            map = engine.CreateObject("map")->AddComponent<MapManager>();
            // Copies the scene settings and the tile kinds into the manager, which has no
            // level-specific data until the start-up runs.
            ConfigureMapManager(*map, *s.settings.settings, *s.tiles.catalogue);
            map->mapContainer = engine.CreateObject("Map");
            level->mapManager = map;
            auto* startUp = map->gameObject->AddComponent<MapStartUp>();
            startUp->mapManager = map;
            startUp->levelManager = level;
            startUp->statsManager = stats;
            startUp->timeSystem = clock;
        });
        // The first step starts the map building; the 0.3 s after it lets the remaining routines
        // finish before anything is read.
        engine.Step(0.0f);
        engine.Advance(0.3, 0.05f);  // the finishing routines

        const LevelTemplateData& l = record.data;
        EXPECT_EQ(stats->population, l.populationStart);
        const SingleTile* camp = map->TileAt(l.startingPosition.x, l.startingPosition.y);
        ASSERT_NE(camp, nullptr);
        EXPECT_EQ(camp->tileID, ToInt(TileType::Camp));
        EXPECT_TRUE(camp->isExplored);
        // Positions and kinds are parallel lists: the building at index k stands on the position
        // at index k.
        for (std::size_t k = 0; k < l.startBuildingsPositions.size(); ++k) {
            const SingleTile* t = map->TileAt(l.startBuildingsPositions[k].x, l.startBuildingsPositions[k].y);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->tileID, ToInt(l.startBuildings[k])) << k;
        }
        for (const GridCell& cell : l.wonderPositions) {
            const SingleTile* t = map->TileAt(cell.x, cell.y);
            ASSERT_NE(t, nullptr);
            // At the start these cells hold sacred ground; the wonder itself is still to be built
            // there.
            EXPECT_EQ(t->tileType, TileType::Sacred);
        }
        // The sink hears the number of templates, one per wonder position.
        EXPECT_EQ(goals.wonders, static_cast<int32_t>(l.wonderTemplates.size()));
    }
}

// ---- broken content -------------------------------------------------------------------------------

// A copy of the shipped content in a fresh temporary folder that a case may break.
class BrokenContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Suite and test name make the folder unique, so cases running side by side don't disturb
        // each other. Parameterized names contain slashes, as in "Cases/BrokenTileTest", which
        // would turn into subfolders; they become underscores.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        root = fs::temp_directory_path() / ("kemet_content_" + name);
        // Clears what a run that broke off may have left behind, since old files would be loaded
        // with the new copies.
        fs::remove_all(root);
        fs::create_directories(root);
        // A plain copy takes the files directly inside the folder, not subfolders. The sheets
        // aren't copied: the cases use the shared ones.
        fs::copy(kContent / "tiles", root / "tiles");
        fs::copy(kContent / "levels", root / "levels");
        // The shipped tiles must load, or an error could come from something other than the case's
        // own change.
        ASSERT_TRUE(Shipped::Get().tiles) << Shipped::Get().tiles.error;
    }
    void TearDown() override { fs::remove_all(root); }

    static engine::Json Read(const fs::path& file) {
        std::ifstream in(file);
        return engine::Json::parse(in);
    }
    static void Write(const fs::path& file, const engine::Json& json) { std::ofstream(file) << json.dump(2); }
    // Reads, changes and writes back one file; whatever the change doesn't touch stays valid, so
    // the error can be put down to it.
    void Edit(const fs::path& file, const std::function<void(engine::Json&)>& change) {
        engine::Json json = Read(file);
        change(json);
        Write(file, json);
    }

    fs::path root;
};

// One way to break one tile file. Each text in expected has to occur somewhere in the error, in
// any order, so a case can ask for file, entry and reason separately.
struct TileCase {
    const char* name;
    const char* file;  // in tiles/
    std::function<void(engine::Json&)> breakIt;
    std::vector<std::string> expected;  // parts of the error
};

// Lets a failure print the case's name; without it the test library would dump the bytes of the
// struct.
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the temporary folder of the base with the parameter, which plain TestWithParam couldn't do
// without a second Test base.
class BrokenTileTest : public BrokenContentTest, public ::testing::WithParamInterface<TileCase> {};

// Tiles refer to each other as build options, so a set with one bad tile is refused as a whole.
TEST_P(BrokenTileTest, RefusesTheWholeSetNamingFileAndEntry) {
    const TileCase& c = GetParam();
    Edit(root / "tiles" / c.file, c.breakIt);
    const TileContentResult result = LoadTileContent(root / "tiles", &Shipped::Get().localization);
    EXPECT_FALSE(result);
    for (const std::string& part : c.expected)
        EXPECT_NE(result.error.find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << result.error;
}

// The last argument names each test after its case, so case names have to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTileTest,
    ::testing::Values(
        TileCase{"TileIdNotItsKind",
                 "Farm.json",
                 [](engine::Json& j) { j["tileID"] = 10; },
                 {"Farm.json: tileID", "registered under, Farm (9)"}},
        TileCase{"RangeBonusOnPlainTile",
                 "Plain.json",
                 [](engine::Json& j) { j["rangeBonus"] = 1; },
                 {"Plain.json: rangeBonus", "SingleTile"}},
        TileCase{"RangeBonusOnHouse",
                 "House.json",
                 [](engine::Json& j) {
                     // Bonus and bonus tile are set together, leaving the class as the thing to
                     // refuse: a HouseTile takes no range bonus.
                     j["rangeBonus"] = 2;
                     j["rangeBonusTile"] = "tile.house";
                 },
                 {"House.json: rangeBonus", "HouseTile"}},
        TileCase{"FloodWithoutFloodedTile",
                 "Flood.json",
                 [](engine::Json& j) {
                     // The class fields go along with the class. Left in, they would be reported
                     // as unknown fields of SingleTile and blur the case.
                     j["class"] = "SingleTile";
                     j.erase("classFields");
                 },
                 {"Flood.json: class", "FloodedTile"}},
        TileCase{"WellWithoutWellTile",
                 "Well.json",
                 [](engine::Json& j) {
                     // WellTile's own fields are removed with it, leaving the class as the only
                     // mismatch.
                     j["class"] = "SingleTile";
                     j.erase("classFields");
                 },
                 {"Well.json: class", "WellTile"}},
        TileCase{"ApothecaryWithoutWellTile",
                 "Apothecary.json",
                 [](engine::Json& j) {
                     // Uses a different building class this time: the apothecary needs WellTile,
                     // and being some building isn't enough.
                     j["class"] = "HouseTile";
                     j.erase("classFields");
                 },
                 {"Apothecary.json: class", "WellTile"}},
        TileCase{"SacredFirstOptionNotTheWonder",
                 "Sacred.json",
                 [](engine::Json& j) {
                     // A valid option in itself; put in front, it moves the wonder to second
                     // place, and only that order is wrong.
                     engine::Json house = {{"buildingName", "tile.house"}, {"buildingTile", "House"}};
                     j["allowedBuildings"].insert(j["allowedBuildings"].begin(), house);
                 },
                 {"Sacred.json: allowedBuildings", "first build option"}},
        TileCase{"BuildOptionToUnknownKind",
                 "Plain.json",
                 [](engine::Json& j) { j["allowedBuildings"][2]["buildingTile"] = "Farmm"; },
                 {"Plain.json: allowedBuildings[2].buildingTile", "unknown tile kind \"Farmm\""}},
        TileCase{"BuildOptionToTerrain",
                 "Plain.json",
                 [](engine::Json& j) { j["allowedBuildings"][0]["buildingTile"] = "Forest"; },
                 {"Plain.json: allowedBuildings[0].buildingTile", "not a building"}},
        TileCase{"MissingLocalizationKey",
                 "Forest.json",
                 [](engine::Json& j) { j["tileName"] = "tile.nowhere"; },
                 {"Forest.json: tileName", "\"tile.nowhere\""}},
        TileCase{"MissingBuildingNameKey",
                 "Water.json",
                 [](engine::Json& j) { j["allowedBuildings"][0]["buildingName"] = "tile.boat"; },
                 {"Water.json: allowedBuildings[0].buildingName", "\"tile.boat\""}},
        TileCase{"MisspeltField",
                 "Camp.json",
                 [](engine::Json& j) { j["actionTimerMaks"] = 3; },
                 {"Camp.json: actionTimerMaks", "unknown field"}},
        TileCase{"UnknownClass",
                 "Farm.json",
                 [](engine::Json& j) { j["class"] = "FarmerTile"; },
                 {"Farm.json: class", "FarmerTile"}},
        TileCase{"ClassFieldOfAnotherClass",
                 "Farm.json",
                 [](engine::Json& j) { j["classFields"]["isSawMill"] = true; },
                 {"Farm.json: classFields.isSawMill", "unknown field"}},
        TileCase{"ClassFieldsMissing",
                 "Farm.json",
                 [](engine::Json& j) { j.erase("classFields"); },
                 {"Farm.json: classFields: missing; FarmTile has fields of its own"}},
        TileCase{"MeadowTemplateMissing",
                 "Forest.json",
                 [](engine::Json& j) { j["classFields"].erase("meadowTemplate"); },
                 {"Forest.json: classFields.meadowTemplate", "missing"}},
        TileCase{"WrongType",
                 "Farm.json",
                 [](engine::Json& j) { j["foodProduction"] = "two"; },
                 {"Farm.json: foodProduction"}},
        TileCase{"ProducerWithoutCycle",
                 "House.json",
                 [](engine::Json& j) { j.erase("actionTimerMax"); },
                 {"House.json: actionTimerMax"}},
        TileCase{"SawmillWithOneBonusKey",
                 "Sawmill.json",
                 [](engine::Json& j) { j["rangeBonusTile"] = "tile.forest"; },
                 {"Sawmill.json: rangeBonusTile", "2 comma-separated"}},
        TileCase{"ChopOnTheWrongClass",
                 "Mountain.json",
                 [](engine::Json& j) { j["isChopable"] = true; },
                 {"Mountain.json: isChopable"}},
        TileCase{"SameKindTwice",
                 "Villa.json",
                 [](engine::Json& j) {
                     // Kind and tileID change together, so the number still fits the kind. Two
                     // errors follow: VillaPlus is defined twice, reported at VillaPlus.json, and
                     // no file is left for Villa.
                     j["kind"] = "VillaPlus";
                     j["tileID"] = 35;
                 },
                 {"VillaPlus.json: kind", "kind VillaPlus is already defined by",
                  "no tile template for kind Villa"}}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

// Three complaints are expected in one error text, so the loader has to go on after the first one.
TEST_F(BrokenContentTest, MissingTileFileAndBadJsonAreNamed) {
    fs::remove(root / "tiles" / "Garden.json");
    // Cut off after a comma, so the text can't be parsed at all.
    std::ofstream(root / "tiles" / "Wheat.json") << "{ \"kind\": \"Wheat\", ";
    const TileContentResult result = LoadTileContent(root / "tiles", &Shipped::Get().localization);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("Wheat.json: not valid JSON"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("no tile template for kind Garden"), std::string::npos) << result.error;
    // Plain offers the garden: the reference is reported where it is made.
    EXPECT_NE(result.error.find("Plain.json: allowedBuildings[3].buildingTile: no template for kind Garden"),
              std::string::npos)
        << result.error;
}

// Like TileCase but without a file name, as these cases all change the Giza level.
struct LevelCase {
    const char* name;
    std::function<void(engine::Json&)> breakIt;
    std::vector<std::string> expected;
};

// Gives failures the case's name in place of raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenLevelTest : public BrokenContentTest, public ::testing::WithParamInterface<LevelCase> {};

// Levels don't depend on each other, so here the errors come as a list and the nine sound levels
// are still returned.
TEST_P(BrokenLevelTest, RefusesOnlyThatLevelNamingFileAndEntry) {
    const LevelCase& c = GetParam();
    Edit(root / "levels" / "4_giza.json", c.breakIt);
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.settings) << s.settings.error;
    const LevelContentResult result =
        LoadLevelContent(root / "levels", *s.tiles.catalogue, *s.settings.settings, &s.localization);
    // One change must lead to one message; a second would mean the same mistake is reported twice.
    // It is an ASSERT because errors[0] is read next.
    ASSERT_EQ(result.errors.size(), 1u);
    for (const std::string& part : c.expected)
        EXPECT_NE(result.errors[0].find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << result.errors[0];
    // Never half-built: the broken level is absent, the others are all there.
    EXPECT_EQ(result.levels.size(), 9u);
    // The count alone could hide a swap, so the broken level is also looked for by its ID.
    for (const LevelRecord& l : result.levels)
        EXPECT_NE(l.data.levelID, 4);
}

// Giza has 10 map tiles, so removing or adding a chance gives 9 or 11. Nine chances of 10 and one
// of 9 add up to 99, one short of the 100 cells on a 10 x 10 grid. The duplicate ID is reported at
// Giza, with Memphis named as the level that already has it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelTest,
    ::testing::Values(LevelCase{"ChanceMissing",
                                [](engine::Json& j) { j["tilesChance"].erase(j["tilesChance"].size() - 1); },
                                {"4_giza.json: tilesChance", "one chance per mapTiles entry (10), found 9"}},
                      LevelCase{"ChanceExtra",
                                [](engine::Json& j) { j["tilesChance"].push_back(5); },
                                {"4_giza.json: tilesChance", "found 11"}},
                      LevelCase{
                          "ChancesBelowTheGrid",
                          [](engine::Json& j) { j["tilesChance"] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 9}; },
                          {"4_giza.json: tilesChance", "add up to 99, fewer than the 100 cells"}},
                      LevelCase{"StartOutsideTheGrid",
                                [](engine::Json& j) {
                                    // Cells run from 0 to 9, so 10 is the first one outside.
                                    j["startingPosition"] = {10, 3};
                                },
                                {"4_giza.json: startingPosition", "(10, 3) is outside the 10 x 10 grid"}},
                      LevelCase{"WonderOutsideTheGrid",
                                [](engine::Json& j) {
                                    // Tests the lower edge, on the second wonder, so the error
                                    // also has to give the right index.
                                    j["wonderPositions"][1] = {-1, 0};
                                },
                                {"4_giza.json: wonderPositions[1]", "outside"}},
                      LevelCase{"StartBuildingOutsideTheGrid",
                                [](engine::Json& j) {
                                    // Only the second coordinate is out of range; both have to be
                                    // checked.
                                    j["startBuildingsPositions"][0] = {3, 12};
                                },
                                {"4_giza.json: startBuildingsPositions[0]", "outside"}},
                      LevelCase{"FewerStartBuildingsThanPositions",
                                [](engine::Json& j) {
                                    // A second position inside the grid, so the missing kind for
                                    // it is the only mismatch.
                                    j["startBuildingsPositions"].push_back({6, 6});
                                },
                                {"4_giza.json: startBuildings", "fewer kinds (1) than positions (2)"}},
                      LevelCase{"WonderTemplateWithoutTheWonder",
                                [](engine::Json& j) { j["wonderTemplates"][0] = "Plain"; },
                                {"4_giza.json: wonderTemplates[0]", "Plain cannot hold a wonder"}},
                      LevelCase{"WonderTemplatesShort",
                                [](engine::Json& j) { j["wonderTemplates"].erase(1); },
                                {"4_giza.json: wonderTemplates", "one template per wonder position"}},
                      LevelCase{"UnknownStartBuilding",
                                [](engine::Json& j) { j["startBuildings"][0] = "Hut"; },
                                {"4_giza.json: startBuildings[0]", "unknown tile kind \"Hut\""}},
                      LevelCase{"NoneAsStartBuilding",
                                [](engine::Json& j) { j["startBuildings"][0] = "None"; },
                                {"4_giza.json: startBuildings[0]", "None"}},
                      LevelCase{"ObjectiveKeyMissing",
                                [](engine::Json& j) { j["levelObjective"] = "giza.goal"; },
                                {"4_giza.json: levelObjective", "\"giza.goal\""}},
                      LevelCase{"NameKeyMissing",
                                [](engine::Json& j) { j["levelName"] = "gizeh.name"; },
                                {"4_giza.json: levelName", "\"gizeh.name\""}},
                      LevelCase{"NoGoal",
                                [](engine::Json& j) {
                                    // Both lists are emptied together so their lengths still
                                    // agree, and the quest becomes one that brings no goal of its
                                    // own. What remains is a level that can't be won, reported for
                                    // the level as a whole.
                                    j["wonderPositions"] = engine::Json::array();
                                    j["wonderTemplates"] = engine::Json::array();
                                    j["mainQuest"]["kind"] = "ExploreQuest";
                                },
                                {"4_giza.json: top", "no goal"}},
                      LevelCase{"QuestWithoutItsGoal",
                                [](engine::Json& j) { j["mainQuest"]["kind"] = "GoldQuest"; },
                                {"4_giza.json: mainQuest", "GoldQuest needs its goal"}},
                      LevelCase{"MissingField",
                                [](engine::Json& j) { j.erase("disasterTime"); },
                                {"4_giza.json: disasterTime", "missing"}},
                      LevelCase{"SacredGroundOnTheCamp",
                                [](engine::Json& j) { j["wonderPositions"][0] = j["startingPosition"]; },
                                {"4_giza.json: wonderPositions[0]", "main building"}},
                      LevelCase{"DuplicateLevelId",
                                [](engine::Json& j) { j["levelID"] = 3; },
                                {"4_giza.json: levelID", "already used by", "3_memphis.json"}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Two separate breaks of the same settings file: an unknown tile kind in a list, then a list of
// the wrong length.
TEST_F(BrokenContentTest, SceneSettingsWithABadKindOrMonthAreRefused) {
    const Shipped& s = Shipped::Get();
    engine::Json settings = Read(kContent / "scene" / "game.json");
    // Index 3 has to come back in the message as mapTiles[3].
    settings["mapTiles"][3] = "Lake";
    Write(root / "game.json", settings);
    SceneSettingsResult bad = LoadSceneSettings(root / "game.json", *s.tiles.catalogue, &s.localization);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("game.json: mapTiles[3]: unknown tile kind \"Lake\""), std::string::npos)
        << bad.error;

    // Read again from the shipped file, so the bad kind from the first half is gone and can't
    // cause the second refusal.
    settings = Read(kContent / "scene" / "game.json");
    // Removes the twelfth name, leaving 11 months.
    settings["monthsName"].erase(11);
    Write(root / "game.json", settings);
    bad = LoadSceneSettings(root / "game.json", *s.tiles.catalogue, &s.localization);
    EXPECT_NE(bad.error.find("game.json: monthsName: expected 12"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace kemet
