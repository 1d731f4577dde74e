#pragma once
// The registry from tile kind to tile template. The templates themselves are content; the scene
// builder sets the 41 fields before the object wakes.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "board/TileTemplate.h"
#include "engine/core/Component.h"
#include "model/TileType.h"

namespace kemet {

// Kind -> template, remembering the order the entries were added in.
class TileTemplateDictionary {
  public:
    using Entry = std::pair<TileType, const TileTemplate*>;

    // Fails (std::invalid_argument) for None, a number outside 1..41 or a kind already present.
    void Add(TileType kind, const TileTemplate* tileTemplate);
    // Fails with std::out_of_range for a kind that was never added (None among them).
    const TileTemplate* at(TileType kind) const;
    const TileTemplate* operator[](TileType kind) const { return at(kind); }
    bool contains(TileType kind) const;
    // Present and not null: something can be built from it.
    bool HasTemplate(TileType kind) const { return contains(kind) && at(kind) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    void clear();
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
    std::array<int, kLastTileKind + 1> index_ = MakeEmptyIndex();
    static constexpr std::array<int, kLastTileKind + 1> MakeEmptyIndex() {
        std::array<int, kLastTileKind + 1> a{};
        for (int& i : a)
            i = -1;
        return a;
    }
};

class TileManager : public engine::Component {
  public:
    static TileManager* current;

    const TileTemplate* PlainGO = nullptr;
    const TileTemplate* OrchadGO = nullptr;
    const TileTemplate* ForestGO = nullptr;
    const TileTemplate* MeadowGO = nullptr;
    const TileTemplate* MountainGO = nullptr;
    const TileTemplate* GoatGO = nullptr;
    const TileTemplate* MushroomsGO = nullptr;
    const TileTemplate* WaterGO = nullptr;
    const TileTemplate* FarmGO = nullptr;
    const TileTemplate* SacredGO = nullptr;
    const TileTemplate* TempleGO = nullptr;
    const TileTemplate* HouseGO = nullptr;
    const TileTemplate* FloodGO = nullptr;
    const TileTemplate* CampGO = nullptr;
    const TileTemplate* WellGO = nullptr;
    const TileTemplate* WheatGO = nullptr;
    const TileTemplate* GardenGO = nullptr;
    const TileTemplate* GoldMineGO = nullptr;
    const TileTemplate* StoneMineGO = nullptr;
    const TileTemplate* RefugesGO = nullptr;
    const TileTemplate* DamGO = nullptr;
    const TileTemplate* FishersHutGO = nullptr;
    const TileTemplate* ForesterGO = nullptr;
    const TileTemplate* FortGO = nullptr;
    const TileTemplate* GoldMountainGO = nullptr;
    const TileTemplate* MarketplaceGO = nullptr;
    const TileTemplate* MarketGO = nullptr;
    const TileTemplate* MasonryGO = nullptr;
    const TileTemplate* PalaceGO = nullptr;
    const TileTemplate* PastureGO = nullptr;
    const TileTemplate* SawmillGO = nullptr;
    const TileTemplate* ShipGO = nullptr;
    const TileTemplate* ShrineGO = nullptr;
    const TileTemplate* TaxOfficeGO = nullptr;
    const TileTemplate* VillaPlusGO = nullptr;
    const TileTemplate* VillaGO = nullptr;
    const TileTemplate* WindmillGO = nullptr;
    const TileTemplate* WorkshopGO = nullptr;
    const TileTemplate* StoneWorksGO = nullptr;
    const TileTemplate* WonderGO = nullptr;
    const TileTemplate* ApothecaryGO = nullptr;

    TileTemplateDictionary tileTemplateDictionary;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kemet
