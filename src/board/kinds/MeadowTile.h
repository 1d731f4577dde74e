#pragma once
// Meadow that grows into a new tile.
#include <cstdint>
#include <string>
#include <vector>

#include "board/SingleTile.h"

namespace kemet {

struct TileTemplate;

class MeadowTile : public SingleTile {
  public:
    std::vector<const TileTemplate*> meadowTiles;
    std::string meadowSprite;
    std::string meadowAlternativeSprite;

    void Start() override;
    // Counts down while explored and not burning; a selected meadow waits one more cycle.
    void Update(float dt) override;

    void RandomMeadowSprite();
};

}  // namespace kemet
