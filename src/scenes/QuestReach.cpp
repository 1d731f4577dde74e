/*
 * Works out what can exist and be built on a level's maps, and uses that to check the first region
 * of each quest. LevelReach marks the kinds a level starts with and grows the set until it stops
 * changing; whether one quest can be done is then read from its finished flags. CheckQuestRegions
 * asks this for the named region, then for the regions that must be won before it. Answers travel
 * as text: an empty string means that the thing can be done, anything else is the reason why not.
 */
#include "scenes/QuestReach.h"

#include <set>

#include "board/TileTemplate.h"
#include "play/LevelTemplate.h"
#include "scenes/CampaignContent.h"
#include "scenes/LevelContent.h"
#include "scenes/QuestContent.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace kemet {

namespace {

using Amounts = std::array<int32_t, 6>;
// Amounts, makes_ and starts_ all use this order, so one index means the same resource in each: 2
// is wood in a cost, a production and a start amount.
constexpr const char* kResourceNames[6] = {"population", "food", "wood", "stone", "gold", "faith"};

Amounts Produced(const TileRecord& t) {
    return {t.populationProduction, t.foodProduction, t.woodProduction,
            t.stoneProduction,      t.goldProduction, t.faithProduction};
}

Amounts CostOf(const SingleBuild& b) {
    return {b.populationCost, b.foodCost, b.woodCost, b.stoneCost, b.goldCost, b.faithCost};
}

// The kind is the template's tileID, not its tileType, which several kinds may share. A null
// template or an ID outside the tile kinds gives None.
TileType KindOf(const TileTemplate* t) {
    return t && IsTileKind(t->tile.tileID) ? static_cast<TileType>(t->tile.tileID) : TileType::None;
}

std::string Name(TileType kind) {
    return std::string(TileTypeName(kind));
}

// "a GoldMine", "an Apothecary".
std::string A(TileType kind) {
    const std::string name = Name(kind);
    // Only a capital vowel counts: "Apothecary" gets "an", "GoldMine" gets "a".
    const bool vowel =
        !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

// Needs that concern no particular building leave the thing's kind at None.
struct CountedBy {
    std::string_view questName;
    QuestThing thing;
};

// The counters of the stored settings and what raises them in play.
constexpr CountedBy kCounted[] = {
    {"treesQ", {QuestNeed::Chop}},
    {"treesWQ", {QuestNeed::Chop}},
    {"applesQ", {QuestNeed::PickApples}},
    {"goatsWQ", {QuestNeed::Butcher}},
    {"taxQ", {QuestNeed::InPlay, TileType::TaxOffice}},
    {"villaQ", {QuestNeed::InPlay, TileType::VillaPlus}},
    {"extinguishQ", {QuestNeed::Fire}},
    {"cureQ", {QuestNeed::Plague}},
    {"goldminesQ", {QuestNeed::Build, TileType::GoldMine}},
    {"apothecaryWQ", {QuestNeed::Build, TileType::Apothecary}},
    {"wheatsWQ", {QuestNeed::Build, TileType::Wheat}},
    {"boatsWQ", {QuestNeed::Build, TileType::Ship}},
};

}  // namespace

std::optional<QuestThing> WhatQuestCounts(std::string_view questName) {
    for (const CountedBy& c : kCounted)
        if (c.questName == questName) return c.thing;
    return std::nullopt;
}

// Keeps references to the level and the catalogue, so both must outlive the object; the settings
// are read only here. The flags say what some map of the level could hold, not what every map
// will: a kind with any chance above 0 counts as present.
LevelReach::LevelReach(const LevelTemplateData& level, const TileCatalogue& tiles,
                       const SceneSettings& settings)
    : level_(level), tiles_(tiles) {
    auto put = [&](TileType kind) {
        if (IsTileKind(kind)) onMap_[Index(kind)] = true;
    };
    // Chance i belongs to mapTiles[i]. The shorter list ends the loop, so a surplus chance is
    // ignored.
    for (size_t i = 0; i < level.tilesChance.size() && i < settings.mapTiles.size(); ++i)
        if (level.tilesChance[i] > 0) put(settings.mapTiles[i]);
    for (TileType kind : level.startBuildings)
        put(kind);
    for (const TileTemplate* t : level.wonderTemplates)
        put(KindOf(t));
    put(settings.mainBuildingTemplate);
    starts_ = {level.populationStart, level.foodStart, level.woodStart,
               level.stoneStart,      level.goldStart, level.faithStart};

    // Until nothing more can come: what the kinds on the map leave and grow into, what they make, and
    // the buildings that their places, neighbours and makings allow.
    for (bool changed = true; changed;) {
        // Flags only ever turn true and their number is fixed, so the loop ends with a pass that
        // finds nothing new. One pass is not enough, because a kind can be opened by one with a
        // higher number: if kind 9 allows kind 4, what kind 4 makes or leaves behind is seen only
        // in the next pass.
        changed = false;
        auto add = [&](TileType kind, bool build) {
            // None and other values outside the tile kinds are dropped before they become an
            // index. A built kind is marked on the map as well, so built_ implies onMap_.
            if (!IsTileKind(kind)) return;
            if (!onMap_[Index(kind)]) onMap_[Index(kind)] = changed = true;
            if (build && !built_[Index(kind)]) built_[Index(kind)] = changed = true;
        };
        for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
            const auto kind = static_cast<TileType>(k);
            const TileTemplate* t = tiles.Get(kind);
            if (!onMap_[Index(kind)] || !t) continue;
            add(tiles.LeavesBehind(kind), false);
            for (TileType grown : tiles.GrowsInto(kind))
                add(grown, false);
            // The rate does not matter: a production of 1 is enough for Pays to accept any price
            // in that resource.
            const Amounts made = Produced(t->tile);
            for (size_t r = 0; r < made.size(); ++r)
                if (made[r] > 0 && !makes_[r]) makes_[r] = changed = true;
            for (const SingleBuild& b : t->tile.allowedBuildings) {
                const TileType target = KindOf(b.buildingTile);
                // Tested against built_, not onMap_: a kind that already stands on the map may
                // still have to be found buildable.
                if (target == TileType::None || built_[Index(target)]) continue;
                // A refusal here is not final. The building is tried again in the next pass, when
                // a neighbour or a resource may have been added.
                if (!OffersBuilding(level, target) || !NeighbourThere(b.requieredTileType) ||
                    !Pays(CostOf(b)))
                    continue;
                add(target, true);
            }
        }
    }
}

