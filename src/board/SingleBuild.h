#pragma once
// One build option of a tile: its price, the tile it becomes and what the details panel shows.
#include <cstdint>
#include <string>

#include "model/Refusal.h"
#include "model/TileType.h"

namespace kemet {

struct TileTemplate;

struct SingleBuild {
    std::string buildingName;  // localization key
    std::string buildingDesc;  // filled when the entry is shown in detail
    int32_t populationCost = 0;
    int32_t foodCost = 0;
    int32_t woodCost = 0;
    int32_t stoneCost = 0;
    int32_t goldCost = 0;
    int32_t faithCost = 0;
    // The tile template placed on the selected tile; owned by the content catalogue.
    const TileTemplate* buildingTile = nullptr;
    TileType requieredTileType = TileType::None;  // an explored orthogonal neighbour of this kind
    TileType requiredPlaceType = TileType::None;  // shown by the encyclopedia only
    bool producePopulation = false;
    bool produceFood = false;
    bool produceWood = false;
    bool produceStone = false;
    bool produceGold = false;
    bool produceFaith = false;
    bool isWonder = false;
    RangeSize rangeSize = RangeSize::none;
    // Sprite names of the entry's button and its two looks; the UI resolves them.
    std::string buttonImage;
    std::string activeSprite;
    std::string inactiveSprite;

    Costs Price() const { return {populationCost, foodCost, woodCost, stoneCost, goldCost, faithCost}; }
};

}  // namespace kemet
