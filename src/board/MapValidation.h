#pragma once
// Checks a saved game or a challenge record against the map before it is rebuilt. Each returns the
// fault in words, or an empty string when the record can be loaded; the save layer puts the file
// name in front.
#include <cstdint>
#include <string>

#include "board/TileManager.h"
#include "model/ChallengeMapData.h"
#include "model/SaveData.h"

namespace kemet {

// Every matrix holds side * side cells; every stored kind has a template (None only as an underlying
// kind); every flood has ground under it; every number is in range (CheckSaveRanges).
std::string ValidateSaveData(const SaveData& save, int32_t side, const TileTemplateDictionary& templates);
// Where no tile registry is at hand (the menu scene) a null one checks the stored kinds as kind numbers
// only, and floods are left to the registry.
std::string ValidateSaveData(const SaveData& save, int32_t side, const TileTemplateDictionary* templates);

// Both matrices hold side * side cells, every kind has a template, no cell is a flood (it would have no
// ground) and some cell holds a Camp.
std::string ValidateChallengeData(const ChallengeMapData& challenge, int32_t side,
                                  const TileTemplateDictionary& templates);
std::string ValidateChallengeData(const ChallengeMapData& challenge, int32_t side,
                                  const TileTemplateDictionary* templates);

}  // namespace kemet
