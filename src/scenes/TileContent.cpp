/*
 * Turns a folder of tile files into a TileCatalogue with one template per tile kind, or into a
 * text that lists the faults. LoadTileContent passes each file to TileContentLoader::LoadFile,
 * which reads the common record, the build options and the fields of the tile's class, and stores
 * them in the slot of the kind. Files may name kinds that are read later, so such references are
 * only noted at first, and Finish checks them once the last file is in. The finished catalogue
 * keeps ownership of the templates; lookups and AssignTo hand out plain pointers into it.
 */
#include "scenes/TileContent.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "board/kinds/AppleTreeTile.h"
#include "board/kinds/CampfireTile.h"
#include "board/kinds/FarmTile.h"
#include "board/kinds/FloodedTile.h"
#include "board/kinds/ForestTile.h"
#include "board/kinds/ForesterTile.h"
#include "board/kinds/GoldMineTile.h"
#include "board/kinds/HouseTile.h"
#include "board/kinds/MeadowTile.h"
#include "board/kinds/MushroomsTile.h"
#include "board/kinds/RefugeTile.h"
#include "board/kinds/ShipTile.h"
#include "board/kinds/StoneMineTile.h"
#include "board/kinds/TempleTile.h"
#include "board/kinds/WellTile.h"
#include "engine/services/Localization.h"
#include "scenes/ContentReader.h"

