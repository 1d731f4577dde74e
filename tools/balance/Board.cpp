/*
 * Turns one JSON state reply into a Board and answers questions about its map. ReadBoard checks
 * the reply, copies the plain values and, only during a game, has ReadCells fill the square grid.
 * At is the single bounds check on that grid, and Adjacent and Around lean on it to drop
 * neighbours off the edge. Writer and reader must agree on the cell order, x * side + y.
 */
#include "balance/Board.h"

#include <algorithm>

namespace kemet::balance {

namespace {

using Json = nlohmann::ordered_json;

// A missing key or a value that is not a number reads as 0, where value() would throw on a wrong
// type. A fraction is cut toward zero, so 3.9 reads as 3.
int32_t IntAt(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int32_t>() : 0;
}

// Pairs keys with amounts by position: keys[r] fills resource r.
Amounts ResourcesOf(const Json& j, const char* const keys[kResourceCount]) {
    Amounts a{};
    for (int r = 0; r < kResourceCount; ++r)
        a[r] = IntAt(j, keys[r]);
    return a;
}

// The width alone sets both dimensions. The grid is filled with fogged cells first, so a cell the
// reply leaves out stays unexplored.
void ReadCells(const Json& map, Board& b) {
    b.side = IntAt(map, "width");
    b.cells.assign(static_cast<size_t>(b.side) * static_cast<size_t>(b.side), Cell{});
    for (const Json& c : map.value("cells", Json::array())) {
        Cell cell;
        cell.x = IntAt(c, "x");
        cell.y = IntAt(c, "y");
        // Must come before the index is computed: with side 10, (2, 10) would otherwise land on
        // 30, the place of (3, 0).
        if (cell.x < 0 || cell.y < 0 || cell.x >= b.side || cell.y >= b.side) continue;
        cell.explored = c.value("explored", false);
        cell.kind = cell.explored ? static_cast<TileType>(IntAt(c, "tileID")) : TileType::None;
        cell.fire = c.value("fire", false);
        cell.plague = c.value("plague", false);
        b.cells[static_cast<size_t>(cell.x * b.side + cell.y)] = cell;
    }
}

}  // namespace

// The pointer refers into cells, so it lasts only as long as that vector is left unchanged. With
// side 0 every position is outside.
const Cell* Board::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= side || y >= side) return nullptr;
    return &cells[static_cast<size_t>(x * side + y)];
}

bool Board::Has(const std::string& button) const {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// Fogged cells hold None, so a count of a real kind covers explored cells only.
int32_t Board::Count(TileType kind) const {
    return static_cast<int32_t>(
        std::count_if(cells.begin(), cells.end(), [kind](const Cell& c) { return c.kind == kind; }));
}

// The error pointer must not be null, since a refusal writes through it; on success it is left
// untouched.
std::optional<Board> ReadBoard(const Json& state, std::string* error) {
    if (!state.is_object() || !state.value("ok", false)) {
        *error = "the state was refused: " + state.dump();
        return std::nullopt;
    }
    Board b;
    b.inGame = state.value("scene", "") == "game";
    b.level = state.contains("level") && state["level"].is_number() ? state["level"].get<int32_t>() : 0;
    const Json clock = state.value("clock", Json::object());
    b.seconds = clock.value("seconds", 0.0);
    // These names must stay in the order of the resource indices, as must the goal names below.
    static const char* const statKeys[kResourceCount] = {"population", "food", "wood",
                                                         "stone",      "gold", "faith"};
    static const char* const goalKeys[kResourceCount] = {"popGoal",   "foodGoal", "woodGoal",
                                                         "stoneGoal", "goldGoal", "faithGoal"};
    const Json stats = state.value("stats", Json::object());
    b.stats = ResourcesOf(stats, statKeys);
    b.villas = IntAt(stats, "villas");
    const Json goals = state.value("goals", Json::object());
    b.goals = ResourcesOf(goals, goalKeys);
    b.villasGoal = IntAt(goals, "villasGoal");
    b.wondersGoal = IntAt(goals, "objectiveWonderTiles");
    b.wondersBuilt = IntAt(goals, "currentWonderTiles");
    b.completed = state.value("isCompleted", false);
    b.gameSpeed = state.value("gameSpeed", 1.0f);
    b.disasterCount = IntAt(state, "disasterCount");
    // Outside a game the grid stays empty and side stays 0, so At returns null everywhere.
    if (b.inGame) ReadCells(state.value("map", Json::object()), b);
    for (const Json& name : state.value("buttons", Json::array()))
        if (name.is_string()) b.buttons.push_back(name.get<std::string>());
    // items() refers to the object it is called on, so the labels need a named value that outlives
    // the loop.
    const Json labels = state.value("labels", Json::object());
    for (const auto& [name, text] : labels.items())
        if (text.is_string()) b.labels[name] = text.get<std::string>();
    // Without a banner object the text stays empty and the cell stays (-1, -1), which At treats as
    // outside the map.
    if (auto banner = state.find("banner"); banner != state.end() && banner->is_object()) {
        b.bannerText = banner->value("text", std::string());
        b.bannerKind = banner->value("kind", std::string());
        b.bannerCell = {banner->value("x", -1), banner->value("y", -1)};
    }
    if (const auto it = state.find("refusal"); it != state.end() && it->is_string())
        b.refusal = it->get<std::string>();
    const Json sel = state.value("selected", Json());
    if (sel.is_array() && sel.size() == 2)
        b.selected = GridCell{sel[0].get<int32_t>(), sel[1].get<int32_t>()};
    return b;
}

// An inner cell gives four, a border cell three and a corner two.
std::vector<GridCell> Adjacent(const Board& b, GridCell c) {
    std::vector<GridCell> out;
    const GridCell steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (GridCell s : steps)
        if (b.At(c.x + s.x, c.y + s.y)) out.push_back({c.x + s.x, c.y + s.y});
    return out;
}

// The middle of the block is left out, so an inner cell gives eight and a corner three.
std::vector<GridCell> Around(const Board& b, GridCell c) {
    std::vector<GridCell> out;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && b.At(c.x + dx, c.y + dy)) out.push_back({c.x + dx, c.y + dy});
    return out;
}

}  // namespace kemet::balance
