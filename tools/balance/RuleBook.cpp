/*
 * Turns a folder of JSON content into rule tables held in memory, which callers then query by tile
 * kind, level or week. Load reads tile templates, scene settings, levels, the numbers of the week
 * files and then quests, and gives up at the first file that a reader rejects, leaving the reason
 * in *error. Quests come after levels because they are matched against the levels already loaded.
 * Week goes back to disk on each call and lays that week's record over a copy of the challenge
 * template. Tile and Level return pointers into the book, so these must not outlive it.
 */
#include "balance/RuleBook.h"

#include "engine/services/Localization.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace kemet::balance {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Tries each kind up to and including kLastTileKind and compares names exactly, case included. The
// caller decides whether an unknown name is an error or falls back to a default.
std::optional<TileType> KindNamed(const std::string& name) {
    for (int32_t i = 0; i <= kLastTileKind; ++i)
        if (TileTypeName(static_cast<TileType>(i)) == name) return static_cast<TileType>(i);
    return std::nullopt;
}

// Writes to *error without a null check, so callers must pass a real string. Parsing with
// exceptions off yields a discarded value for malformed text, and a valid top-level array or
// number is turned down too, because the readers look up keys.
std::optional<Json> ReadJson(const fs::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json j = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        *error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    return j;
}

// A missing key or a non-number counts as 0, so an unlisted cost is free and an unlisted goal is
// not asked for. Fractions are cut off: 2.7 reads as 2.
int32_t Int(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int32_t>() : 0;
}

