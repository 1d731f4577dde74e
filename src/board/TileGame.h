#pragma once
// What a tile asks of the level in play: the selection and its overlays, the refusal and its reason, the
// sound of an action, the game speed, the resource counts and the disaster timings. The game controller
// implements it; the scene hands it to the map manager (MapManager::tileGame) beside the HUD's
// ITileDisplay, so the board never includes level play and tests can stand in for the game.
#include <cstdint>

#include "model/Disaster.h"
#include "model/Refusal.h"
#include "model/TileType.h"

namespace engine {
struct Template;
struct Transform;
}  // namespace engine

namespace kemet {

class SingleTile;
struct ResourceCounts;

// A tile action whose button shakes when it is refused (with the reason beside it), and which has a
// sound when it is done.
enum class TileAction { Chop, Harvest, Butcher, Recruit, Extinguish, Cure };

// How fast the level's fires and plagues go, in game seconds (the level template's numbers).
struct DisasterTimings {
    int32_t fireSpreadTimeMax = 0;
    int32_t destructionByFireTimeMax = 0;
    int32_t plagueSpreadTimeMax = 0;
};

class ITileGame {
  public:
    virtual ~ITileGame() = default;

    // Read by every tile every frame, so plain fields rather than calls: they are the game
    // controller's own gameSpeed and selectedTile.
    float gameSpeed = 1;  // 1 in play, 0 during a dialogue and after victory
    SingleTile* selectedTile = nullptr;

    // --- selection ---
    // Moves the highlight and the range outline of that size onto the tile.
    virtual void ShowSelection(const engine::Transform& tile, RangeSize range) = 0;
    // The highlight's pulse after a tap.
    virtual void PulseSelection() = 0;

    virtual void RefuseAction(TileAction action, const Refusal& why) = 0;
    virtual void PlayActionSound(TileAction action) = 0;
    // What tiles pay from and produce into; null when the level has no counts yet.
    virtual ResourceCounts* Counts() = 0;
    virtual DisasterTimings Timings() const = 0;
    // The effect a plagued tile shows, or null.
    virtual const engine::Template* PlagueEffect() const = 0;
    // A fire, flood or plague began on this tile, struck by the disaster engine or spread from a
    // neighbour: the player is told of it.
    virtual void DisasterStarted(Disaster /*kind*/, SingleTile& /*tile*/) {}
};

}  // namespace kemet
