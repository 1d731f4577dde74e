/*
 * Builds the encyclopedia's rows from its content file and checks them against the tile templates.
 * CollectOffers first turns the templates' build options round, from what a tile offers to where a
 * building is offered, and ReadBuildings fills its rows from that. ReadDisasters takes its texts
 * from the file and checks their keys and guard buildings. Both throw a ContentError at the first
 * fault, which LoadEncyclopediaFile turns into the result's error text.
 */
#include "scenes/EncyclopediaContent.h"

#include <algorithm>
#include <optional>

#include "board/TileManager.h"
#include "board/TileTemplate.h"
#include "engine/services/Localization.h"
#include "scenes/ContentReader.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace kemet {

namespace {

constexpr Disaster kDisasters[] = {Disaster::Fire, Disaster::Flood, Disaster::Plague};

std::string Name(TileType t) {
    return std::string(TileTypeName(t));
}

// Here `key` is the field blamed in the message and `value` the localization key written in it. A
// null table leaves only the check for emptiness.
void RequireKey(const ContentReader& r, const char* key, const std::string& value,
                const engine::Localization* text) {
    if (value.empty()) r.Fail(key, "empty localization key");
    if (text && !text->HasKey(value)) r.Fail(key, "\"" + value + "\" is in no localization sheet");
}

// Every build option of every template, by the kind it builds: the first option met in kind order and
// the kinds that offer it.
struct Offers {
    // Both vectors are indexed by the number of the kind itself, hence the size of kLastTileKind +
    // 1. An empty optional means that no tile offers the kind.
    std::vector<std::optional<SingleBuild>> first =
        std::vector<std::optional<SingleBuild>>(kLastTileKind + 1);
    std::vector<std::vector<TileType>> places = std::vector<std::vector<TileType>>(kLastTileKind + 1);
};

// Gives null for a kind without a template, so callers have one pointer to test and at() is
// reached only for kinds that are present.
const TileTemplate* Get(const TileTemplateDictionary& tiles, TileType kind) {
    return tiles.HasTemplate(kind) ? tiles.at(kind) : nullptr;
}

Offers CollectOffers(const TileTemplateDictionary& tiles) {
    Offers o;
    // Going upwards settles which option wins: when two kinds offer the same building, the lower
    // one supplies `first`, and `places` lists both, lower first.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
        const TileTemplate* holder = Get(tiles, static_cast<TileType>(k));
        if (!holder) continue;
        for (const SingleBuild& b : holder->tile.allowedBuildings) {
            if (!b.buildingTile) continue;
            const int32_t built = b.buildingTile->tile.tileID;
            // tileID is a plain number used as an index below, so one that is no tile kind has to
            // be skipped here.
            if (!IsTileKind(built)) continue;
            if (!o.first[built]) o.first[built] = b;
            std::vector<TileType>& places = o.places[built];
            // A tile may offer the same building through several options; it is still listed as
            // one place.
            if (std::ranges::find(places, static_cast<TileType>(k)) == places.end())
                places.push_back(static_cast<TileType>(k));
        }
    }
    return o;
}

void RequireTemplate(const ContentReader& r, const std::string& entry, TileType kind,
                     const TileTemplateDictionary& tiles, const char* what) {
    // None passes because it stands for no requirement, not for a missing template.
    if (kind != TileType::None && !Get(tiles, kind))
        r.Fail(entry,
               std::string(what) + " " + Name(kind) + " has no tile template: the row would read \"none\"");
}

std::vector<EncyclopediaBuilding> ReadBuildings(ContentReader& top, const TileTemplateDictionary& tiles,
                                                const SceneSettings& settings) {
    const Offers offers = CollectOffers(tiles);
    const std::vector<TileType> kinds = top.KindList("buildings", true);
    std::vector<EncyclopediaBuilding> rows;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string entry = "buildings[" + std::to_string(i) + "]";
        const TileType kind = kinds[i];
        const TileTemplate* t = Get(tiles, kind);
        // Fail does not return, so `t` is not null from here on.
        if (!t) top.Fail(entry, Name(kind) + " has no tile template");
        for (const EncyclopediaBuilding& other : rows)
            if (other.kind == kind) top.Fail(entry, Name(kind) + " has a row already");
        EncyclopediaBuilding row;
        row.kind = kind;
        // An offer comes before the main building's special case: if a tile does offer the main
        // building, its row describes that option and lists its places.
        if (offers.first[ToInt(kind)]) {
            row.build = *offers.first[ToInt(kind)];
            row.places = offers.places[ToInt(kind)];
        } else if (kind == settings.mainBuildingTemplate) {
            // With no option to copy, the row gets just a name and a template. The other build
            // fields keep their defaults and `places` stays empty.
            row.build.buildingName = t->tile.tileName;
            row.build.buildingTile = t;
        } else {
            top.Fail(entry,
                     Name(kind) + " is no building: no tile offers it and it is not the main building");
        }
        RequireTemplate(top, entry, row.build.requieredTileType, tiles, "its neighbour");
        RequireTemplate(top, entry, row.build.requiredPlaceType, tiles, "its place");
        rows.push_back(std::move(row));
    }
    // A building the game offers without a row would be missing from the page.
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
        const auto kind = static_cast<TileType>(k);
        const bool listed =
            std::ranges::any_of(rows, [kind](const EncyclopediaBuilding& r) { return r.kind == kind; });
        // The main building is tested separately because it needs a row even when no tile offers
        // it. Together with the duplicate check above, this leaves exactly one row for each kind
        // that needs one.
        if (!listed && (offers.first[k] || kind == settings.mainBuildingTemplate))
            top.Fail("buildings", Name(kind) + " can be built in the game but has no row");
    }
    return rows;
}