// Only a JSON true counts; the number 1 or the string "true" reads as false.
bool Flag(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// The order here has to follow the resource indices, since SetActions later picks single entries
// out with kWood, kFood and the like. The same holds for Costs and for the goals of a level.
Amounts Productions(const Json& j) {
    return {Int(j, "populationProduction"), Int(j, "foodProduction"), Int(j, "woodProduction"),
            Int(j, "stoneProduction"),      Int(j, "goldProduction"), Int(j, "faithProduction")};
}

Amounts Costs(const Json& j) {
    return {Int(j, "populationCost"), Int(j, "foodCost"), Int(j, "woodCost"),
            Int(j, "stoneCost"),      Int(j, "goldCost"), Int(j, "faithCost")};
}

// The neighbour rule each producing class applies, as the tile classes compute it.
void SetRange(TileRule& t, const std::string& cls, const Json& fields) {
    // Without a positive bonus the tile keeps its default range and resource, whatever its class.
    if (t.rangeBonus <= 0) return;
    if (cls == "FarmTile" && Flag(fields, "isFarm")) {
        t.range = RangeRule::kAdjacentWheat;
        t.rangeResource = kFood;
    } else if (cls == "ForesterTile") {
        // The resource is set for the whole class, but the range only when a flag names the
        // variant; if both flags were true, the saw mill would win.
        t.rangeResource = kWood;
        if (Flag(fields, "isSawMill"))
            t.range = RangeRule::kAdjacentTrees;
        else if (Flag(fields, "isWorkShop"))
            t.range = RangeRule::kAroundTrees;
    } else if (cls == "GoldMineTile" && Flag(fields, "isTaxOffice")) {
        t.range = RangeRule::kAroundHouses;
        t.rangeResource = kGold;
    } else if (cls == "StoneMineTile") {
        t.rangeResource = kStone;
        if (Flag(fields, "isStonework"))
            t.range = RangeRule::kAdjacentMountains;
        else if (Flag(fields, "isMasonry"))
            t.range = RangeRule::kAroundMountains;
    } else if (cls == "TempleTile") {
        t.range = RangeRule::kAdjacentGardens;
        t.rangeResource = kFaith;
    }
}

// The terrain actions' prices live in the class fields of the kinds that have them.
void SetActions(TileRule& t, const std::string& cls, const Json& fields) {
    // The yields are taken from the tile's general production, and the mushroom branch looks at
    // butcherable, so ReadTile must fill both before it calls this.
    const Amounts& p = t.production;
    if (cls == "ForestTile") {
        t.chopCost[kPopulation] = Int(fields, "populationCost");
        t.chopYield[kWood] = p[kWood];
    } else if (cls == "AppleTreeTile") {
        // This kind offers two actions with separate prices: chopping gives only the wood part of
        // its production, harvesting only the food part.
        t.chopCost[kPopulation] = Int(fields, "populationCostForWood");
        t.chopYield[kWood] = p[kWood];
        t.harvestCost[kPopulation] = Int(fields, "populationCostForFood");
        t.harvestYield[kFood] = p[kFood];
    } else if (cls == "MushroomsTile") {
        // Mushrooms are picked, goats butchered: one price, whichever the kind offers.
        Amounts& cost = t.butcherable ? t.butcherCost : t.harvestCost;
        Amounts& yield = t.butcherable ? t.butcherYield : t.harvestYield;
        cost[kPopulation] = Int(fields, "populationCostForFood");
        yield[kFood] = p[kFood];
    } else if (cls == "RefugeTile") {
        t.recruitCost[kFood] = Int(fields, "foodCost");
        t.recruitYield[kPopulation] = p[kPopulation];
    }
}

// Builds one rule from a template file. An unknown kind, or a build option with an unknown target,
// rejects the whole file, which in turn makes Load fail.
std::optional<TileRule> ReadTile(const Json& j, const fs::path& file, std::string* error) {
    auto kind = KindNamed(j.value("kind", ""));
    if (!kind) {
        *error = file.string() + ": unknown kind";
        return std::nullopt;
    }
    TileRule t;
    t.kind = *kind;
    // Falls back twice: a missing tileType takes the name in "kind", and a name that matches no
    // kind takes the kind already found.
    t.tileType = KindNamed(j.value("tileType", j.value("kind", ""))).value_or(*kind);
    t.isBuild = Flag(j, "isBuild");
    t.chopable = Flag(j, "isChopable");
    t.harvestable = Flag(j, "isHarvestable");
    t.butcherable = Flag(j, "isButcherable");
    t.recruitable = Flag(j, "isRecruitable");
    t.upgradable = Flag(j, "isUpgradable");
    t.production = Productions(j);
    t.cycle = j.value("actionTimerMax", 0.0f);
    t.rangeBonus = Int(j, "rangeBonus");
    const std::string cls = j.value("class", "");
    const Json fields = j.value("classFields", Json::object());
    SetRange(t, cls, fields);
    SetActions(t, cls, fields);
    for (const Json& b : j.value("allowedBuildings", Json::array())) {
        BuildRule r;
        auto target = KindNamed(b.value("buildingTile", ""));
        if (!target) {
            *error = file.string() + ": a build option names an unknown kind";
            return std::nullopt;
        }
        r.target = *target;
        r.cost = Costs(b);
        // More lenient than the target above: a missing or unknown neighbour becomes None instead
        // of failing the file.
        r.neighbour = KindNamed(b.value("requieredTileType", "None")).value_or(TileType::None);
        r.isWonder = Flag(b, "isWonder");
        t.builds.push_back(r);
    }
    return t;
}

// Entries that are not two-element arrays are dropped, so [[3, 4], [5]] gives the single cell (3,
// 4). GoalText counts wonders by the length of this list.
std::vector<GridCell> Cells(const Json& list) {
    std::vector<GridCell> cells;
    for (const Json& c : list)
        if (c.is_array() && c.size() == 2) cells.push_back({c[0].get<int32_t>(), c[1].get<int32_t>()});
    return cells;
}

LevelRule ReadLevel(const Json& j, const engine::Localization& text) {
    LevelRule l;
    l.levelID = Int(j, "levelID");
    l.levelName = j.value("levelName", std::string());
    // levelName serves as the localization key here, and ReadQuests later matches its first part
    // against a quest's region.
    l.title = text.Get(l.levelName);
    l.goals = {Int(j, "popGoal"),   Int(j, "foodGoal"), Int(j, "woodGoal"),
               Int(j, "stoneGoal"), Int(j, "goldGoal"), Int(j, "faithGoal")};
    l.villasGoal = Int(j, "villasGoal");
    l.wonderPositions = Cells(j.value("wonderPositions", Json::array()));
    l.fires = Int(j, "initialFireCount");
    l.floods = Int(j, "initialFloodCount");
    l.plagues = Int(j, "initialPlagueCount");
    l.startDisasterTime = j.value("startDisasterTime", 0.0f);
    l.plagueSpreadTime = j.value("plagueSpreadTimeMax", 0.0f);
    return l;
}

// A folder that cannot be opened gives an empty list, not an error. Directory order is
// unspecified, so sorting makes the load order, and with it which of two duplicates wins, the same
// on each run.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::optional<RuleBook> RuleBook::Load(const fs::path& contentDir, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        *error = "content folder not found: " + contentDir.string();
        return std::nullopt;
    }
    RuleBook book;
    book.contentDir_ = contentDir;
    for (const fs::path& file : JsonFiles(contentDir / "tiles")) {
        auto j = ReadJson(file, error);
        if (!j) return std::nullopt;
        auto tile = ReadTile(*j, file, error);
        if (!tile) return std::nullopt;
        // The kind is the index, so if two files describe the same kind, the later one in path
        // order replaces the earlier.
        book.tiles_[static_cast<size_t>(tile->kind)] = std::move(*tile);
    }
    // JsonFiles stays silent about a missing folder, so the presence of Camp serves as the test
    // that templates were read at all.
    if (!book.Tile(TileType::Camp)) {
        *error = (contentDir / "tiles").string() + ": no tile templates (no Camp)";
        return std::nullopt;
    }
    // The regions' names as the menu shows them; a missing sheet only leaves the keys.
    engine::Localization text;
    text.LoadDirectory(contentDir / "localization");
    auto scene = ReadJson(contentDir / "scene" / "game.json", error);
    if (!scene) return std::nullopt;
    book.gridSize_ = Int(*scene, "gridSize");
    book.exploreCost_[kPopulation] = Int(*scene, "explorePopulationCost");
    book.exploreCost_[kFood] = Int(*scene, "exploreFoodCost");
    // One loop fills both lists through pointers into the book. Names that match no kind are
    // skipped here, while in a tile file an unknown kind or build target stops the load.
    for (auto [key, list] : {std::pair{"fireBoostingTiles", &book.fireBoosting_},
                             std::pair{"plagueBoostingTiles", &book.plagueBoosting_}})
        for (const Json& name : scene->value(key, Json::array()))
            if (auto kind = name.is_string() ? KindNamed(name.get<std::string>()) : std::nullopt)
                list->push_back(*kind);
    for (const fs::path& file : JsonFiles(contentDir / "levels")) {
        auto j = ReadJson(file, error);
        if (!j) return std::nullopt;
        LevelRule level = ReadLevel(*j, text);
        // A negative levelID marks the weekly template, which is kept out of levels_ so that Level
        // cannot return it. A file without a levelID reads as 0 and lands among the regions.
        if (level.levelID < 0)
            book.challenge_ = std::move(level);
        else
            book.levels_.push_back(std::move(level));
    }
    // Only the file names are used at this point: "12.json" adds week 12, while a stem with any
    // non-digit is ignored, which also keeps stoi from meeting text it cannot convert. The
    // contents are read by Week.
    for (const fs::path& file : JsonFiles(contentDir / "streaming")) {
        const std::string stem = file.stem().string();
        if (!stem.empty() &&
            std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            book.weeks_.push_back(std::stoi(stem));
    }
    // Path order is textual and puts "10.json" before "2.json", so the numbers need a sort of
    // their own.
    std::sort(book.weeks_.begin(), book.weeks_.end());
    if (!book.ReadQuests(contentDir / "quests" / "quests.json", error)) return std::nullopt;
    return book;
}

