/*
 * Keeps one template for each tile kind and finds it by kind without searching. The dictionary
 * holds the templates in a list in order of registration, and an index by kind number gives the
 * position in that list, negative while the kind is unregistered. Awake makes the manager the
 * current one and fills the dictionary, so lookups belong after it. Registering an invalid or
 * repeated kind, or asking for an absent one, throws.
 */
#include "board/TileManager.h"

#include <stdexcept>
#include <string>

namespace kemet {

TileManager* TileManager::current = nullptr;

// A null template is accepted and stored like any other, so contains can be true for a kind whose
// at returns null.
void TileTemplateDictionary::Add(TileType kind, const TileTemplate* tileTemplate) {
    if (!IsTileKind(kind))
        throw std::invalid_argument("No tile template can be registered for kind " +
                                    std::to_string(ToInt(kind)));
    int& slot = index_[static_cast<std::size_t>(ToInt(kind))];
    if (slot >= 0)
        throw std::invalid_argument("Tile kind " + std::string(TileTypeName(kind)) +
                                    " is already registered");
    // Taken before the entry is appended, when the size equals the position the entry will get:
    // the third kind registered finds size 2 and lands at position 2.
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back(kind, tileTemplate);
}

// Goes through contains first, so neither an invalid kind nor a negative index ever reaches the
// list.
const TileTemplate* TileTemplateDictionary::at(TileType kind) const {
    if (!contains(kind)) throw std::out_of_range("No tile template for kind " + std::to_string(ToInt(kind)));
    return entries_[static_cast<std::size_t>(index_[static_cast<std::size_t>(ToInt(kind))])].second;
}

bool TileTemplateDictionary::contains(TileType kind) const {
    // The kind is checked first because it is used as an array index right after.
    return IsTileKind(kind) && index_[static_cast<std::size_t>(ToInt(kind))] >= 0;
}

// List and index must be emptied together. An index left behind would point at entries that are
// gone, and Add would reject each old kind as already registered.
void TileTemplateDictionary::clear() {
    entries_.clear();
    index_ = MakeEmptyIndex();
}

void TileManager::Awake() {
    current = this;
    // Lets Awake run again on the same manager; otherwise the first Add would throw on a repeated
    // kind.
    tileTemplateDictionary.clear();
    // Registration order: 1-10, the wonder, then 11-39 and the apothecary.
    tileTemplateDictionary.Add(TileType::Plain, PlainGO);
    // The order of these calls only fixes positions in the list (Plain 0, Orchad 1, Forest 2);
    // lookup by kind does not depend on it.
    tileTemplateDictionary.Add(TileType::Orchad, OrchadGO);
    tileTemplateDictionary.Add(TileType::Forest, ForestGO);
    tileTemplateDictionary.Add(TileType::Meadow, MeadowGO);
    tileTemplateDictionary.Add(TileType::Mountain, MountainGO);
    tileTemplateDictionary.Add(TileType::Goat, GoatGO);
    tileTemplateDictionary.Add(TileType::Mushrooms, MushroomsGO);
    tileTemplateDictionary.Add(TileType::Water, WaterGO);
    tileTemplateDictionary.Add(TileType::Farm, FarmGO);
    tileTemplateDictionary.Add(TileType::Sacred, SacredGO);
    tileTemplateDictionary.Add(TileType::Wonder, WonderGO);
    tileTemplateDictionary.Add(TileType::Temple, TempleGO);
    tileTemplateDictionary.Add(TileType::House, HouseGO);
    tileTemplateDictionary.Add(TileType::Flood, FloodGO);
    tileTemplateDictionary.Add(TileType::Camp, CampGO);
    tileTemplateDictionary.Add(TileType::Well, WellGO);
    tileTemplateDictionary.Add(TileType::Wheat, WheatGO);
    tileTemplateDictionary.Add(TileType::Garden, GardenGO);
    tileTemplateDictionary.Add(TileType::GoldMine, GoldMineGO);
    tileTemplateDictionary.Add(TileType::StoneMine, StoneMineGO);
    tileTemplateDictionary.Add(TileType::Refuges, RefugesGO);
    tileTemplateDictionary.Add(TileType::Dam, DamGO);
    tileTemplateDictionary.Add(TileType::FishersHut, FishersHutGO);
    tileTemplateDictionary.Add(TileType::Forester, ForesterGO);
    tileTemplateDictionary.Add(TileType::Fort, FortGO);
    tileTemplateDictionary.Add(TileType::GoldMountain, GoldMountainGO);
    tileTemplateDictionary.Add(TileType::Marketplace, MarketplaceGO);
    tileTemplateDictionary.Add(TileType::Market, MarketGO);
    tileTemplateDictionary.Add(TileType::Masonry, MasonryGO);
    tileTemplateDictionary.Add(TileType::Palace, PalaceGO);
    tileTemplateDictionary.Add(TileType::Pasture, PastureGO);
    tileTemplateDictionary.Add(TileType::Sawmill, SawmillGO);
    tileTemplateDictionary.Add(TileType::Ship, ShipGO);
    tileTemplateDictionary.Add(TileType::Shrine, ShrineGO);
    tileTemplateDictionary.Add(TileType::TaxOffice, TaxOfficeGO);
    tileTemplateDictionary.Add(TileType::VillaPlus, VillaPlusGO);
    tileTemplateDictionary.Add(TileType::Villa, VillaGO);
    tileTemplateDictionary.Add(TileType::Windmill, WindmillGO);
    tileTemplateDictionary.Add(TileType::Workshop, WorkshopGO);
    tileTemplateDictionary.Add(TileType::StoneWorks, StoneWorksGO);
    // Last of 41 registrations, at position 40. A new kind needs its own Add here, or at throws
    // for it.
    tileTemplateDictionary.Add(TileType::Apothecary, ApothecaryGO);
}

// Clears the pointer only if it is still this manager's, so a later manager that has already
// awoken stays current when an older one is destroyed.
void TileManager::OnDestroy() {
    if (current == this) current = nullptr;
}

}  // namespace kemet