namespace kemet {

namespace fs = std::filesystem;

namespace {

// The accepted values of a file's "class" entry. A name added here also needs a branch in
// ReadClass or a row in FieldsReaderOf; with neither, ReadClass would return an empty factory.
constexpr std::string_view kClassNames[] = {
    "SingleTile", "AppleTreeTile", "CampfireTile", "FarmTile",   "FloodedTile",   "ForesterTile",
    "ForestTile", "GoldMineTile",  "HouseTile",    "MeadowTile", "MushroomsTile", "RefugeTile",
    "ShipTile",   "StoneMineTile", "TempleTile",   "WellTile",
};
// ReadRangeBonus refuses a positive rangeBonus on a class outside this list.
constexpr std::string_view kRangeClasses[] = {"FarmTile", "ForesterTile", "GoldMineTile", "StoneMineTile",
                                              "TempleTile"};
// Classes whose start step begins a cycle of actionTimerMax; a zero cycle would fire every frame.
constexpr std::string_view kCycleClasses[] = {"AppleTreeTile", "CampfireTile", "FarmTile",   "ForesterTile",
                                              "GoldMineTile",  "HouseTile",    "MeadowTile", "ShipTile",
                                              "StoneMineTile", "TempleTile"};

// Taking the array by reference keeps its length N, so the lists above can grow without a separate
// count to maintain.
template <std::size_t N>
bool In(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The kind's number is used directly as the index, with no range check. The catalogue's lookups
// therefore test IsTileKind before they call it.
std::size_t Slot(TileType kind) {
    return static_cast<std::size_t>(ToInt(kind));
}

}  // namespace

bool IsTileClassName(std::string_view className) {
    return In(kClassNames, className);
}
bool ComputesRangeProduction(std::string_view className) {
    return In(kRangeClasses, className);
}

// Returns null for a value that is no tile kind. The pointer belongs to the catalogue and must not
// be deleted or used after the catalogue is gone.
const TileTemplate* TileCatalogue::Get(TileType kind) const {
    if (!IsTileKind(kind)) return nullptr;
    return templates_[Slot(kind)].get();
}

// The result is a reference, so the answer for an invalid kind has to be an object that outlives
// the call; the static empty string serves for that.
const std::string& TileCatalogue::ClassOf(TileType kind) const {
    static const std::string kNone;
    if (!IsTileKind(kind)) return kNone;
    return classes_[Slot(kind)];
}

// The kind named by the class's meadowTemplate field. A class that does not read this field yields
// None, and so does an invalid kind.
TileType TileCatalogue::LeavesBehind(TileType kind) const {
    return IsTileKind(kind) ? leaves_[Slot(kind)] : TileType::None;
}

// The kinds a meadow lists in meadowTiles; empty for the other classes. As in ClassOf, a static
// object backs the reference for an invalid kind.
const std::vector<TileType>& TileCatalogue::GrowsInto(TileType kind) const {
    static const std::vector<TileType> kNothing;
    return IsTileKind(kind) ? grows_[Slot(kind)] : kNothing;
}

// Gives the same build function to each template and replaces any set before. The null test is
// needed because the loader creates templates just for the range from kFirstTileKind to
// kLastTileKind.
void TileCatalogue::SetObjectBuild(const std::function<void(engine::Object&)>& build) {
    for (auto& t : templates_)
        if (t) t->object.build = build;
}

void TileCatalogue::ForEachTemplate(const std::function<void(TileTemplate&)>& f) {
    for (auto& t : templates_)
        if (t) f(*t);
}

// The manager receives pointers to the catalogue's own templates, not copies, so the catalogue
// must live as long as the manager uses them. A new tile kind with a field in TileManager needs
// its own line here, or that field keeps its former value.
void TileCatalogue::AssignTo(TileManager& m) const {
    m.PlainGO = Get(TileType::Plain);
    m.OrchadGO = Get(TileType::Orchad);
    m.ForestGO = Get(TileType::Forest);
    m.MeadowGO = Get(TileType::Meadow);
    m.MountainGO = Get(TileType::Mountain);
    m.GoatGO = Get(TileType::Goat);
    m.MushroomsGO = Get(TileType::Mushrooms);
    m.WaterGO = Get(TileType::Water);
    m.FarmGO = Get(TileType::Farm);
    m.SacredGO = Get(TileType::Sacred);
    m.TempleGO = Get(TileType::Temple);
    m.HouseGO = Get(TileType::House);
    m.FloodGO = Get(TileType::Flood);
    m.CampGO = Get(TileType::Camp);
    m.WellGO = Get(TileType::Well);
    m.WheatGO = Get(TileType::Wheat);
    m.GardenGO = Get(TileType::Garden);
    m.GoldMineGO = Get(TileType::GoldMine);
    m.StoneMineGO = Get(TileType::StoneMine);
    m.RefugesGO = Get(TileType::Refuges);
    m.DamGO = Get(TileType::Dam);
    m.FishersHutGO = Get(TileType::FishersHut);
    m.ForesterGO = Get(TileType::Forester);
    m.FortGO = Get(TileType::Fort);
    m.GoldMountainGO = Get(TileType::GoldMountain);
    m.MarketplaceGO = Get(TileType::Marketplace);
    m.MarketGO = Get(TileType::Market);
    m.MasonryGO = Get(TileType::Masonry);
    m.PalaceGO = Get(TileType::Palace);
    m.PastureGO = Get(TileType::Pasture);
    m.SawmillGO = Get(TileType::Sawmill);
    m.ShipGO = Get(TileType::Ship);
    m.ShrineGO = Get(TileType::Shrine);
    m.TaxOfficeGO = Get(TileType::TaxOffice);
    m.VillaPlusGO = Get(TileType::VillaPlus);
    m.VillaGO = Get(TileType::Villa);
    m.WindmillGO = Get(TileType::Windmill);
    m.WorkshopGO = Get(TileType::Workshop);
    m.StoneWorksGO = Get(TileType::StoneWorks);
    m.WonderGO = Get(TileType::Wonder);
    m.ApothecaryGO = Get(TileType::Apothecary);
}

// Works in two phases: LoadFile once per file, then Finish a single time. What one file can show
// to be wrong is thrown by LoadFile as a ContentError; what needs the whole set, such as a kind
// without a file, is found by Finish. Finish moves the catalogue out, so the loader cannot be used
// after it succeeds.
class TileContentLoader {
  public:
    explicit TileContentLoader(const engine::Localization* localization)
        : localization_(localization), catalogue_(std::make_unique<TileCatalogue>()) {
        // Every slot exists up front so templates can point at each other before all are read.
        for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
            catalogue_->templates_[static_cast<std::size_t>(k)] = std::make_unique<TileTemplate>();
    }

    void LoadFile(const fs::path& file);
    std::unique_ptr<TileCatalogue> Finish(std::string& errors);

  private:
    // A mention of another kind's template. The place is stored as text because the reader that
    // knows it is gone by the time Finish checks the kind.
    struct Reference {
        TileType kind;
        std::string where;  // "<file>: <entry>"
    };
    // The target of a build option, which has to satisfy more than a plain reference: the template
    // must exist and also be marked isBuild.
    struct BuildTarget {
        TileType kind;
        std::string where;
    };

