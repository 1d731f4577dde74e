#pragma once
// The component every map cell carries. The data lives in TileRecord (shared with the templates);
// this adds the tile's life: wake-up, selection, exploration, the generated description, the terrain
// actions and demolition, the production cycle helpers the producing kinds share, and fire, flood and
// plague on the tile.
//
// A tile reaches the rest of the game through the map manager that placed it (the grid, its protection
// grids, disasterCount) and the two seams the scene hands that map: ITileGame (selection, refusals,
// sounds, game speed, counts, disaster timings) and ITileDisplay (the HUD). Each may be absent; the
// tile then skips what it would have done with it.
#include <cstdint>
#include <string>
#include <vector>

#include "board/TileGame.h"
#include "board/TileRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "model/CurrencyType.h"
#include "model/ResourceCounts.h"
#include "model/ResourceType.h"

namespace engine {
class ISettings;
class Localization;
}  // namespace engine

namespace kemet {

class ITileDisplay;
class MapManager;

class SingleTile : public engine::Component, public TileRecord {
  public:
    // Fixed prices of fighting disasters and the plague's pace.
    static constexpr int32_t kExtinguishPopulationCost = 5;
    static constexpr int32_t kCureFoodCost = 40;
    static constexpr float kPlagueMultiplier = 0.5f;
    static constexpr float kPlagueDrainPeriod = 3;
    // The tutorial dialogue played when explored sacred ground is selected.
    static constexpr int32_t kSacredTutorial = 8;

    // The map that placed this tile, and where that map keeps its game seam (read through on every
    // use, so a seam handed over later counts); both set by the map manager with the coordinates.
    MapManager* mapManager = nullptr;
    ITileGame* const* gameSlot = nullptr;
    // Rebuilt from a saved game rather than brought into play now: it raises no quest counter again.
    bool restoredFromSave = false;

    // The fog picture the cell shows until it is explored.
    int32_t fogOfWarIndex = -1;  // index into MapManager::fogOfWars, -1 when none was given
    std::string fogSprite;
    // The picture shown since exploration (an apple tree swaps it as it is picked and regrows); empty
    // until then, which shows tileSprite.
    std::string shownSprite;

    // The sprite name the UI draws for this cell.
    const std::string& CurrentSprite() const {
        if (!isExplored) return fogSprite;
        return shownSprite.empty() ? tileSprite : shownSprite;
    }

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

    // --- selection and display ---
    // The tile's own button: select, then the highlight's pulse.
    void ClickTileSelect();
    void TileSelect();
    // Asked by every producer every frame: inline, one load from the seam.
    bool IsSelected() const {
        const ITileGame* game = Game();
        return game && game->selectedTile == this;
    }
    void ExploreTile();
    void SetCoordinates(int32_t x, int32_t y);
    void ShowFog(int32_t index, const std::string& sprite);
    // The generated description of this tile (the hand-written one for sacred ground, well, dam,
    // wonder and apothecary).
    std::string SetDescription() const;
    // The same for a template's record, which has not woken: its tileDescription is still a key.
    // Without a lookup every key stands for itself.
    static std::string SetDescription(const TileRecord& tile, const engine::Localization* localization);
    // Floating "+amount" text over the tile, made from the resourceIndicator template; a later row
    // starts one label lower, so several amounts paid at once do not cover each other.
    void CreateResourceIndicator(const std::string& text, ResourceType res, int32_t row = 0);

    // --- fire, flood and plague ---
    bool IsBurnable() const;
    bool IsInitialFire() const;
    bool IsTree() const;
    bool IsDestroyableByFire() const;
    bool IsFloodable() const;
    bool IsInitialFlood() const;
    bool PlaguePossible() const;

    void CreateFire();
    // One spreading attempt; trees first.
    void SpreadFire();
    engine::Routine SpreadFire(float waitTime);
    engine::Routine DestroyByFire(float waitTime);
    void ExtinguishTile(bool selectTile);
    // Floods one explored, floodable orthogonal neighbour of this tile.
    void CreateFlood(int32_t floodCapacity, float newFloodTime);
    void CreatePlague();
    void SpreadPlague();
    engine::Routine SpreadPlague(float waitTime);
    engine::Routine PlagueEffect(float waitTime);
    void CureTile(bool selectTile);
    void TurnToOriginalTile();

  protected:
    // What CycleDue counts in: gold, stone, faith and ships go on in real time while the game stands.
    static constexpr bool kByGameSpeed = false;
    static constexpr bool kInRealTime = true;

    // The map and its two seams, or null.
    MapManager* Map() const { return mapManager; }
    ITileGame* Game() const { return gameSlot ? *gameSlot : nullptr; }
    ITileDisplay* Display() const;
    ResourceCounts* Counts() const;
    // 1 without a game (a board on its own runs at full speed).
    float GameSpeed() const {
        const ITileGame* game = Game();
        return game ? game->gameSpeed : 1.0f;
    }
    DisasterTimings Timings() const;
    engine::ISettings* Settings() const;
    // Adds 1 to a quest's stored progress counter (its "_goal" key), named by the quest's stem.
    void RaiseStoredCounter(std::string_view questName) const;
    // The refusal shake of the action's button with the reason beside it, and the action's sound once
    // done.
    void Refuse(TileAction action, const Refusal& why) const;
    // The refusal of a price in one resource: `need` of it while the counts hold what they hold.
    void RefuseShort(TileAction action, CurrencyType resource, int32_t need) const;
    void PlayActionSound(TileAction action) const;

    // The production cycle's first two steps: counts the timer down (kByGameSpeed or kInRealTime)
    // and answers whether this frame's amounts are due; the tile does not produce while it burns.
    bool CycleDue(float dt, bool realTime);
    // After the amounts were added: the HUD's counters, and the next cycle.
    void EndCycle();
    // An amount under the production multiplier, truncated toward zero.
    int32_t Scaled(int32_t amount) const;
    // base + rangeBonus * count, under the multiplier.
    int32_t RangeTotal(int32_t base, int32_t count) const;
    // Explored neighbours whose tileType passes: the four orthogonal ones, or the ring of eight.
    int32_t CountNeighbours(bool ring, bool (*matches)(TileType)) const;
    // The HUD's production bars, while this tile is selected.
    void ShowProgress(CurrencyType resource, int32_t amount) const;
    void ShowProgressAdditional(CurrencyType resource, int32_t amount) const;

    // The chop of a forest or an apple tree, which differ only in the price.
    void ChopTree(int32_t cost, const TileTemplate* meadow);
    // Shared by the terrain actions: replaces this tile by the meadow (this one stays underneath),
    // explores and selects it.
    void LeaveMeadow(const TileTemplate* meadow);
    // An effect object under this tile, at its place; null without a template.
    engine::Object* SpawnEffect(const engine::Template* effect);
    // Destroys the effect unless it is already gone (an effect may remove itself when it has played).
    void DestroyEffect(engine::Object*& effect, uint64_t id);
    // The ids of attachedFire and attachedPlague, to tell a live effect from a stale pointer.
    uint64_t fireEffectId_ = 0;
    uint64_t plagueEffectId_ = 0;
};

}  // namespace kemet