std::vector<EncyclopediaDisaster> ReadDisasters(ContentReader& top, const TileTemplateDictionary& tiles,
                                                const engine::Localization* text) {
    std::vector<EncyclopediaDisaster> rows;
    for (ContentReader& entry : top.ObjectList("disasters", true)) {
        EncyclopediaDisaster d;
        const std::string kind = entry.Required<std::string>("kind");
        // A kind that matches nothing stays None and is refused below. The text "None" is refused
        // too, since kDisasters does not contain it.
        for (Disaster candidate : kDisasters)
            if (kind == DisasterName(candidate)) d.kind = candidate;
        if (d.kind == Disaster::None)
            entry.Fail("kind", "expected \"Fire\", \"Flood\" or \"Plague\", found \"" + kind + "\"");
        for (const EncyclopediaDisaster& other : rows)
            if (other.kind == d.kind) entry.Fail("kind", kind + " has a row already");
        d.name = entry.Required<std::string>("name");
        RequireKey(entry, "name", d.name, text);
        d.cause = entry.Required<std::string>("cause");
        RequireKey(entry, "cause", d.cause, text);
        d.remedy = entry.Required<std::string>("remedy");
        RequireKey(entry, "remedy", d.remedy, text);
        d.picture = entry.Required<std::string>("picture");
        // RequiredKind refuses None by default, so the template check below always has a real kind
        // to look up.
        d.guard = entry.RequiredKind("guard");
        if (!Get(tiles, d.guard)) entry.Fail("guard", Name(d.guard) + " has no tile template");
        entry.RejectUnknownKeys();
        rows.push_back(std::move(d));
    }
    // Duplicates were refused above, so passing this check means one row per disaster. The rows
    // keep the order of the file.
    for (Disaster d : kDisasters)
        if (std::ranges::none_of(rows, [d](const EncyclopediaDisaster& r) { return r.kind == d; }))
            top.Fail("disasters", std::string(DisasterName(d)) + " has no row");
    return rows;
}

}  // namespace

// ReadDisasters compares the file's "kind" with these strings, so changing one changes what the
// file must spell.
const char* DisasterName(Disaster d) {
    switch (d) {
        case Disaster::Fire:
            return "Fire";
        case Disaster::Flood:
            return "Flood";
        case Disaster::Plague:
            return "Plague";
        case Disaster::None:
            break;
    }
    return "None";
}

EncyclopediaContentResult LoadEncyclopediaFile(const std::filesystem::path& file, const TileCatalogue& tiles,
                                               const SceneSettings& settings,
                                               const engine::Localization* text) {
    // This registry lives only for the call, while the rows keep pointers to templates, so the
    // templates must outlive the returned content. Kinds the catalogue lacks are left out and then
    // fail the checks as having no template.
    TileTemplateDictionary registry;
    for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k)
        if (const TileTemplate* t = tiles.Get(static_cast<TileType>(k)))
            registry.Add(static_cast<TileType>(k), t);
    return LoadEncyclopediaFile(file, registry, settings, text);
}

EncyclopediaContentResult LoadEncyclopediaFile(const std::filesystem::path& file,
                                               const TileTemplateDictionary& tiles,
                                               const SceneSettings& settings,
                                               const engine::Localization* text) {
    EncyclopediaContentResult result;
    try {
        const engine::Json json = ParseContentFile(file);
        ContentReader top(json, file.string());
        auto e = std::make_unique<EncyclopediaContent>();
        // Buildings are read first, so when both lists have faults the one in the buildings is
        // reported.
        e->buildings = ReadBuildings(top, tiles, settings);
        e->disasters = ReadDisasters(top, tiles, text);
        top.RejectUnknownKeys();
        // Reached only when no check has thrown; otherwise `encyclopedia` stays null and the
        // result tests false.
        result.encyclopedia = std::move(e);
    } catch (const ContentError& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace kemet