bool LevelReach::Pays(const Amounts& cost) const {
    // Each resource is judged alone and nothing is spent. With 30 wood at the start and no wood
    // made, a price of 30 passes and 31 fails; once wood is made, 31 passes too.
    for (size_t r = 0; r < cost.size(); ++r)
        if (cost[r] > 0 && !makes_[r] && starts_[r] < cost[r]) return false;
    return true;
}

bool LevelReach::NeighbourThere(TileType tileType) const {
    // None stands for a building that needs no neighbour.
    if (tileType == TileType::None) return true;
    // The rule tests the neighbour's tileType, which a dam or a villa carries as water or a house.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
        const TileTemplate* t = tiles_.Get(static_cast<TileType>(k));
        if (onMap_[static_cast<size_t>(k)] && t && t->tile.tileType == tileType) return true;
    }
    return false;
}

std::string LevelReach::WhyNotBuildable(TileType kind, std::string_view region) const {
    if (Buildable(kind)) return "";
    const std::string where(region);
    // A kind the level does not offer is refused whatever its maps hold, so this reason comes
    // before places and prices.
    if (!OffersBuilding(level_, kind))
        return A(kind) + " is offered only where its disaster breaks out, and " + where + " has none";
    // The places that offer it, and what stands in the way on those the map has.
    std::vector<std::string> places;
    // Keeps the first obstacle found, in the order of the tile kinds; later ones are not reported.
    std::string why;
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
        const auto place = static_cast<TileType>(k);
        const TileTemplate* t = tiles_.Get(place);
        if (!t) continue;
        for (const SingleBuild& b : t->tile.allowedBuildings) {
            if (KindOf(b.buildingTile) != kind) continue;
            // Collected even when the place is not on the map, because the last message lists the
            // places that are lacking.
            places.push_back(Name(place));
            if (!OnMap(place) || !why.empty()) continue;
            if (!NeighbourThere(b.requieredTileType)) {
                why = A(kind) + " needs " + A(b.requieredTileType) + " beside it, which no map of " + where +
                      " has";
                continue;
            }
            const Amounts cost = CostOf(b);
            // The same test as in Pays, repeated to name the first resource that falls short. The
            // two must change together.
            for (size_t r = 0; r < cost.size() && why.empty(); ++r)
                if (cost[r] > 0 && !makes_[r] && starts_[r] < cost[r])
                    why = A(kind) + " costs " + std::to_string(cost[r]) + " " + kResourceNames[r] +
                          ", which nothing in " + where + " makes";
        }
    }
    // A place on the map with its neighbour there and a price the level can pay would have made
    // the constructor mark the kind as built. So past this line no place that offers it is on the
    // map.
    if (!why.empty()) return why;
    std::string list;
    // Joins the names as "X", "X or Y" or "X, Y or Z".
    for (size_t i = 0; i < places.size(); ++i)
        list += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i];
    return places.empty() ? "nothing builds " + A(kind)
                          : "no map of " + where + " has a " + list + " to build " + A(kind) + " on";
}