    TileTemplate& SlotOf(TileType kind) { return *catalogue_->templates_[Slot(kind)]; }
    // Returns the address of the slot at once, even if its file has not been read yet. This works
    // because LoadFile later fills the same TileTemplate in place; replacing the object in the
    // slot would leave these pointers dangling.
    const TileTemplate* Ref(ContentReader& r, const char* key, TileType kind) {
        references_.push_back({kind, r.file() + ": " + r.EntryOf(key)});
        return &SlotOf(kind);
    }
    // Records a sprite the content names (an empty optional one names none).
    std::string UseSprite(const ContentReader& r, const char* key, const std::string& name) {
        if (!name.empty()) catalogue_->spriteUses_.push_back({name, r.file() + ": " + r.EntryOf(key)});
        return name;
    }
    // An empty key is refused in any case. Whether the key exists in the sheets is tested only
    // when a Localization was given, so content can also be loaded without one.
    void RequireKey(const ContentReader& r, const char* key, const std::string& locKey) const {
        if (locKey.empty()) r.Fail(key, "empty localization key");
        if (localization_ && !localization_->HasKey(locKey))
            r.Fail(key, "localization key \"" + locKey + "\" is not in the sheets");
    }
    SingleBuild ReadBuildOption(ContentReader& r, TileType placeKind);
    TileTemplate::ComponentFactory ReadClass(const std::string& className,
                                             std::optional<ContentReader>& fields);
    // The record's own fields, and the checks that tie them to the kind and the class.
    TileRecord ReadRecord(ContentReader& r, TileType kind, const std::string& className);
    void ReadRangeBonus(ContentReader& r, TileRecord& t, const std::string& className);

    // The classFields of the classes that have fields of their own, one reader each.
    using FieldsReader = TileTemplate::ComponentFactory (TileContentLoader::*)(ContentReader&);
    static FieldsReader FieldsReaderOf(const std::string& className);
    // Besides returning the template pointer, this sets leaves_, which LoadFile copies into the
    // catalogue for LeavesBehind. Readers of classes that turn back into a meadow should go
    // through it, or the catalogue would answer None for them.
    const TileTemplate* MeadowOf(ContentReader& f) {
        leaves_ = f.RequiredKind("meadowTemplate");
        return Ref(f, "meadowTemplate", leaves_);
    }
    TileTemplate::ComponentFactory ReadAppleTree(ContentReader& f);
    TileTemplate::ComponentFactory ReadFarm(ContentReader& f);
    TileTemplate::ComponentFactory ReadFlooded(ContentReader& f);
    TileTemplate::ComponentFactory ReadForester(ContentReader& f);
    TileTemplate::ComponentFactory ReadForest(ContentReader& f);
    TileTemplate::ComponentFactory ReadGoldMine(ContentReader& f);
    TileTemplate::ComponentFactory ReadMeadow(ContentReader& f);
    TileTemplate::ComponentFactory ReadMushrooms(ContentReader& f);
    TileTemplate::ComponentFactory ReadRefuge(ContentReader& f);
    TileTemplate::ComponentFactory ReadStoneMine(ContentReader& f);
    TileTemplate::ComponentFactory ReadWell(ContentReader& f);

