/*
 * Tests the matrices of a saved game or a challenge record before a map is built from them, and
 * changes nothing. The helpers and both validators share one convention: an empty string is a
 * pass, other text is the fault, and the first fault in check order is the one returned. Sizes are
 * compared before kinds, so a matrix of the wrong length is reported as such. The overloads taking
 * a reference forward to the pointer ones, where null selects the weaker check by kind number.
 */
#include "board/MapValidation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace kemet {

namespace {

template <class Matrix>
std::string CheckSize(const char* name, const Matrix& matrix, std::size_t expected) {
    // For side 10 the expected count is 100, so a fireMatrix of 99 gives "fireMatrix has 99 cells
    // instead of 100".
    if (matrix.size() == expected) return {};
    return std::string(name) + " has " + std::to_string(matrix.size()) + " cells instead of " +
           std::to_string(expected);
}

// Without a registry a kind is only checked to be a kind number at all.
std::string CheckKinds(const char* name, const std::vector<TileType>& matrix, bool noneAllowed,
                       const TileTemplateDictionary* templates) {
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        const TileType kind = matrix[i];
        // None must be passed over before the registry lookup, which could otherwise report it as
        // a kind without a template.
        if (noneAllowed && kind == TileType::None) continue;
        if (templates && !templates->HasTemplate(kind)) {
            return std::string(name) + "[" + std::to_string(i) + "] names kind " +
                   std::to_string(ToInt(kind)) + ", which has no tile template";
        }
        if (!templates && !IsTileKind(kind))
            return std::string(name) + "[" + std::to_string(i) + "] holds " + std::to_string(ToInt(kind)) +
                   ", which is no tile kind";
    }
    return {};
}

// The kind a stored kind number stands for: the registry's template says, else the number itself.
TileType KindOf(TileType stored, const TileTemplateDictionary* templates) {
    // The lookup is not tested here, so with a registry CheckKinds must already have accepted the
    // stored kind.
    return templates ? templates->at(stored)->tile.tileType : stored;
}

std::string CheckSide(int32_t side) {
    if (side > 0) return {};
    return "the map has no cells (side " + std::to_string(side) + ")";
}

}  // namespace

std::string ValidateSaveData(const SaveData& save, int32_t side, const TileTemplateDictionary& templates) {
    return ValidateSaveData(save, side, &templates);
}

std::string ValidateSaveData(const SaveData& save, int32_t side, const TileTemplateDictionary* templates) {
    if (std::string fault = CheckSide(side); !fault.empty()) return fault;
    // Widening before multiplying matters: side 50000 gives 2,500,000,000, beyond int32_t.
    // CheckSide has to come first, since a negative side would turn into a huge unsigned number.
    const std::size_t cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    // The list is built in full before the loop looks at its first entry, so later checks run even
    // when a size is wrong and must not assume matching lengths. The order only decides which
    // fault is returned.
    for (std::string fault : {CheckSize("originalTilesMatrix", save.originalTilesMatrix, cells),
                              CheckSize("buildingsMatrix", save.buildingsMatrix, cells),
                              CheckSize("exploredMatrix", save.exploredMatrix, cells),
                              CheckSize("fireMatrix", save.fireMatrix, cells),
                              CheckSize("plagueMatrix", save.plagueMatrix, cells),
                              CheckSize("timesMatrix", save.timesMatrix, cells),
                              CheckKinds("originalTilesMatrix", save.originalTilesMatrix, true, templates),
                              CheckKinds("buildingsMatrix", save.buildingsMatrix, false, templates),
                              CheckFloodGround(save), CheckSaveRanges(save)}) {
        if (!fault.empty()) return fault;
    }
    return {};
}

std::string ValidateChallengeData(const ChallengeMapData& challenge, int32_t side,
                                  const TileTemplateDictionary& templates) {
    return ValidateChallengeData(challenge, side, &templates);
}

std::string ValidateChallengeData(const ChallengeMapData& challenge, int32_t side,
                                  const TileTemplateDictionary* templates) {
    if (std::string fault = CheckSide(side); !fault.empty()) return fault;
    const std::size_t cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    for (std::string fault :
         {CheckSize("originalTilesMatrix", challenge.originalTilesMatrix, cells),
          CheckSize("exploredMatrix", challenge.exploredMatrix, cells),
          CheckKinds("originalTilesMatrix", challenge.originalTilesMatrix, false, templates)}) {
        if (!fault.empty()) return fault;
    }
    // Compares the template's own kind, so a flood stored under another number is found too.
    // CheckKinds above refused None and kinds without a template, which makes the lookup in KindOf
    // valid.
    if (templates)
        for (std::size_t i = 0; i < challenge.originalTilesMatrix.size(); ++i)
            if (KindOf(challenge.originalTilesMatrix[i], templates) == TileType::Flood)
                return "originalTilesMatrix[" + std::to_string(i) + "] is a flood with no ground under it";
    // The centre is the tile that is a camp, whatever kind number its template is stored under.
    for (TileType kind : challenge.originalTilesMatrix)
        if (KindOf(kind, templates) == TileType::Camp) return {};
    // Reached only when no cell matched; one Camp is enough, and further ones are not refused.
    return "originalTilesMatrix has no Camp to start from";
}

}  // namespace kemet
