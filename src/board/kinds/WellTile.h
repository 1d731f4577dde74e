#pragma once
// Well or apothecary: protects the diamond of twelve cells around it from fire (well) or plague
// (apothecary), and puts out the fires or cures the plague within reach once, when it is built.
#include <cstdint>
#include <vector>

#include "board/SingleTile.h"

namespace kemet {

class WellTile : public SingleTile {
  public:
    int32_t range = 0;  // kept from the template; the reach is always the diamond around the tile

    void Start() override;

    // GetTilesInRadius2 around the well, then only the burning or only the plagued ones if asked.
    std::vector<SingleTile*> ReachableTiles(bool underFire, bool includeUnexplored, bool underPlague) const;
    // The counters are the cells', so they outlast any later replacement of the tiles.
    void ProtectTiles();
    void RemoveProtection();
    void ExtinguishNearFire();
    void CureNearPlague();

  private:
    bool IsApothecary() const { return tileID == ToInt(TileType::Apothecary); }
};

}  // namespace kemet
