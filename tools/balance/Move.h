#pragma once
// One thing the player does: a kind, the cell it is done on and, for a build, the building.
#include <string>

#include "balance/Amounts.h"
#include "model/Grid.h"
#include "model/TileType.h"

namespace kemet::balance {

enum class MoveKind {
    kExplore,
    kBuild,
    kUpgrade,
    kChop,
    kHarvest,
    kButcher,
    kRecruit,
    kExtinguish,
    kCure,
    kDemolish
};

struct Move {
    MoveKind kind = MoveKind::kExplore;
    GridCell cell;
    TileType building = TileType::None;  // kBuild and kUpgrade
    Amounts cost{};
    Amounts yield{};
    double score = 0;       // game seconds the bot expects it to save
    bool goalStep = false;  // a wonder or a villa the goal counts
};

// The HUD button that carries the move out after the tap ("discoverButton", "chopButton", ...).
const char* ActionButton(MoveKind kind);
// "build Farm at (3, 4)".
std::string Describe(const Move& m);

}  // namespace kemet::balance