// The catalogue must be the one the reach was built from, since its records are matched to the
// reach's flags by kind.
std::string WhyQuestNotDoable(std::string_view questName, const LevelReach& reach, const TileCatalogue& tiles,
                              std::string_view region) {
    const std::optional<QuestThing> need = WhatQuestCounts(questName);
    if (!need) return "\"" + std::string(questName) + "\" is no counter the game raises";
    const std::string where(region);
    auto anyOnMap = [&](auto test) {
        for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
            const auto kind = static_cast<TileType>(k);
            const TileTemplate* t = tiles.Get(kind);
            if (t && reach.OnMap(kind) && test(kind, t->tile)) return true;
        }
        return false;
    };
    switch (need->need) {
        case QuestNeed::Chop:
            return anyOnMap([](TileType, const TileRecord& t) { return t.isChopable; })
                       ? ""
                       : "no map of " + where + " has a tree to chop";
        case QuestNeed::PickApples:
            // The harvestable flag alone is not enough: a harvestable tile of another class does
            // not raise the apple counter.
            return anyOnMap([&](TileType k, const TileRecord& t) {
                return t.isHarvestable && tiles.ClassOf(k) == "AppleTreeTile";
            })
                       ? ""
                       : "no map of " + where + " has an apple tree to harvest";
        case QuestNeed::Butcher:
            return anyOnMap([](TileType, const TileRecord& t) { return t.isButcherable; })
                       ? ""
                       : "no map of " + where + " has a goat to butcher";
        case QuestNeed::InPlay:
            // A start building comes into play too.
            if (reach.OnMap(need->kind)) return "";
            // Buildable kinds are on the map too, so the OnMap test has covered both ways into
            // play; this call only supplies the reason.
            return reach.WhyNotBuildable(need->kind, region);
        case QuestNeed::Build:
            // A start building does not help here. One that stands from the beginning satisfies
            // InPlay, but a Build counter needs a kind the player can build.
            return reach.WhyNotBuildable(need->kind, region);
        case QuestNeed::Fire:
            return reach.level().initialFireCount > 0 ? "" : where + " has no fires (initialFireCount 0)";
        case QuestNeed::Plague:
            return reach.level().initialPlagueCount > 0 ? ""
                                                        : where + " has no plague (initialPlagueCount 0)";
    }
    return "";
}

std::string RegionStem(const std::string& levelName) {
    // Without a dot, find gives npos and the whole name is returned.
    return levelName.substr(0, levelName.find('.'));
}

