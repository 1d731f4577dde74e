#pragma once
// The tile kinds. The numbers are stored in saves, week files, level templates and the bonus-tile list,
// so they never change.
#include <cstdint>
#include <string_view>

namespace kemet {

enum class TileType : int32_t {
    None = 0,
    Plain = 1,
    Orchad = 2,
    Forest = 3,
    Meadow = 4,
    Mountain = 5,
    Goat = 6,
    Mushrooms = 7,
    Water = 8,
    Farm = 9,
    Sacred = 10,
    Temple = 11,
    House = 12,
    Flood = 13,
    Camp = 14,
    Well = 15,
    Wheat = 16,
    Garden = 17,
    GoldMine = 18,
    StoneMine = 19,
    Refuges = 20,
    Dam = 21,
    FishersHut = 22,
    Forester = 23,
    Fort = 24,
    GoldMountain = 25,
    Marketplace = 26,
    Market = 27,
    Masonry = 28,
    Palace = 29,
    Pasture = 30,
    Sawmill = 31,
    Ship = 32,
    Shrine = 33,
    TaxOffice = 34,
    VillaPlus = 35,
    Villa = 36,
    Windmill = 37,
    Workshop = 38,
    StoneWorks = 39,
    Wonder = 40,
    Apothecary = 41,
};

inline constexpr int32_t kFirstTileKind = 1;  // None has no template
inline constexpr int32_t kLastTileKind = 41;
inline constexpr int32_t kTileKindCount = 41;  // kinds with a template

// Which range highlight a selected tile or build option shows.
enum class RangeSize : int32_t { none = 0, small = 1, medium = 2, large = 3 };

constexpr int32_t ToInt(TileType t) {
    return static_cast<int32_t>(t);
}

// A number that names a kind with a template (1..41); None and anything outside are not.
constexpr bool IsTileKind(int32_t value) {
    return value >= kFirstTileKind && value <= kLastTileKind;
}
constexpr bool IsTileKind(TileType t) {
    return IsTileKind(ToInt(t));
}

constexpr bool IsTree(TileType t) {
    return t == TileType::Orchad || t == TileType::Forest;
}

// The kinds the stone producers count as mountains.
constexpr bool IsMountain(TileType t) {
    return t == TileType::Mountain || t == TileType::GoldMine || t == TileType::StoneMine ||
           t == TileType::GoldMountain;
}

constexpr bool IsNeverBurnable(TileType t) {
    return t == TileType::Mountain || t == TileType::Water || t == TileType::Sacred || t == TileType::Flood ||
           t == TileType::Camp;
}

constexpr bool IsNeverFloodable(TileType t) {
    return t == TileType::Mountain || t == TileType::Water || t == TileType::Flood ||
           t == TileType::GoldMine || t == TileType::StoneMine || t == TileType::Dam ||
           t == TileType::GoldMountain;
}

// The enumerator's name ("Orchad", "Refuges"); "Unknown" for a number outside 0..41.
std::string_view TileTypeName(TileType t);

}  // namespace kemet