    const engine::Localization* localization_;
    std::unique_ptr<TileCatalogue> catalogue_;
    // The path of the file that defined each kind. An empty string means the kind has not been
    // loaded, which both the duplicate check in LoadFile and the checks in Finish depend on.
    std::array<std::string, TileCatalogue::kSlots> sources_;
    std::vector<Reference> references_;
    std::vector<BuildTarget> buildTargets_;
    // Filled by Finish alone. Faults inside a single file travel as exceptions and are collected
    // by LoadTileContent.
    std::vector<std::string> errors_;
    // What the class read last leaves behind and grows into, for the kind being read.
    TileType leaves_ = TileType::None;
    // Set as a side effect of the class readers and cleared by LoadFile before each one, so the
    // values hold for one file at a time.
    std::vector<TileType> grows_;
};

namespace {

// A missing entry counts as "none", while a misspelled one is refused instead of quietly turning
// the range off.
RangeSize ReadRangeSize(ContentReader& r, const char* key) {
    const std::string name = r.Optional<std::string>(key, "none");
    if (name == "none") return RangeSize::none;
    if (name == "small") return RangeSize::small;
    if (name == "medium") return RangeSize::medium;
    if (name == "large") return RangeSize::large;
    // There is no return after this call, so the function relies on Fail not returning.
    r.Fail(key, "expected \"none\", \"small\", \"medium\" or \"large\", not \"" + name + "\"");
}

// A missing entry counts as 0, so a file needs to list only the costs and productions that are not
// zero.
int32_t NonNegative(ContentReader& r, const char* key) {
    const int32_t v = r.Optional<int32_t>(key, 0);
    if (v < 0) r.Fail(key, "must not be negative");
    return v;
}

// Cuts at each comma and keeps empty pieces: "a,b" gives "a" and "b", "a," gives "a" and "", and
// an empty text gives one empty key. Spaces are not trimmed, so "a, b" yields the key " b".
// Keeping the empty pieces lets the caller notice a stray comma.
std::vector<std::string> SplitKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        keys.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return keys;
}

}  // namespace

// Reads one entry of allowedBuildings. placeKind is the kind whose file is being read and serves
// as the default for requiredPlaceType.
SingleBuild TileContentLoader::ReadBuildOption(ContentReader& r, TileType placeKind) {
    SingleBuild b;
    b.buildingName = r.Required<std::string>("buildingName");
    RequireKey(r, "buildingName", b.buildingName);
    b.buildingDesc = r.Optional<std::string>("buildingDesc", "");
    b.populationCost = NonNegative(r, "populationCost");
    b.foodCost = NonNegative(r, "foodCost");
    b.woodCost = NonNegative(r, "woodCost");
    b.stoneCost = NonNegative(r, "stoneCost");
    b.goldCost = NonNegative(r, "goldCost");
    b.faithCost = NonNegative(r, "faithCost");
    const TileType target = r.RequiredKind("buildingTile");
    b.buildingTile = Ref(r, "buildingTile", target);
    // The target is noted a second time besides the Ref above: that one makes Finish ask for a
    // template, this one makes it ask for isBuild.
    buildTargets_.push_back({target, r.file() + ": " + r.EntryOf("buildingTile")});
    b.requieredTileType = r.OptionalKind("requieredTileType", TileType::None);
    b.requiredPlaceType = r.OptionalKind("requiredPlaceType", placeKind, false);
    b.producePopulation = r.Optional<bool>("producePopulation", false);
    b.produceFood = r.Optional<bool>("produceFood", false);
    b.produceWood = r.Optional<bool>("produceWood", false);
    b.produceStone = r.Optional<bool>("produceStone", false);
    b.produceGold = r.Optional<bool>("produceGold", false);
    b.produceFaith = r.Optional<bool>("produceFaith", false);
    b.isWonder = r.Optional<bool>("isWonder", false);
    b.rangeSize = ReadRangeSize(r, "rangeSize");
    // A missing button picture falls back to the building's own tile picture.
    b.buttonImage = r.Optional<std::string>("buttonImage", "");
    b.activeSprite = UseSprite(r, "activeSprite", r.Optional<std::string>("activeSprite", ""));
    b.inactiveSprite = UseSprite(r, "inactiveSprite", r.Optional<std::string>("inactiveSprite", ""));
    // Together with the check in LoadFile that the first option of a sacred ground has isWonder
    // set, this ensures that this first option builds the Wonder.
    if (b.isWonder && target != TileType::Wonder) r.Fail("isWonder", "a wonder option must build the Wonder");
    // Comes after the last read, so that a misspelled optional entry is refused rather than
    // silently replaced by its default.
    r.RejectUnknownKeys();
    return b;
}

// Like the other class readers, it reads and checks the fields now and returns a factory that
// applies them to a component later. The lambda captures by value because the reader and the
// locals end with the loading; the meadow pointer stays good because it points to a catalogue
// slot.
TileTemplate::ComponentFactory TileContentLoader::ReadAppleTree(ContentReader& f) {
    const int32_t forFood = f.Required<int32_t>("populationCostForFood");
    const int32_t forWood = f.Required<int32_t>("populationCostForWood");
    const TileTemplate* meadow = MeadowOf(f);
    const std::string full =
        UseSprite(f, "appleTreeFullSprite", f.Required<std::string>("appleTreeFullSprite"));
    const std::string empty =
        UseSprite(f, "appleTreeEmptySprite", f.Required<std::string>("appleTreeEmptySprite"));
    return TileTemplate::Of<AppleTreeTile>([=](AppleTreeTile& t) {
        t.populationCostForFood = forFood;
        t.populationCostForWood = forWood;
        t.meadowTemplate = meadow;
        t.appleTreeFullSprite = full;
        t.appleTreeEmptySprite = empty;
    });
}

TileTemplate::ComponentFactory TileContentLoader::ReadFarm(ContentReader& f) {
    const bool isFarm = f.Required<bool>("isFarm");
    return TileTemplate::Of<FarmTile>([=](FarmTile& t) { t.isFarm = isFarm; });
}

TileTemplate::ComponentFactory TileContentLoader::ReadFlooded(ContentReader& f) {
    const float floodTimeMax = f.Required<float>("floodTimeMax");
    const float spreadTime = f.Required<float>("spreadTime");
    const int32_t floodCapacity = f.Required<int32_t>("floodCapacity");
    // FloodedTile is not in kCycleClasses, so the general timer check does not cover it and its
    // time is checked here.
    if (floodTimeMax <= 0) f.Fail("floodTimeMax", "must be greater than 0");
    return TileTemplate::Of<FloodedTile>([=](FloodedTile& t) {
        t.floodTimeMax = floodTimeMax;
        t.spreadTime = spreadTime;
        t.floodCapacity = floodCapacity;
    });
}

// Both flags are required, so a file must write out false as well; a forgotten flag is an error
// and not a silent default.
TileTemplate::ComponentFactory TileContentLoader::ReadForester(ContentReader& f) {
    const bool saw = f.Required<bool>("isSawMill");
    const bool work = f.Required<bool>("isWorkShop");
    return TileTemplate::Of<ForesterTile>([=](ForesterTile& t) {
        t.isSawMill = saw;
        t.isWorkShop = work;
    });
}

TileTemplate::ComponentFactory TileContentLoader::ReadForest(ContentReader& f) {
    const int32_t cost = f.Required<int32_t>("populationCost");
    const TileTemplate* meadow = MeadowOf(f);
    return TileTemplate::Of<ForestTile>([=](ForestTile& t) {
        t.populationCost = cost;
        t.meadowTemplate = meadow;
    });
}

TileTemplate::ComponentFactory TileContentLoader::ReadGoldMine(ContentReader& f) {
    const bool mine = f.Required<bool>("isGoldMine");
    const bool market = f.Required<bool>("isMarketplace");
    const bool tax = f.Required<bool>("isTaxOffice");
    return TileTemplate::Of<GoldMineTile>([=](GoldMineTile& t) {
        t.isGoldMine = mine;
        t.isMarketplace = market;
        t.isTaxOffice = tax;
    });
}

// Keeps the grown kinds in two forms: template pointers for the tile itself, and plain kinds in
// grows_ for the catalogue's GrowsInto.
TileTemplate::ComponentFactory TileContentLoader::ReadMeadow(ContentReader& f) {
    std::vector<const TileTemplate*> grows;
    const std::vector<TileType> kinds = f.KindList("meadowTiles", true);
    // An entry that is present but empty is refused too, since the meadow would have nothing to
    // grow into.
    if (kinds.empty()) f.Fail("meadowTiles", "a meadow needs at least one kind to grow into");
    grows_ = kinds;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string key = "meadowTiles[" + std::to_string(i) + "]";
        // The index in the key lets an error name the exact list entry: the second kind is
        // reported under "meadowTiles[1]".
        grows.push_back(Ref(f, key.c_str(), kinds[i]));
    }
    const std::string sprite = UseSprite(f, "meadowSprite", f.Required<std::string>("meadowSprite"));
    const std::string alternative =
        UseSprite(f, "meadowAlternativeSprite", f.Required<std::string>("meadowAlternativeSprite"));
    return TileTemplate::Of<MeadowTile>([=](MeadowTile& t) {
        t.meadowTiles = grows;
        t.meadowSprite = sprite;
        t.meadowAlternativeSprite = alternative;
    });
}

