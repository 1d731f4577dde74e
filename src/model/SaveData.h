#pragma once
// The saved-game record, one JSON object per save file. Matrices hold one value per cell of the
// square map, cell (x, y) at index x * width + y.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Json.h"
#include "model/TileType.h"

namespace kemet {

struct SaveData {
    int32_t levelID = 0;  // -1 the weekly challenge, 0..8 the campaign regions
    int32_t timeCyclesCount = 0;
    int32_t years = 0;
    int32_t months = 0;
    float seconds = 0;
    int32_t popCount = 0;
    int32_t foodCount = 0;
    int32_t woodCount = 0;
    int32_t stoneCount = 0;
    int32_t goldCount = 0;
    int32_t faithCount = 0;
    std::vector<TileType> originalTilesMatrix;  // kind kept under the cell's tile, None when none
    std::vector<TileType> buildingsMatrix;      // the cell's own kind
    std::vector<bool> exploredMatrix;
    std::vector<bool> fireMatrix;
    std::vector<bool> plagueMatrix;
    std::vector<float> timesMatrix;  // actionTimer, seconds
    std::string date;                // shown only, never parsed
    std::string campaignName;        // the level's name key
};

KEMET_JSON_RECORD(SaveData, levelID, timeCyclesCount, years, months, seconds, popCount, foodCount, woodCount,
                  stoneCount, goldCount, faithCount, originalTilesMatrix, buildingsMatrix, exploredMatrix,
                  fireMatrix, plagueMatrix, timesMatrix, date, campaignName)

}  // namespace kemet