// Appends the daily pool first, then the weekly one; a pool that is absent adds nothing. It needs
// levels_ to be filled already, or no quest would find its first level.
bool RuleBook::ReadQuests(const fs::path& file, std::string* error) {
    auto j = ReadJson(file, error);
    if (!j) return false;
    for (const char* pool : {"daily", "weekly"})
        for (const Json& q : j->value(pool, Json::array())) {
            QuestRule rule;
            rule.questName = q.value("questName", std::string());
            // The string_view makes this a comparison of text, not of pointers.
            rule.weekly = std::string_view(pool) == "weekly";
            rule.goalCount = Int(q, "goalCount");
            rule.firstRegion = q.value("firstRegion", std::string());
            // Compares the part of the level name before its first dot, so "A.B" matches region
            // "A"; a name without a dot is compared whole. The loop does not stop at a match, so
            // the last matching level counts, and with no match firstLevel keeps its default.
            for (const LevelRule& l : levels_)
                if (l.levelName.substr(0, l.levelName.find('.')) == rule.firstRegion)
                    rule.firstLevel = l.levelID;
            quests_.push_back(std::move(rule));
        }
    return true;
}

// A negative kind turns into a huge index in the cast, so the one bounds check covers both ends.
// Kinds without a template give null.
const TileRule* RuleBook::Tile(TileType kind) const {
    const auto i = static_cast<size_t>(kind);
    return i < tiles_.size() && tiles_[i] ? &*tiles_[i] : nullptr;
}