TileTemplate::ComponentFactory TileContentLoader::ReadMushrooms(ContentReader& f) {
    const int32_t cost = f.Required<int32_t>("populationCostForFood");
    const TileTemplate* meadow = MeadowOf(f);
    return TileTemplate::Of<MushroomsTile>([=](MushroomsTile& t) {
        t.populationCostForFood = cost;
        t.meadowTemplate = meadow;
    });
}

TileTemplate::ComponentFactory TileContentLoader::ReadRefuge(ContentReader& f) {
    const int32_t cost = f.Required<int32_t>("foodCost");
    const TileTemplate* meadow = MeadowOf(f);
    return TileTemplate::Of<RefugeTile>([=](RefugeTile& t) {
        t.foodCost = cost;
        t.meadowTemplate = meadow;
    });
}

TileTemplate::ComponentFactory TileContentLoader::ReadStoneMine(ContentReader& f) {
    const bool mine = f.Required<bool>("isStoneMine");
    const bool masonry = f.Required<bool>("isMasonry");
    const bool works = f.Required<bool>("isStonework");
    return TileTemplate::Of<StoneMineTile>([=](StoneMineTile& t) {
        t.isStoneMine = mine;
        t.isMasonry = masonry;
        t.isStonework = works;
    });
}

TileTemplate::ComponentFactory TileContentLoader::ReadWell(ContentReader& f) {
    const int32_t range = f.Required<int32_t>("range");
    return TileTemplate::Of<WellTile>([=](WellTile& t) { t.range = range; });
}

