#pragma once
// A small board for tests: stub templates for all 41 kinds, the tile registry and a map manager
// whose grid can be filled cell by cell without running generation.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "board/TileTemplate.h"
#include "board/kinds/AppleTreeTile.h"
#include "board/kinds/CampfireTile.h"
#include "board/kinds/FloodedTile.h"
#include "board/kinds/ForestTile.h"
#include "board/kinds/HouseTile.h"
#include "board/kinds/MeadowTile.h"
#include "board/kinds/MushroomsTile.h"
#include "board/kinds/RefugeTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "model/TileType.h"
#include "play/MapStartUp.h"

namespace kemet::test {

inline bool IsBuildingKind(TileType t) {
    switch (t) {
        case TileType::Farm:
        case TileType::Temple:
        case TileType::House:
        case TileType::Camp:
        case TileType::Well:
        case TileType::Garden:
        case TileType::GoldMine:
        case TileType::StoneMine:
        case TileType::Dam:
        case TileType::FishersHut:
        case TileType::Forester:
        case TileType::Fort:
        case TileType::Marketplace:
        case TileType::Market:
        case TileType::Masonry:
        case TileType::Palace:
        case TileType::Pasture:
        case TileType::Sawmill:
        case TileType::Ship:
        case TileType::Shrine:
        case TileType::TaxOffice:
        case TileType::VillaPlus:
        case TileType::Villa:
        case TileType::Windmill:
        case TileType::Workshop:
        case TileType::StoneWorks:
        case TileType::Apothecary:
            return true;
        default:
            return false;
    }
}

// The stub content: kind K's template carries tileID = tileType = K, its name as sprite, and the
// flags and component class the rules expect of that kind.
struct StubContent {
    std::array<TileTemplate, kLastTileKind + 1> templates{};  // index = kind; [0] unused
    TileTemplate wonderBuilt;                                 // first build option of the wonder ground

    StubContent() {
        for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
            const TileType kind = static_cast<TileType>(k);
            TileTemplate& t = templates[static_cast<size_t>(k)];
            const std::string name(TileTypeName(kind));
            t.object.name = name;
            t.tile.tileType = kind;
            t.tile.tileID = k;
            t.tile.tileName = "tile." + name;
            t.tile.tileSprite = name;
            if (IsBuildingKind(kind)) {
                t.tile.isBuild = true;
                t.tile.isExplored = true;  // placing a building does not explore it
                t.tile.isDestructable = kind != TileType::Camp;
            }
        }
        Get(TileType::Forest).tile.isChopable = true;
        Get(TileType::Forest).component =
            TileTemplate::Of<ForestTile>([](ForestTile& f) { f.populationCost = 2; });
        Get(TileType::Orchad).tile.isChopable = true;
        Get(TileType::Orchad).tile.isHarvestable = true;
        Get(TileType::Orchad).component = TileTemplate::Of<AppleTreeTile>();
        Get(TileType::Mushrooms).tile.isHarvestable = true;
        Get(TileType::Mushrooms).component = TileTemplate::Of<MushroomsTile>();
        Get(TileType::Refuges).tile.isRecruitable = true;
        Get(TileType::Refuges).component = TileTemplate::Of<RefugeTile>();
        Get(TileType::Meadow).component = TileTemplate::Of<MeadowTile>();
        Get(TileType::House).tile.isUpgradable = true;
        Get(TileType::House).component = TileTemplate::Of<HouseTile>();
        Get(TileType::Camp).component = TileTemplate::Of<CampfireTile>();
        Get(TileType::Well).component = TileTemplate::Of<WellTile>();
        Get(TileType::Apothecary).component = TileTemplate::Of<WellTile>();
        Get(TileType::Flood).tile.isExplored = true;
        Get(TileType::Flood).component =
            TileTemplate::Of<FloodedTile>([](FloodedTile& f) { f.floodTimeMax = 30; });
        Get(TileType::Sacred).tile.isExplored = false;

        wonderBuilt.object.name = "WonderBuilt";
        wonderBuilt.tile.tileType = TileType::Wonder;
        wonderBuilt.tile.tileID = ToInt(TileType::Wonder);
        wonderBuilt.tile.tileName = "tile.WonderBuilt";
        wonderBuilt.tile.isBuild = true;
        wonderBuilt.tile.isExplored = true;
        SingleBuild build;
        build.buildingName = "build.wonder";
        build.buildingTile = &wonderBuilt;
        build.isWonder = true;
        Get(TileType::Wonder).tile.allowedBuildings.push_back(build);
    }
    StubContent(const StubContent&) = delete;
    StubContent& operator=(const StubContent&) = delete;

    TileTemplate& Get(TileType kind) { return templates[static_cast<size_t>(ToInt(kind))]; }
    const TileTemplate* operator[](TileType kind) const {
        return &templates[static_cast<size_t>(ToInt(kind))];
    }

