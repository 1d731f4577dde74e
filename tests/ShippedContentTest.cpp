// The shipped content passes its checks: every tile template, the build options, the scene settings,
// and every level with the map it builds.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "board/kinds/FloodedTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Engine.h"
#include "play/GameHooks.h"
#include "play/LevelManager.h"
#include "play/MapStartUp.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"
#include "support/ShippedContent.h"

namespace kemet {
namespace {

using test::kContent;
using test::Shipped;

// The catalogue is asserted before the loop because later lines dereference it. The loop walks the
// numbers behind the enum, both ends included, so a gap in the numbering or a kind without a
// template stops the test with that kind's name.
TEST(ShippedContentTest, EveryTileTemplatePassesAndMatchesItsKind) {
    const Shipped& s = Shipped::Get();
    ASSERT_EQ(s.localizationError, "");
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
        const TileType kind = static_cast<TileType>(k);
        const TileTemplate* t = s.tiles.catalogue->Get(kind);
        ASSERT_NE(t, nullptr) << TileTypeName(kind);
        // A template's tileID has to equal the number of its kind, so the two cannot be renumbered
        // separately: the flood tile below is expected to carry 13.
        EXPECT_EQ(t->tile.tileID, k) << TileTypeName(kind);
        EXPECT_EQ(t->object.name, TileTypeName(kind));
    }
    // None lies outside the loop's range and must give null, not some default template.
    EXPECT_EQ(s.tiles.catalogue->Get(TileType::None), nullptr);
    // The class is looked up apart from the kind's name, as here, where Camp is built by a class
    // called otherwise.
    EXPECT_EQ(s.tiles.catalogue->ClassOf(TileType::Camp), "CampfireTile");
}

// Goes one step past the lookup: templates are instantiated in an engine of their own, and the
// component found on the object shows both that the named class was made and that the template's
// fields reached it.
TEST(ShippedContentTest, TemplatesBuildTheClassTheyNameWithItsFields) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    engine::Engine engine;
    const TileCatalogue& c = *s.tiles.catalogue;

    engine::Object* flood = c.Get(TileType::Flood)->Instantiate(engine, nullptr);
    const FloodedTile* f = flood->GetComponent<FloodedTile>();
    ASSERT_NE(f, nullptr);
    // Only a positive time is asked for, so the content may change its length, while the capacity
    // and the id are pinned.
    EXPECT_GT(f->floodTimeMax, 0);
    EXPECT_EQ(f->floodCapacity, 1);
    EXPECT_EQ(f->tileID, 13);

    // Two kinds share one class, so finding the component is not enough; tileType tells which of
    // them was built.
    for (TileType kind : {TileType::Well, TileType::Apothecary}) {
        engine::Object* o = c.Get(kind)->Instantiate(engine, nullptr);
        const WellTile* w = o->GetComponent<WellTile>();
        ASSERT_NE(w, nullptr) << TileTypeName(kind);
        EXPECT_EQ(w->tileType, kind);
    }
    // The registry takes all 41 from the catalogue.
    engine::Object* registry = engine.CreateObject("tiles");
    // The component is added and filled within the same Build, so the registry is complete by the
    // time TileManager::current is read below.
    engine.Build([&] {
        TileManager* m = registry->AddComponent<TileManager>();
        c.AssignTo(*m);
    });
    ASSERT_NE(TileManager::current, nullptr);
    // The count is pinned, so adding or dropping a tile kind means changing this number too. The
    // loop after it compares pointers: the registry must hold the catalogue's own templates, not
    // copies.
    EXPECT_EQ(TileManager::current->tileTemplateDictionary.size(), 41u);
    for (const auto& [kind, t] : TileManager::current->tileTemplateDictionary)
        EXPECT_EQ(t, c.Get(kind));
}

// Options link to templates by pointer, so these checks compare identity with what the catalogue
// returns. They also fix the order, since at(0) reads the first option and throws on an empty
// list.
TEST(ShippedContentTest, BuildOptionsPointAtBuildingsAndSacredGroundHoldsTheWonder) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    const TileCatalogue& c = *s.tiles.catalogue;
    const SingleBuild& first = c.Get(TileType::Sacred)->tile.allowedBuildings.at(0);
    EXPECT_TRUE(first.isWonder);
    EXPECT_EQ(first.buildingTile, c.Get(TileType::Wonder));
    // House -> Villa -> VillaPlus.
    EXPECT_EQ(c.Get(TileType::House)->tile.allowedBuildings.at(0).buildingTile, c.Get(TileType::Villa));
    EXPECT_EQ(c.Get(TileType::Villa)->tile.allowedBuildings.at(0).buildingTile, c.Get(TileType::VillaPlus));
    // Visits the options of the whole range of kinds; a kind with no options passes. A null target
    // ends the test at once because the next check reads through it.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
        for (const SingleBuild& b : c.Get(static_cast<TileType>(k))->tile.allowedBuildings) {
            ASSERT_NE(b.buildingTile, nullptr);
            EXPECT_TRUE(b.buildingTile->tile.isBuild) << b.buildingName;
        }
}

// Pins the values the scene depends on. A deliberate change to the shipped settings has to be made
// here as well.
TEST(ShippedContentTest, SceneSettingsPass) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.settings) << s.settings.error;
    EXPECT_EQ(s.settings.settings->gridSize, 10);
    EXPECT_EQ(s.settings.settings->maxTimeCycle, 3);
    EXPECT_EQ(s.settings.settings->mainBuildingTemplate, TileType::Camp);
    EXPECT_FALSE(s.settings.settings->mapTiles.empty());
}