// Returns null for a class without fields of its own. A reader for a new class takes effect once
// it has a row in this table.
TileContentLoader::FieldsReader TileContentLoader::FieldsReaderOf(const std::string& className) {
    static const std::pair<const char*, FieldsReader> kReaders[] = {
        {"AppleTreeTile", &TileContentLoader::ReadAppleTree},
        {"FarmTile", &TileContentLoader::ReadFarm},
        {"FloodedTile", &TileContentLoader::ReadFlooded},
        {"ForesterTile", &TileContentLoader::ReadForester},
        {"ForestTile", &TileContentLoader::ReadForest},
        {"GoldMineTile", &TileContentLoader::ReadGoldMine},
        {"MeadowTile", &TileContentLoader::ReadMeadow},
        {"MushroomsTile", &TileContentLoader::ReadMushrooms},
        {"RefugeTile", &TileContentLoader::ReadRefuge},
        {"StoneMineTile", &TileContentLoader::ReadStoneMine},
        {"WellTile", &TileContentLoader::ReadWell}};
    for (const auto& [name, reader] : kReaders)
        if (className == name) return reader;
    return nullptr;
}

// Expects a class name that LoadFile has already checked. The five classes without own fields are
// handled by name, and the others go through the reader table.
TileTemplate::ComponentFactory TileContentLoader::ReadClass(const std::string& className,
                                                            std::optional<ContentReader>& fields) {
    // A class without own fields takes no classFields entries at all.
    TileTemplate::ComponentFactory factory;
    if (className == "SingleTile") {
        factory = TileTemplate::Of<SingleTile>();
    } else if (className == "CampfireTile") {
        factory = TileTemplate::Of<CampfireTile>();
    } else if (className == "HouseTile") {
        factory = TileTemplate::Of<HouseTile>();
    } else if (className == "ShipTile") {
        factory = TileTemplate::Of<ShipTile>();
    } else if (className == "TempleTile") {
        factory = TileTemplate::Of<TempleTile>();
    } else {
        // Thrown without a file name, because there is no classFields reader to supply one;
        // LoadFile catches it and adds the place.
        if (!fields) throw ContentError("missing; " + className + " has fields of its own");
        if (FieldsReader read = FieldsReaderOf(className)) factory = (this->*read)(*fields);
    }
    // Runs for both groups of classes. For a class without own fields nothing has been read, so an
    // empty classFields object passes and any entry in it is refused.
    if (fields) fields->RejectUnknownKeys();
    return factory;
}

// Needs t.rangeBonus and t.tileID to be filled in already, so ReadRecord calls it after reading
// them.
void TileContentLoader::ReadRangeBonus(ContentReader& r, TileRecord& t, const std::string& className) {
    if (t.rangeBonus > 0 && !ComputesRangeProduction(className))
        r.Fail("rangeBonus", "a range bonus needs a class that computes range production, not " + className);
    t.rangeBonusTile = r.Optional<std::string>("rangeBonusTile", "");
    // Without a bonus the text is stored as it is, and its keys are neither counted nor looked up.
    if (t.rangeBonus <= 0) return;
    // The production description names the neighbours that earn the bonus: two kinds for the sawmill and
    // the workshop, three for the tax office.
    const std::size_t wanted = (t.tileID == 31 || t.tileID == 38) ? 2 : t.tileID == 34 ? 3 : 1;
    const std::vector<std::string> keys = SplitKeys(t.rangeBonusTile);
    // With tileID 34 three keys are wanted, so "a,b,c" passes and "a,b" is refused. Where one key
    // is wanted, a missing entry still splits into one empty key, passes this count and is then
    // refused by RequireKey.
    if (keys.size() != wanted)
        r.Fail("rangeBonusTile", "expected " + std::to_string(wanted) + " comma-separated key(s)");
    for (const std::string& key : keys)
        RequireKey(r, "rangeBonusTile", key);
}

