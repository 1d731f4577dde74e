/*
 * Loads a scene's settings from a content file and copies them into the map and the clock.
 * LoadSceneSettings checks each value against its range, the tile catalogue and the localization
 * sheets, and returns either complete settings or an error text. The two Configure functions check
 * nothing themselves, so they should be given settings that passed the load, together with the
 * same catalogue.
 */
#include "scenes/SceneSettings.h"

#include "board/MapManager.h"
#include "engine/services/Localization.h"
#include "play/TimeSystem.h"
#include "scenes/ContentReader.h"
#include "scenes/TileContent.h"

namespace kemet {

namespace {

// Large maps are for benchmarks; past this a level could not be authored by hand anyway.
constexpr int32_t kMaxGridSize = 1024;

// The key is passed only to name the place in the error, for instance "mapTiles[2]".
void RequireTemplate(const ContentReader& r, const std::string& key, TileType kind,
                     const TileCatalogue& tiles) {
    if (!tiles.Get(kind)) r.Fail(key, "no tile template for kind " + std::string(TileTypeName(kind)));
}

// An empty key is refused even without a localization; whether the key exists can only be checked
// with one.
void RequireKey(const ContentReader& r, const std::string& key, const std::string& locKey,
                const engine::Localization* localization) {
    if (locKey.empty()) r.Fail(key, "empty localization key");
    if (localization && !localization->HasKey(locKey))
        r.Fail(key, "localization key \"" + locKey + "\" is not in the sheets");
}

}  // namespace

SceneSettingsResult LoadSceneSettings(const std::filesystem::path& path, const TileCatalogue& tiles,
                                      const engine::Localization* localization) {
    SceneSettingsResult result;
    try {
        const engine::Json json = ParseContentFile(path);
        ContentReader r(json, path.string());
        SceneSettings s;
        s.gridSize = r.Required<int32_t>("gridSize");
        // Checked at once, because the number becomes both width and height of the map: the top
        // value of 1024 already means 1,048,576 cells.
        if (s.gridSize < 1 || s.gridSize > kMaxGridSize)
            r.Fail("gridSize", "must be from 1 to " + std::to_string(kMaxGridSize));
        s.mapTiles = r.KindList("mapTiles", true);
        if (s.mapTiles.empty()) r.Fail("mapTiles", "a new map needs at least one kind to draw from");
        for (std::size_t i = 0; i < s.mapTiles.size(); ++i)
            RequireTemplate(r, "mapTiles[" + std::to_string(i) + "]", s.mapTiles[i], tiles);
        s.mainBuildingTemplate = r.RequiredKind("mainBuildingTemplate");
        RequireTemplate(r, "mainBuildingTemplate", s.mainBuildingTemplate, tiles);
        // Having a template is not enough here: the kind itself is fixed.
        if (s.mainBuildingTemplate != TileType::Camp)
            r.Fail("mainBuildingTemplate", "the main building is the Camp (challenge maps find it by kind)");
        s.floodTemplate = r.RequiredKind("floodTemplate");
        RequireTemplate(r, "floodTemplate", s.floodTemplate, tiles);
        // The check goes by the template's class and not its kind, so any kind whose template
        // carries FloodedTile will do.
        if (tiles.ClassOf(s.floodTemplate) != "FloodedTile")
            r.Fail("floodTemplate", "the flood template must carry FloodedTile");
        s.meadowTemplate = r.RequiredKind("meadowTemplate");
        RequireTemplate(r, "meadowTemplate", s.meadowTemplate, tiles);
        s.fogOfWars = r.Required<std::vector<std::string>>("fogOfWars");
        if (s.fogOfWars.empty()) r.Fail("fogOfWars", "give at least one fog picture");
        s.maxTimeCycle = r.Required<float>("maxTimeCycle");
        // The negated form also refuses a NaN, which "<= 0" would let through.
        if (!(s.maxTimeCycle > 0)) r.Fail("maxTimeCycle", "must be greater than 0");
        const std::vector<std::string> months = r.Required<std::vector<std::string>>("monthsName");
        // Must come before the loop, which writes into the fixed set of twelve names by index; a
        // longer list would write past its end.
        if (months.size() != s.monthsName.size()) r.Fail("monthsName", "expected 12 month-name keys");
        for (std::size_t i = 0; i < months.size(); ++i) {
            RequireKey(r, "monthsName[" + std::to_string(i) + "]", months[i], localization);
            s.monthsName[i] = months[i];
        }
        s.exploreFoodCost = r.Required<int32_t>("exploreFoodCost");
        s.explorePopulationCost = r.Required<int32_t>("explorePopulationCost");
        // Zero is allowed and makes that part of exploring free.
        if (s.exploreFoodCost < 0) r.Fail("exploreFoodCost", "a price cannot be negative");
        if (s.explorePopulationCost < 0) r.Fail("explorePopulationCost", "a price cannot be negative");
        // The boosting lists are not checked for templates, unlike mapTiles: their kinds are only
        // kept as kinds and never looked up in the catalogue here.
        s.fireBoostingTiles = r.KindList("fireBoostingTiles", true);
        s.floodBoostingTiles = r.KindList("floodBoostingTiles", true);
        s.plagueBoostingTiles = r.KindList("plagueBoostingTiles", true);
        r.RejectUnknownKeys();
        // The clock's own keys.
        for (const char* key : {"time.bc", "time.ad", "time.year"})
            if (localization && !localization->HasKey(key))
                r.Fail("", std::string("the clock's localization key \"") + key + "\" is not in the sheets");
        // Set only after the last check, so settings and an error are never both present.
        result.settings = std::move(s);
    } catch (const ContentError& e) {
        result.error = e.what();
    }
    return result;
}

// Turns the kinds in the settings into the catalogue's templates. The load has made sure that each
// of them has one, which holds only for the catalogue it was given.
void ConfigureMapManager(MapManager& map, const SceneSettings& settings, const TileCatalogue& tiles) {
    map.width = settings.gridSize;
    map.height = settings.gridSize;
    // Cleared first, so configuring the same map again replaces the draw list instead of adding to
    // it. The order of the settings is kept, and tilesChance gets one zero for each entry: five
    // kinds give five chances, matched by index.
    map.mapTiles.clear();
    for (TileType kind : settings.mapTiles)
        map.mapTiles.push_back(tiles.Get(kind));
    // The level's chances are copied in before generation, one per draw kind.
    map.tilesChance.assign(map.mapTiles.size(), 0);
    map.mainBuildingTemplate = tiles.Get(settings.mainBuildingTemplate);
    map.floodTemplate = tiles.Get(settings.floodTemplate);
    map.meadowTemplate = tiles.Get(settings.meadowTemplate);
    map.fogOfWars = settings.fogOfWars;
}

// Sets the current timeCycle along with its maximum, so the clock starts on a full cycle of the
// new length and keeps nothing of an earlier value.
void ConfigureClock(TimeSystem& clock, const SceneSettings& settings) {
    clock.maxTimeCycle = settings.maxTimeCycle;
    clock.timeCycle = settings.maxTimeCycle;
    clock.monthsName = settings.monthsName;
}

}  // namespace kemet