TEST(ShippedContentTest, EveryLevelPassesAndTheCampaignIsComplete) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.tiles) << s.tiles.error;
    ASSERT_TRUE(s.settings) << s.settings.error;
    // Levels are loaded against the catalogue and the settings, which is why both are asserted
    // first: their pointers are dereferenced in this call.
    const LevelContentResult levels =
        LoadLevelContent(kContent / "levels", *s.tiles.catalogue, *s.settings.settings, &s.localization);
    EXPECT_EQ(levels.listingError, "");
    // Errors are added one by one without stopping, so a single run lists them all.
    for (const std::string& e : levels.errors)
        ADD_FAILURE() << e;
    // A set drops repeated ids, so this shows which ids exist, not how often. Together with the
    // count of ten records in the map test, ten different ids mean one record for each.
    std::set<int32_t> ids;
    for (const LevelRecord& l : levels.levels)
        ids.insert(l.data.levelID);
    EXPECT_EQ(ids, (std::set<int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Indexed by levelID, so the order matters: 0 is saqqara.name and 8 is alexandria.name. Level
    // -1 has no entry and is skipped below before it could be used as an index.
    const char* const names[] = {"saqqara.name", "busiris.name", "aburawash.name",
                                 "memphis.name", "giza.name",    "easterndesert.name",
                                 "iunu.name",    "canopus.name", "alexandria.name"};
    for (const LevelRecord& l : levels.levels) {
        if (l.data.levelID < 0) continue;
        EXPECT_EQ(l.data.levelName, names[l.data.levelID]) << l.file;
        // Positions and templates of wonders are parallel lists, so their lengths must agree.
        EXPECT_EQ(l.data.wonderPositions.size(), l.data.wonderTemplates.size()) << l.file;
    }
}

// Keeps the one number the map test reads back. It starts at -1 so that a count never reported
// differs from a reported count of zero.
struct NoGoals : GoalsSink {
    int32_t wonders = -1;
    void SetGoal() override {}
    void SetObjectiveWonderTiles(int32_t count) override { wonders = count; }
};
struct NoTimers : DisasterTimersSink {
    void SetDisasterTimes(float, float) override {}
};

TEST(ShippedContentTest, EveryLevelBuildsItsMapWithCampStartBuildingsAndSacredGrounds) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.settings) << s.settings.error;
    const LevelContentResult levels =
        LoadLevelContent(kContent / "levels", *s.tiles.catalogue, *s.settings.settings, &s.localization);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_EQ(levels.levels.size(), 10u);
    for (const LevelRecord& record : levels.levels) {
        SCOPED_TRACE(record.file);
        // The offset keeps the number positive before the unsigned cast: level -1 gives 99 and
        // level 8 gives 108, where a bare -1 would wrap to the largest 64-bit value.
        engine::Engine engine(static_cast<uint64_t>(record.data.levelID + 100));
        engine.services.localization = const_cast<engine::Localization*>(&s.localization);
        // Declared outside Build because the level manager is given their addresses and still has
        // them when the frames run afterwards.
        NoGoals goals;
        NoTimers timers;
        MapManager* map = nullptr;
        StatsManager* stats = nullptr;
        // The objects are created and linked to each other inside one Build, before the first
        // Step, so no frame runs with a partner pointer still unset.
        engine.Build([&] {
            SceneTransferObject* transfer =
                engine.CreateObject("transfer")->AddComponent<SceneTransferObject>();
            transfer->currentLevelTemplate = InstantiateLevelTemplate(engine, record);
            s.tiles.catalogue->AssignTo(*engine.CreateObject("tiles")->AddComponent<TileManager>());
            stats = engine.CreateObject("stats")->AddComponent<StatsManager>();
            TimeSystem* clock = engine.CreateObject("clock")->AddComponent<TimeSystem>();
            LevelManager* level = engine.CreateObject("level")->AddComponent<LevelManager>();
            level->timeSystem = clock;
            level->statsManager = stats;
            level->goals = &goals;
            level->disasterTimers = &timers;
            map = engine.CreateObject("map")->AddComponent<MapManager>();
            ConfigureMapManager(*map, *s.settings.settings, *s.tiles.catalogue);
            map->mapContainer = engine.CreateObject("Map");
            level->mapManager = map;
            auto* startUp = map->gameObject->AddComponent<MapStartUp>();
            startUp->mapManager = map;
            startUp->levelManager = level;
            startUp->statsManager = stats;
            startUp->timeSystem = clock;
        });
        // The first frame passes no time; the short advance after it lets delayed work end before
        // the map is compared with the record.
        engine.Step(0.0f);
        engine.Advance(0.3, 0.05f);  // the finishing routines

        const LevelTemplateData& l = record.data;
        EXPECT_EQ(stats->population, l.populationStart);
        const SingleTile* camp = map->TileAt(l.startingPosition.x, l.startingPosition.y);
        ASSERT_NE(camp, nullptr);
        EXPECT_EQ(camp->tileID, ToInt(TileType::Camp));
        EXPECT_TRUE(camp->isExplored);
        // Buildings and positions are paired by index, so k in a failure message names the entry
        // in both lists.
        for (std::size_t k = 0; k < l.startBuildingsPositions.size(); ++k) {
            const SingleTile* t = map->TileAt(l.startBuildingsPositions[k].x, l.startBuildingsPositions[k].y);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->tileID, ToInt(l.startBuildings[k])) << k;
        }
        // The wonder cells must hold sacred ground at the start, not the wonder itself, which is
        // only a build option there.
        for (const GridCell& cell : l.wonderPositions) {
            const SingleTile* t = map->TileAt(cell.x, cell.y);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->tileType, TileType::Sacred);
        }
        EXPECT_EQ(goals.wonders, static_cast<int32_t>(l.wonderTemplates.size()));
    }
}
}  // namespace
}  // namespace kemet