// Reads the entries shared by the tile classes and stops at the first fault. The order matters
// where a check uses earlier values: the ID comes before the description and range bonus rules,
// and the action flags before the class checks at the end.
TileRecord TileContentLoader::ReadRecord(ContentReader& r, TileType kind, const std::string& className) {
    TileRecord t;
    t.tileType = r.OptionalKind("tileType", kind, false);
    t.tileID = r.Required<int32_t>("tileID");
    // The ID repeats what "kind" already says. Comparing the two catches a file that was copied
    // for a new kind with its old number left in, which matters because rules below choose by
    // tileID.
    if (t.tileID != ToInt(kind))
        r.Fail("tileID", std::to_string(t.tileID) + " is not the kind it is registered under, " +
                             std::string(TileTypeName(kind)) + " (" + std::to_string(ToInt(kind)) + ")");
    t.tileName = r.Required<std::string>("tileName");
    RequireKey(r, "tileName", t.tileName);
    t.tileDescription = r.Optional<std::string>("tileDescription", "");
    // The description is optional, but one that is given must name an existing key. The next check
    // then makes it compulsory for a few kinds.
    if (!t.tileDescription.empty()) RequireKey(r, "tileDescription", t.tileDescription);
    // These kinds show their hand-written description instead of the production one.
    if (t.tileDescription.empty() &&
        (t.tileID == 10 || t.tileID == 15 || t.tileID == 21 || t.tileID == 40 || t.tileID == 41))
        r.Fail("tileDescription", "this kind shows a hand-written description; give its key");
    t.tileSprite = UseSprite(r, "tileSprite", r.Required<std::string>("tileSprite"));
    t.isExplored = r.Optional<bool>("isExplored", false);
    t.isHarvestable = r.Optional<bool>("isHarvestable", false);
    t.isButcherable = r.Optional<bool>("isButcherable", false);
    t.isChopable = r.Optional<bool>("isChopable", false);
    t.isUpgradable = r.Optional<bool>("isUpgradable", false);
    t.isDestructable = r.Optional<bool>("isDestructable", false);
    t.isRecruitable = r.Optional<bool>("isRecruitable", false);
    t.isBuild = r.Optional<bool>("isBuild", false);
    t.isProducing = r.Optional<bool>("isProducing", false);
    t.isDam = r.Optional<bool>("isDam", false);
    t.multipleProduction = r.Optional<bool>("multipleProduction", false);
    t.populationProduction = NonNegative(r, "populationProduction");
    t.foodProduction = NonNegative(r, "foodProduction");
    t.woodProduction = NonNegative(r, "woodProduction");
    t.stoneProduction = NonNegative(r, "stoneProduction");
    t.goldProduction = NonNegative(r, "goldProduction");
    t.faithProduction = NonNegative(r, "faithProduction");
    t.rangeBonus = NonNegative(r, "rangeBonus");
    t.rangeSize = ReadRangeSize(r, "rangeSize");
    t.actionTimerMax = r.Optional<float>("actionTimerMax", 0);
    // Read only if present, so a tile without an upgrade keeps the record's default and adds no
    // reference for Finish to check.
    if (r.Has("upgradeTile")) t.upgradeTile = Ref(r, "upgradeTile", r.RequiredKind("upgradeTile"));
    ReadRangeBonus(r, t, className);
    // Zero passes here and is refused just below for the cycle classes: a WellTile may leave the
    // timer out, a FarmTile may not, and -1 is an error for both.
    if (t.actionTimerMax < 0) r.Fail("actionTimerMax", "must not be negative");
    if (In(kCycleClasses, className) && t.actionTimerMax <= 0)
        r.Fail("actionTimerMax", className + " runs a cycle; give its length in seconds");
    // The actions the flags offer exist only on their classes.
    if (t.isChopable && className != "ForestTile" && className != "AppleTreeTile")
        r.Fail("isChopable", "only ForestTile and AppleTreeTile can be chopped");
    if (t.isHarvestable && className != "AppleTreeTile" && className != "MushroomsTile")
        r.Fail("isHarvestable", "only AppleTreeTile and MushroomsTile can be harvested");
    if (t.isButcherable && className != "MushroomsTile")
        r.Fail("isButcherable", "only MushroomsTile can be butchered");
    if (t.isRecruitable && className != "RefugeTile")
        r.Fail("isRecruitable", "only RefugeTile can be recruited");
    return t;
}