// Checks the raw number before the cast, so a board cell holding something other than a tile kind
// gives null.
const TileRule* RuleBook::Tile(int32_t tileID) const {
    return IsTileKind(tileID) ? Tile(static_cast<TileType>(tileID)) : nullptr;
}

// Lists only goals above zero, wonders first, then villas, then resources in index order. Two
// wonders and three villas read "2 wonders or 3 grand villas".
std::string GoalText(const LevelRule& level) {
    std::vector<std::string> parts;
    const size_t wonders = level.wonderPositions.size();
    if (wonders > 0) parts.push_back(std::to_string(wonders) + (wonders == 1 ? " wonder" : " wonders"));
    if (level.villasGoal > 0) parts.push_back(std::to_string(level.villasGoal) + " grand villas");
    for (int r = 0; r < kResourceCount; ++r)
        if (level.goals[r] > 0) parts.push_back(std::to_string(level.goals[r]) + " " + ResourceName(r));
    std::string s;
    for (const std::string& p : parts)
        s += (s.empty() ? "" : " or ") + p;
    return s.empty() ? "no goal" : s;
}

// Takes the price from the first tile, in kind order, that offers the building, even if another
// tile asks a different one. A kind that no tile offers comes back as all zeros, so a zero price
// does not prove that it can be built.
Amounts RuleBook::PriceOf(TileType kind) const {
    for (const auto& t : tiles_)
        if (t)
            for (const BuildRule& b : t->builds)
                if (b.target == kind) return b.cost;
    return {};
}

const LevelRule* RuleBook::Level(int32_t levelID) const {
    for (const LevelRule& l : levels_)
        if (l.levelID == levelID) return &l;
    return nullptr;
}

// Works on a copy, so the template stays unchanged for the next week asked for. Wonder positions
// and disaster timings come from the template as well, since the record is not consulted for them.
std::optional<LevelRule> RuleBook::Week(int32_t week, std::string* error) const {
    if (!challenge_) {
        *error = "no weekly challenge template in " + (contentDir_ / "levels").string();
        return std::nullopt;
    }
    auto j = ReadJson(contentDir_ / "streaming" / (std::to_string(week) + ".json"), error);
    if (!j) return std::nullopt;
    // The week's record overwrites the template's goals and disasters; its villa goal stays.
    LevelRule l = *challenge_;
    l.title = "week " + std::to_string(week);
    // Goals are replaced as a set: one that the record leaves out becomes 0 and does not fall back
    // to the template's value.
    l.goals = {Int(*j, "popGoal"),   Int(*j, "foodGoal"), Int(*j, "woodGoal"),
               Int(*j, "stoneGoal"), Int(*j, "goldGoal"), Int(*j, "faithGoal")};
    // A count applies only when its switch is true: "fire": false with an initialFireCount of 3
    // gives no fires.
    l.fires = Flag(*j, "fire") ? Int(*j, "initialFireCount") : 0;
    l.floods = Flag(*j, "flood") ? Int(*j, "initialFloodCount") : 0;
    l.plagues = Flag(*j, "plague") ? Int(*j, "initialPlagueCount") : 0;
    return l;
}

}  // namespace kemet::balance
