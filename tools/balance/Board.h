#pragma once
// One reading of the driver's "state" reply: what a player sees on the screen. A fogged cell is
// only known to be fogged; the kind the reply names under the fog is dropped, so the bot never
// plays on knowledge a player does not have.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "balance/Amounts.h"
#include "model/GameYears.h"
#include "model/Grid.h"
#include "model/TileType.h"

namespace kemet::balance {

struct Cell {
    int32_t x = 0, y = 0;
    TileType kind = TileType::None;  // None while fogged
    bool explored = false;
    bool fire = false;
    bool plague = false;
};

struct Board {
    bool inGame = false;
    int32_t level = 0;
    double seconds = 0;  // game seconds played, as the clock counts them
    Amounts stats{};
    int32_t villas = 0;
    Amounts goals{};
    int32_t villasGoal = 0;
    int32_t wondersGoal = 0, wondersBuilt = 0;
    bool completed = false;
    float gameSpeed = 1;
    int32_t disasterCount = 0;
    int32_t side = 0;
    std::vector<Cell> cells;  // x * side + y
    std::vector<std::string> buttons;
    std::map<std::string, std::string> labels;
    // The disaster banner's line on screen, the kind it names ("fire", "flood", "plague") and its cell;
    // an empty text while none is up.
    std::string bannerText, bannerKind;
    GridCell bannerCell{-1, -1};
    std::string refusal;  // the line saying why the last move was refused, while it shows
    std::optional<GridCell> selected;

    // Null outside the map.
    const Cell* At(int32_t x, int32_t y) const;
    bool Has(const std::string& button) const;
    int32_t Count(TileType kind) const;
    double years() const { return GameYears(seconds); }
};

// Null with the reason when the reply is not a state reply.
std::optional<Board> ReadBoard(const nlohmann::ordered_json& state, std::string* error);

// The four orthogonal neighbours inside the map (fewer on an edge).
std::vector<GridCell> Adjacent(const Board& b, GridCell c);
// The ring of eight inside the map.
std::vector<GridCell> Around(const Board& b, GridCell c);

}  // namespace kemet::balance