    // Sets the 41 fields of a registry that has not woken yet.
    void Fill(TileManager& m) const {
        m.PlainGO = (*this)[TileType::Plain];
        m.OrchadGO = (*this)[TileType::Orchad];
        m.ForestGO = (*this)[TileType::Forest];
        m.MeadowGO = (*this)[TileType::Meadow];
        m.MountainGO = (*this)[TileType::Mountain];
        m.GoatGO = (*this)[TileType::Goat];
        m.MushroomsGO = (*this)[TileType::Mushrooms];
        m.WaterGO = (*this)[TileType::Water];
        m.FarmGO = (*this)[TileType::Farm];
        m.SacredGO = (*this)[TileType::Sacred];
        m.TempleGO = (*this)[TileType::Temple];
        m.HouseGO = (*this)[TileType::House];
        m.FloodGO = (*this)[TileType::Flood];
        m.CampGO = (*this)[TileType::Camp];
        m.WellGO = (*this)[TileType::Well];
        m.WheatGO = (*this)[TileType::Wheat];
        m.GardenGO = (*this)[TileType::Garden];
        m.GoldMineGO = (*this)[TileType::GoldMine];
        m.StoneMineGO = (*this)[TileType::StoneMine];
        m.RefugesGO = (*this)[TileType::Refuges];
        m.DamGO = (*this)[TileType::Dam];
        m.FishersHutGO = (*this)[TileType::FishersHut];
        m.ForesterGO = (*this)[TileType::Forester];
        m.FortGO = (*this)[TileType::Fort];
        m.GoldMountainGO = (*this)[TileType::GoldMountain];
        m.MarketplaceGO = (*this)[TileType::Marketplace];
        m.MarketGO = (*this)[TileType::Market];
        m.MasonryGO = (*this)[TileType::Masonry];
        m.PalaceGO = (*this)[TileType::Palace];
        m.PastureGO = (*this)[TileType::Pasture];
        m.SawmillGO = (*this)[TileType::Sawmill];
        m.ShipGO = (*this)[TileType::Ship];
        m.ShrineGO = (*this)[TileType::Shrine];
        m.TaxOfficeGO = (*this)[TileType::TaxOffice];
        m.VillaPlusGO = (*this)[TileType::VillaPlus];
        m.VillaGO = (*this)[TileType::Villa];
        m.WindmillGO = (*this)[TileType::Windmill];
        m.WorkshopGO = (*this)[TileType::Workshop];
        m.StoneWorksGO = (*this)[TileType::StoneWorks];
        m.WonderGO = (*this)[TileType::Wonder];
        m.ApothecaryGO = (*this)[TileType::Apothecary];
    }
};

// Engine, registry and map manager of a given side. Nothing is generated: FillMap lays out a grid
// of chosen kinds through SwapTile on empty cells, in scan order, so child order is x * side + y.
struct Board {
    engine::Engine engine;
    StubContent content;
    TileManager* tiles = nullptr;
    MapManager* mapManager = nullptr;
    // Builds the level's map at the first frame; without a level handed over it logs and builds nothing.
    MapStartUp* startUp = nullptr;
    engine::Object* container = nullptr;

    explicit Board(int32_t side, uint64_t seed = 1234) : engine(seed) {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine.Build([&] {
            tiles = engine.CreateObject("TileManager")->AddComponent<TileManager>();
            content.Fill(*tiles);
        });
        container = engine.CreateObject("MapContainer");
        mapManager = engine.CreateObject("MapManager")->AddComponent<MapManager>();
        // The start-up builds the board in its start step, at the first frame; until a test steps
        // the engine the grid is whatever the test lays out.
        startUp = mapManager->gameObject->AddComponent<MapStartUp>();
        startUp->mapManager = mapManager;
        mapManager->mapContainer = container;
        mapManager->width = side;
        mapManager->height = side;
        mapManager->meadowTemplate = content[TileType::Meadow];
        mapManager->floodTemplate = content[TileType::Flood];
        mapManager->mainBuildingTemplate = content[TileType::Camp];
    }

    // kindAt(x, y) gives the kind of each cell.
    template <class F>
    void FillMap(F kindAt) {
        mapManager->CreateGrids();
        for (int32_t x = 0; x < mapManager->width; ++x)
            for (int32_t y = 0; y < mapManager->height; ++y)
                mapManager->SwapTile(x, y, content[kindAt(x, y)], false, false);
    }
    void FillMap(TileType kind) {
        FillMap([kind](int32_t, int32_t) { return kind; });
    }

    SingleTile* At(int32_t x, int32_t y) const { return mapManager->TileAt(x, y); }
    engine::Object* Cell(int32_t x, int32_t y) const { return mapManager->map(x, y); }
    void Explore(int32_t x, int32_t y) { At(x, y)->ExploreTile(); }
};

// The cells of a list of tile objects, for comparing orders.
inline std::vector<GridCell> CellsOf(const std::vector<engine::Object*>& tiles) {
    std::vector<GridCell> out;
    for (engine::Object* o : tiles) {
        const SingleTile* t = MapManager::TileOf(o);
        out.push_back({t->corX, t->corY});
    }
    return out;
}

}  // namespace kemet::test

namespace kemet {
inline std::ostream& operator<<(std::ostream& os, GridCell c) {
    return os << "(" << c.x << ", " << c.y << ")";
}
}  // namespace kemet