namespace {

struct Regions {
    const std::vector<LevelRecord>& levels;
    const CampaignContent& campaign;

    // Goes through the campaign's regions, so a level that no region uses is not found even if its
    // stem matches. The pointer leads into `levels` and holds only while that vector is unchanged.
    const LevelRecord* Named(const std::string& stem) const {
        for (const CampaignRegionRecord& r : campaign.regions)
            for (const LevelRecord& l : levels)
                if (l.data.levelID == r.levelID && RegionStem(l.data.levelName) == stem) return &l;
        return nullptr;
    }
    const LevelRecord* Level(int32_t id) const {
        for (const LevelRecord& l : levels)
            if (l.data.levelID == id) return &l;
        return nullptr;
    }
    std::string List() const {
        std::string list;
        for (const CampaignRegionRecord& r : campaign.regions)
            if (const LevelRecord* l = Level(r.levelID))
                list += (list.empty() ? "" : ", ") + RegionStem(l->data.levelName);
        return list;
    }
    // The regions that must be won before this one opens, nearest first.
    std::vector<const LevelRecord*> Before(int32_t id) const {
        std::vector<const LevelRecord*> out;
        std::set<int32_t> seen{id};
        const CampaignRegionRecord* r = campaign.Region(id);
        // `seen` starts with the region itself and ends a chain that loops back. If 3 follows 2
        // and 2 follows 1, the result for 3 is 2, 1. A region without a level record is left out,
        // but the walk goes on past it.
        while (r && r->previousLevel && seen.insert(*r->previousLevel).second) {
            if (const LevelRecord* l = Level(*r->previousLevel)) out.push_back(l);
            r = campaign.Region(*r->previousLevel);
        }
        return out;
    }
};

}  // namespace

std::string CheckQuestRegions(QuestContent& quests, const std::string& file,
                              const std::vector<LevelRecord>& levels, const CampaignContent& campaign,
                              const TileCatalogue& tiles, const SceneSettings& settings) {
    const Regions regions{levels, campaign};
    // The pairs hold pointers to the pools, so firstLevel is written into the caller's quests.
    for (auto [pool, name] : {std::pair{&quests.daily, "daily"}, std::pair{&quests.weekly, "weekly"}}) {
        bool forANewPlayer = false;
        for (size_t i = 0; i < pool->size(); ++i) {
            QuestEntry& q = (*pool)[i];
            const std::string entry =
                file + ": " + name + "[" + std::to_string(i) + "].firstRegion: \"" + q.firstRegion + "\" ";
            const LevelRecord* level = regions.Named(q.firstRegion);
            if (!level) return entry + "is no region of the campaign (" + regions.List() + ")";
            const std::string why = WhyQuestNotDoable(q.questName, LevelReach(level->data, tiles, settings),
                                                      tiles, q.firstRegion);
            if (!why.empty()) return entry + "cannot have " + q.questName + ": " + why;
            // Only the region's own chain of previous levels is compared; a region on another
            // branch may offer the quest as well.
            for (const LevelRecord* earlier : regions.Before(level->data.levelID)) {
                const std::string stem = RegionStem(earlier->data.levelName);
                if (WhyQuestNotDoable(q.questName, LevelReach(earlier->data, tiles, settings), tiles, stem)
                        .empty())
                    return entry + "is not the first region for " + q.questName + ": " + stem +
                           ", which opens before it, has it already";
            }
            // Written entry by entry, so when a later entry fails, the ones before it are already
            // resolved.
            q.firstLevel = level->data.levelID;
            const CampaignRegionRecord* region = campaign.Region(q.firstLevel);
            forANewPlayer = forANewPlayer || (region && region->isUnlocked && region->isBought);
        }
        // An empty pool ends here too, since no entry has set the flag.
        if (!forANewPlayer)
            return file + ": " + name +
                   ": no quest of the pool can be done in a region open from the start, so a new player "
                   "would "
                   "get none";
    }
    return "";
}

}  // namespace kemet