// Does its reading and checking first and writes to the kind's slot only at the end, so a file
// that fails leaves its kind undefined. It may already have noted references and sprites by then;
// they never reach the game, because an error in one file refuses the whole set.
void TileContentLoader::LoadFile(const fs::path& path) {
    const std::string file = path.string();
    const engine::Json json = ParseContentFile(path);
    ContentReader r(json, file);

    const TileType kind = r.RequiredKind("kind");
    // The first good file for a kind keeps it and the later one is refused, with a message that
    // names both. A file that failed does not count, since its path was never stored.
    if (!sources_[Slot(kind)].empty())
        r.Fail("kind",
               "kind " + std::string(TileTypeName(kind)) + " is already defined by " + sources_[Slot(kind)]);

    const std::string className = r.Required<std::string>("class");
    if (!IsTileClassName(className)) r.Fail("class", "unknown tile class \"" + className + "\"");
    // The disaster rules rely on these classes.
    if (kind == TileType::Flood && className != "FloodedTile")
        r.Fail("class", "the flood template must carry FloodedTile, not " + className);
    if ((kind == TileType::Well || kind == TileType::Apothecary) && className != "WellTile")
        r.Fail("class",
               "the " + std::string(TileTypeName(kind)) + " template must carry WellTile, not " + className);

    TileRecord t = ReadRecord(r, kind, className);
    std::vector<ContentReader> options = r.ObjectList("allowedBuildings", false);
    for (ContentReader& o : options)
        t.allowedBuildings.push_back(ReadBuildOption(o, kind));
    // The empty test must come first, because front() on an empty vector is undefined.
    if (kind == TileType::Sacred && (t.allowedBuildings.empty() || !t.allowedBuildings.front().isWonder))
        r.Fail("allowedBuildings",
               "the first build option of a sacred ground must be the wonder (isWonder true)");

    std::optional<ContentReader> fields = r.OptionalObject("classFields");
    TileTemplate::ComponentFactory factory;
    // Clears what the previous file left behind. Without this, a house read after a meadow would
    // take over the meadow's list of kinds to grow into.
    leaves_ = TileType::None;
    grows_.clear();
    try {
        factory = ReadClass(className, fields);
    } catch (const ContentError& e) {
        // With no classFields object, the message from ReadClass lacks a place and is raised again
        // through r, which adds it. If the object exists, the error is passed on unchanged.
        if (!fields) r.Fail("classFields", e.what());
        throw;
    }
    r.RejectUnknownKeys();

    // From here on the file is accepted. The members are assigned one by one into the existing
    // template, so pointers that Ref gave out earlier now see the full data.
    TileTemplate& slot = SlotOf(kind);
    slot.object.name = std::string(TileTypeName(kind));
    slot.tile = std::move(t);
    slot.component = std::move(factory);
    // Marks the kind as defined for the duplicate check and for Finish.
    sources_[Slot(kind)] = file;
    catalogue_->classes_[Slot(kind)] = className;
    catalogue_->leaves_[Slot(kind)] = leaves_;
    catalogue_->grows_[Slot(kind)] = grows_;
}

// Checks what can be known only after the last file, then gives up the catalogue, or returns null
// with one fault per line in errors. A kind whose file failed to load is also listed here as
// having no template, in addition to that file's own message.
std::unique_ptr<TileCatalogue> TileContentLoader::Finish(std::string& errors) {
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
        if (sources_[static_cast<std::size_t>(k)].empty())
            errors_.push_back("no tile template for kind " +
                              std::string(TileTypeName(static_cast<TileType>(k))));
    for (const Reference& ref : references_)
        if (sources_[Slot(ref.kind)].empty())
            errors_.push_back(ref.where + ": no template for kind " + std::string(TileTypeName(ref.kind)));
    for (const BuildTarget& target : buildTargets_) {
        // The slot of an undefined kind still holds a blank record, so testing its isBuild would
        // add a misleading second message.
        if (sources_[Slot(target.kind)].empty()) continue;  // reported above
        if (!SlotOf(target.kind).tile.isBuild)
            errors_.push_back(target.where + ": " + std::string(TileTypeName(target.kind)) +
                              " is not a building (isBuild false)");
    }
    errors.clear();
    for (const std::string& e : errors_)
        errors += (errors.empty() ? "" : "\n") + e;
    if (!errors_.empty()) return nullptr;
    return std::move(catalogue_);
}

// A bad file does not stop the others from being read, so one run reports the first fault of each
// file along with the faults between files. On return either the catalogue or the error text is
// set, not both.
TileContentResult LoadTileContent(const fs::path& dir, const engine::Localization* localization) {
    TileContentResult result;
    TileContentLoader loader(localization);
    std::vector<fs::path> files;
    try {
        files = ListContentFiles(dir);
    } catch (const ContentError& e) {
        // If the folder cannot be listed, that is the one message; going on would add a missing
        // template line for each kind.
        result.error = e.what();
        return result;
    }
    std::string errors;
    std::vector<std::string> fileErrors;
    for (const fs::path& file : files) {
        try {
            loader.LoadFile(file);
        } catch (const ContentError& e) {
            fileErrors.push_back(e.what());
        }
    }
    // Finish alone cannot decide the outcome. If the only fault is a second file for Farm, each
    // kind still has its template and Finish returns a catalogue, yet the message in fileErrors
    // must refuse it.
    std::unique_ptr<TileCatalogue> catalogue = loader.Finish(errors);
    for (const std::string& e : fileErrors)
        result.error += (result.error.empty() ? "" : "\n") + e;
    if (!errors.empty()) result.error += (result.error.empty() ? "" : "\n") + errors;
    // Any fault refuses the whole set.
    if (result.error.empty()) result.catalogue = std::move(catalogue);
    return result;
}

}  // namespace kemet
