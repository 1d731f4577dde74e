#pragma once
// The game scene's own settings (content/scene/game.json): grid size, the kinds a new map is drawn
// from in the order the levels' tile chances follow, the map's fixed templates, the clock's month
// length and month-name keys, and the fog pictures.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/TileType.h"

namespace engine {
class Localization;
}

namespace kemet {

class TileCatalogue;
class MapManager;
class TimeSystem;

struct SceneSettings {
    int32_t gridSize = 0;  // width and height of the square map
    std::vector<TileType> mapTiles;
    TileType mainBuildingTemplate = TileType::None;
    TileType floodTemplate = TileType::None;
    TileType meadowTemplate = TileType::None;
    std::vector<std::string> fogOfWars;  // sprite names
    float maxTimeCycle = 0;              // game seconds in one month
    std::array<std::string, 12> monthsName;
    // The price of exploring one tile.
    int32_t exploreFoodCost = 0;
    int32_t explorePopulationCost = 0;
    // Building kinds that raise a disaster's risk more than other buildings.
    std::vector<TileType> fireBoostingTiles;
    std::vector<TileType> floodBoostingTiles;
    std::vector<TileType> plagueBoostingTiles;
};

struct SceneSettingsResult {
    std::optional<SceneSettings> settings;
    std::string error;

    explicit operator bool() const { return settings.has_value(); }
};

// Every kind must have a template in the catalogue; with a localization table the month keys and the
// clock's "time.bc", "time.ad" and "time.year" must be in it.
SceneSettingsResult LoadSceneSettings(const std::filesystem::path& file, const TileCatalogue& tiles,
                                      const engine::Localization* localization);

// The map manager's scene data: grid size, the draw kinds with one chance slot each, the main building,
// flood and meadow templates, and the fog pictures.
void ConfigureMapManager(MapManager& map, const SceneSettings& settings, const TileCatalogue& tiles);
// The clock's month length and month-name keys; a new level starts with a full month to go.
void ConfigureClock(TimeSystem& clock, const SceneSettings& settings);

}  // namespace kemet
