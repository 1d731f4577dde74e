// The producing kinds: each starts a full cycle when it appears, counts it down every frame (by game
// speed, or in real time for gold, stone, faith and ships), adds its yield when it runs out and feeds
// the HUD's bars while selected.
#include <string>

#include "board/CampfireTile.h"
#include "board/FarmTile.h"
#include "board/ForesterTile.h"
#include "board/GoldMineTile.h"
#include "board/HouseTile.h"
#include "board/MapManager.h"
#include "board/ShipTile.h"
#include "board/StoneMineTile.h"
#include "board/TempleTile.h"
#include "engine/Log.h"
#include "play/StatsManager.h"

namespace kemet {

namespace {

// The second argument of CycleDue. At game speed 2 a frame of 0.5 takes 1.0 off the timer with
// kGameSpeed and 0.5 with kRealTime; at speed 0 only the real-time kinds advance.
constexpr bool kGameSpeed = false;
constexpr bool kRealTime = true;

bool IsWheat(TileType t) {
    return t == TileType::Wheat;
}
// The wrapper is needed because inside a tile's methods the plain name IsTree finds the member
// SingleTile::IsTree(), which takes no kind and cannot be passed to CountNeighbours.
bool IsTreeKind(TileType t) {
    return IsTree(t);
}
// Compares for House alone, so a neighbour whose tileType is VillaPlus adds nothing to a tax
// office.
bool IsHouse(TileType t) {
    return t == TileType::House;
}
bool IsMountainKind(TileType t) {
    return IsMountain(t);
}
bool IsGarden(TileType t) {
    return t == TileType::Garden;
}

}  // namespace

// --- campfire: population and food ---

void CampfireTile::Start() {
    // A timer left at zero would make the first Update pay out at once.
    actionTimer = actionTimerMax;
}

void CampfireTile::Update(float dt) {
    // While the tile burns the timer goes on falling but CycleDue stays false. The yield then
    // falls due in the first frame after the fire, once, however far below zero the timer has
    // gone.
    if (CycleDue(dt, kGameSpeed)) {
        if (StatsManager* stats = Stats()) {
            stats->population += Scaled(populationProduction);
            stats->food += Scaled(foodProduction);
        }
        // Comes after the amounts are added, because it refreshes the HUD's counters before it
        // refills the timer. It also runs without stats, so the cycle restarts even when nothing
        // could be paid.
        EndCycle();
    }
    // Placed after the payout, so in the frame a cycle ends the bars already show the refilled
    // timer.
    if (IsSelected()) {
        ShowProgress(CurrencyType::population, Scaled(populationProduction));
        ShowProgressAdditional(CurrencyType::food, Scaled(foodProduction));
    }
}

// --- house: population, and the villa count ---

void HouseTile::Start() {
    actionTimer = actionTimerMax;
    // Assigned as a total from the map instead of being incremented, so several houses starting do
    // not add the same villa twice.
    if (StatsManager* stats = Stats(); stats && Map())
        stats->villas = Map()->CachedNumberOfTiles(TileType::VillaPlus);
    if (tileID == ToInt(TileType::VillaPlus)) {
        engine::Log::Info("Plus villa quest");
        RaiseStoredCounter("villaQ");
    }
}

void HouseTile::Update(float dt) {
    if (CycleDue(dt, kGameSpeed)) {
        if (StatsManager* stats = Stats()) stats->population += Scaled(populationProduction);
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::population, Scaled(populationProduction));
}

// --- farm: food, wheat beside it ---

void FarmTile::Start() {
    actionTimer = actionTimerMax;
}

void FarmTile::Update(float dt) {
    if (CycleDue(dt, kGameSpeed)) {
        // The yield is worked out when the cycle ends: wheat explored or a multiplier changed
        // halfway through counts for the whole cycle.
        if (StatsManager* stats = Stats()) stats->food += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::food, CalculateRangeProduction());
}

int32_t FarmTile::NumberOfAdjacentWheat() const {
    return CountNeighbours(false, IsWheat);
}

int32_t FarmTile::CalculateRangeProduction() {
    // The bonus is added before the multiplier, and the result is cut toward zero. With
    // foodProduction 10, rangeBonus 2 and three explored wheat tiles the total is 16, or 8 at a
    // multiplier of 0.5. Without isFarm the neighbours are not scanned and only the base counts.
    return RangeTotal(foodProduction, isFarm ? NumberOfAdjacentWheat() : 0);
}

// --- forester: wood, trees beside (sawmill) or around (workshop) ---

void ForesterTile::Start() {
    actionTimer = actionTimerMax;
}

void ForesterTile::Update(float dt) {
    if (CycleDue(dt, kGameSpeed)) {
        if (StatsManager* stats = Stats()) stats->wood += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::wood, CalculateRangeProduction());
}

int32_t ForesterTile::NumberOfAdjacentTrees() const {
    return CountNeighbours(false, IsTreeKind);
}

int32_t ForesterTile::NumberOfAroundTrees() const {
    return CountNeighbours(true, IsTreeKind);
}

int32_t ForesterTile::CalculateRangeProduction() {
    // isSawMill wins if both flags are set. With explored trees on all four sides and on two
    // corners a sawmill counts 4 and a workshop 6; with neither flag the count is 0 and the base
    // yield remains.
    const int32_t count = isSawMill ? NumberOfAdjacentTrees() : isWorkShop ? NumberOfAroundTrees() : 0;
    return RangeTotal(woodProduction, count);
}

// --- gold: houses around a tax office ---

void GoldMineTile::Start() {
    actionTimer = actionTimerMax;
    if (tileID == ToInt(TileType::TaxOffice)) {
        engine::Log::Info("Plus tax quest");
        RaiseStoredCounter("taxQ");
    }
}

void GoldMineTile::Update(float dt) {
    if (CycleDue(dt, kRealTime)) {
        if (StatsManager* stats = Stats()) stats->gold += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) {
        engine::Log::Info("In update update resource indicator");
        ShowProgress(CurrencyType::gold, CalculateRangeProduction());
    }
}

int32_t GoldMineTile::NumberOfAdjacentHouses() const {
    return CountNeighbours(false, IsHouse);
}

int32_t GoldMineTile::NumberOfAroundHouses() const {
    return CountNeighbours(true, IsHouse);
}

int32_t GoldMineTile::CalculateRangeProduction() {
    // Any other gold producer gets its scaled base only, and skips both the scan of the ring and
    // the log line.
    if (!isTaxOffice) return RangeTotal(goldProduction, 0);
    const int32_t count = NumberOfAroundHouses();
    // The logged figure is taken before the multiplier, so it can differ from the amount paid: 20
    // gold with a bonus of 5 and three houses logs 35, while a multiplier of 0.5 pays 17.
    engine::Log::Info("Houses around - " + std::to_string(count) + ", production " +
                      std::to_string(goldProduction + rangeBonus * count));
    return RangeTotal(goldProduction, count);
}

// --- stone: mountains beside (stoneworks) or around (masonry) ---

void StoneMineTile::Start() {
    actionTimer = actionTimerMax;
}

void StoneMineTile::Update(float dt) {
    if (CycleDue(dt, kRealTime)) {
        if (StatsManager* stats = Stats()) stats->stone += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::stone, CalculateRangeProduction());
}

int32_t StoneMineTile::NumberOfAdjacentMountains() const {
    return CountNeighbours(false, IsMountainKind);
}

int32_t StoneMineTile::NumberOfAroundMountains() const {
    return CountNeighbours(true, IsMountainKind);
}

int32_t StoneMineTile::CalculateRangeProduction() {
    // Same choice as for the forester: the four sides come first, then the ring of eight, and
    // otherwise the base alone.
    const int32_t count = isStonework ? NumberOfAdjacentMountains()
                          : isMasonry ? NumberOfAroundMountains()
                                      : 0;
    return RangeTotal(stoneProduction, count);
}

// --- temple: faith, gardens beside it ---

void TempleTile::Start() {
    actionTimer = actionTimerMax;
}

void TempleTile::Update(float dt) {
    if (CycleDue(dt, kRealTime)) {
        if (StatsManager* stats = Stats()) stats->faith += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::faith, CalculateRangeProduction());
}

int32_t TempleTile::NumberOfAdjacentGardens() const {
    return CountNeighbours(false, IsGarden);
}

int32_t TempleTile::CalculateRangeProduction() {
    // No flag guards the bonus here, so every temple tile counts the explored gardens on its four
    // sides; those on the corners do not matter.
    return RangeTotal(faithProduction, NumberOfAdjacentGardens());
}

// --- ship: gold and food ---

void ShipTile::Start() {
    actionTimer = actionTimerMax;
}

void ShipTile::Update(float dt) {
    if (CycleDue(dt, kRealTime)) {
        if (StatsManager* stats = Stats()) {
            // Each amount is scaled and truncated on its own, and neighbours play no part: 5 gold
            // and 5 food at a multiplier of 0.5 pay 2 and 2.
            stats->gold += Scaled(goldProduction);
            stats->food += Scaled(foodProduction);
        }
        EndCycle();
    }
    if (IsSelected()) {
        // Both bars read the same timer and differ only in resource and amount.
        ShowProgress(CurrencyType::gold, Scaled(goldProduction));
        ShowProgressAdditional(CurrencyType::food, Scaled(foodProduction));
    }
}

}  // namespace kemet
