#pragma once
// The weekly challenge record, as the content tool writes it into the week files. The map is 10 x 10,
// cell (x, y) at index x * 10 + y.
#include <cstdint>
#include <vector>

#include "engine/services/Json.h"
#include "model/TileType.h"

namespace kemet {

struct ChallengeMapData {
    int32_t startYear = 0;
    int32_t popCount = 0;
    int32_t foodCount = 0;
    int32_t woodCount = 0;
    int32_t stoneCount = 0;
    int32_t goldCount = 0;
    int32_t faithCount = 0;
    int32_t popGoal = 0;
    int32_t foodGoal = 0;
    int32_t woodGoal = 0;
    int32_t stoneGoal = 0;
    int32_t goldGoal = 0;
    int32_t faithGoal = 0;
    int32_t initialFireCount = 0;
    int32_t initialFloodCount = 0;
    int32_t initialPlagueCount = 0;
    // A disaster whose flag is off stays out of the level whatever its count says.
    bool fire = false;
    bool plague = false;
    bool flood = false;
    std::vector<TileType> originalTilesMatrix;  // the terrain; the starting cell holds a Camp
    std::vector<bool> exploredMatrix;
};

KEMET_JSON_RECORD(ChallengeMapData, startYear, popCount, foodCount, woodCount, stoneCount, goldCount,
                  faithCount, popGoal, foodGoal, woodGoal, stoneGoal, goldGoal, faithGoal, initialFireCount,
                  initialFloodCount, initialPlagueCount, fire, plague, flood, originalTilesMatrix,
                  exploredMatrix)

}  // namespace kemet
