/*
 * Turns tile kind numbers into their enumerator names through a table indexed by the number.
 */
#include "model/TileType.h"

#include <array>

namespace kemet {

namespace {

// Order must match the enum values. A missing entry still compiles and leaves an empty name at the
// end.
constexpr std::array<std::string_view, kLastTileKind + 1> kNames = {
    "None",      "Plain",      "Orchad",   "Forest",   "Meadow",       "Mountain",    "Goat",
    "Mushrooms", "Water",      "Farm",     "Sacred",   "Temple",       "House",       "Flood",
    "Camp",      "Well",       "Wheat",    "Garden",   "GoldMine",     "StoneMine",   "Refuges",
    "Dam",       "FishersHut", "Forester", "Fort",     "GoldMountain", "Marketplace", "Market",
    "Masonry",   "Palace",     "Pasture",  "Sawmill",  "Ship",         "Shrine",      "TaxOffice",
    "VillaPlus", "Villa",      "Windmill", "Workshop", "StoneWorks",   "Wonder",      "Apothecary",
};

}  // namespace

std::string_view TileTypeName(TileType t) {
    const int32_t v = ToInt(t);
    // Enum values may come from cast numbers, so both bounds are checked before indexing.
    if (v < 0 || v > kLastTileKind) return "Unknown";
    return kNames[static_cast<size_t>(v)];
}

}  // namespace kemet
