#pragma once
// The data of a tile cell, as authored on a tile template and as carried by the live tile component.
// Kept apart from the component so a template can hold it and the HUD or the encyclopedia can read a
// template's kind and productions without creating a tile.
#include <cstdint>
#include <string>
#include <vector>

#include "board/SingleBuild.h"
#include "model/TileType.h"

namespace engine {
class Object;
struct Template;
}  // namespace engine

namespace kemet {

struct TileTemplate;

struct TileRecord {
    TileType tileType = TileType::None;
    int32_t tileID = 0;
    std::string tileName;         // localization key
    std::string tileDescription;  // key on the template; the display text once the tile is awake
    std::string rangeBonusTile;   // localization key(s), comma separated for sawmill, workshop, tax office
    std::string tileSprite;       // sprite name shown once explored
    std::vector<SingleBuild> allowedBuildings;
    int32_t corX = 0;
    int32_t corY = 0;
    bool isExplored = false;
    bool isHarvestable = false;
    bool isButcherable = false;
    bool isChopable = false;
    bool isUpgradable = false;
    bool isDestructable = false;
    bool isRecruitable = false;
    bool isBuild = false;
    bool isProducing = false;
    bool isOnFire = false;
    bool beingDestroyed = false;
    bool isDam = false;
    bool multipleProduction = false;
    bool isPlagued = false;
    int32_t populationProduction = 0;
    int32_t foodProduction = 0;
    int32_t woodProduction = 0;
    int32_t stoneProduction = 0;
    int32_t goldProduction = 0;
    int32_t faithProduction = 0;
    int32_t rangeBonus = 0;
    engine::Object* originalTile = nullptr;  // the tile object underneath; may be this tile's own object
    const TileTemplate* upgradeTile = nullptr;
    const engine::Template* resourceIndicator = nullptr;
    engine::Object* attachedFire = nullptr;
    engine::Object* attachedPlague = nullptr;
    const engine::Template* fireAnimation = nullptr;
    RangeSize rangeSize = RangeSize::none;
    float actionTimer = 0;
    float actionTimerMax = 0;
    float productionMultiplier = 1;
};

}  // namespace kemet
