/*
 * Declares a tile that swaps food for population once and then becomes a meadow.
 */
#pragma once
// Refugees recruited once.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

struct TileTemplate;

class RefugeTile : public SingleTile {
  public:
    int32_t foodCost = 0;
    const TileTemplate* meadowTemplate = nullptr;

    void RecruitTile() override;
};

}  // namespace kemet
