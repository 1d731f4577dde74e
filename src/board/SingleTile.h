#pragma once
// The component every map cell carries. The data lives in TileRecord (shared with the templates);
// this adds the tile's life: wake-up, exploration, coordinates and the per-kind operations that the
// specialised classes override.
#include <cstdint>
#include <string>

#include "board/TileRecord.h"
#include "engine/Component.h"

namespace kemet {

class SingleTile : public engine::Component, public TileRecord {
  public:
    // The fog picture the cell shows until it is explored.
    int32_t fogOfWarIndex = -1;  // index into MapManager::fogOfWars, -1 when none was given
    std::string fogSprite;

    // The sprite name the UI draws for this cell.
    const std::string& CurrentSprite() const { return isExplored ? tileSprite : fogSprite; }

    void Awake() override;

    // Virtual operations, in slot order.
    virtual void ChopTile() {}
    virtual void HarvestTile() {}
    virtual void ButcherTile() {}
    virtual void RecruitTile() {}
    // Only kinds with a range bonus compute it; asking any other tile is a programming error.
    virtual int32_t CalculateRangeProduction();
    // Only flood tiles have a reveal effect.
    virtual engine::Object* RevealEffect();
    virtual void DemolishTile();

    void ExploreTile();
    void SetCoordinates(int32_t x, int32_t y);
    void ShowFog(int32_t index, const std::string& sprite);

    // Disaster state as the map loader restores it; counted in the map's disasterCount and logged.
    void CreateFire();
    void CreatePlague();

    // Where a disaster may break out. The flood test is complete; fire and plague also depend on the
    // selected tile, which the game controller holds, and answer false until that rule is wired.
    bool IsInitialFlood() const { return isExplored && tileType == TileType::Water && !isDam; }
    bool IsInitialFire() const { return false; }
    bool PlaguePossible() const { return false; }
};

}  // namespace kemet
