/*
 * Turns level files into checked level records, and a record into a component that a scene can
 * use. A file is parsed, then its reading steps fill one block of level data and compare it with
 * the tile catalogue, the scene's settings and, when given, the text sheets. The first check to
 * fail ends that file's reading with an error, which is caught at file level so that a load of the
 * whole folder can go on to the next file. Records hold pointers to the catalogue's wonder
 * templates, so those templates must outlive the records and the components copied from them.
 */
#include "scenes/LevelContent.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "board/TileTemplate.h"
#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "scenes/ContentReader.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace kemet {

namespace fs = std::filesystem;

namespace {

// The goal check in ReadCountsAndGoals spells some of these names again. Rename a kind in both
// places, or its goal is no longer demanded.
constexpr std::string_view kMainQuestKinds[] = {
    "ChopQuest", "ExploreQuest", "SlumQuest",   "WheatsQuest",  "SawmillQuest",  "FoodQuest",
    "GoldQuest", "FaithQuest",   "VillasQuest", "PyramidQuest", "ChallengeQuest"};
// Besides being the lowest id accepted, this one exempts a level from the rule that it must have a
// goal.
constexpr int32_t kChallengeLevelID = -1;
// The range check's message in ReadNames writes the limits out as text, so it has to change
// together with this value.
constexpr int32_t kLastLevelID = 8;

// With a null localization the lookup in the sheets is skipped, but an empty key is still refused.
void RequireKey(const ContentReader& r, const std::string& key, const std::string& locKey,
                const engine::Localization* localization) {
    if (locKey.empty()) r.Fail(key, "empty localization key");
    if (localization && !localization->HasKey(locKey))
        r.Fail(key, "localization key \"" + locKey + "\" is not in the sheets");
}

std::string CellText(GridCell c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// The grid is square and counted from 0: with a side of 10, cell (9, 9) passes and (10, 0) is
// refused.
void RequireInside(const ContentReader& r, const std::string& key, GridCell c, int32_t side) {
    if (c.x < 0 || c.y < 0 || c.x >= side || c.y >= side)
        r.Fail(key, "cell " + CellText(c) + " is outside the " + std::to_string(side) + " x " +
                        std::to_string(side) + " grid");
}

// Zero passes, and for a goal it means that the level does not set it.
int32_t NonNegative(ContentReader& r, const char* key) {
    const int32_t v = r.Required<int32_t>(key);
    if (v < 0) r.Fail(key, "must not be negative");
    return v;
}

// The level's id and year, its texts and its story.
void ReadNames(ContentReader& r, LevelTemplateData& l, const engine::Localization* localization) {
    l.levelID = r.Required<int32_t>("levelID");
    if (l.levelID < kChallengeLevelID || l.levelID > kLastLevelID)
        r.Fail("levelID", "expected -1 (the weekly challenge) or a region from 0 to 8");
    l.startingYear = r.Required<int32_t>("startingYear");
    l.levelName = r.Required<std::string>("levelName");
    RequireKey(r, "levelName", l.levelName, localization);
    l.levelObjective = r.Required<std::string>("levelObjective");
    RequireKey(r, "levelObjective", l.levelObjective, localization);
    // Unlike the name and the objective, this is not passed to RequireKey, so it is not looked up
    // in the sheets.
    l.dialogue = r.Required<std::string>("dialogue");
}

LevelQuestData ReadMainQuest(ContentReader& r, const engine::Localization* localization) {
    // The nested object gets a reader of its own, so its failures and its check for unknown keys
    // go through q, not r.
    ContentReader q = r.Object("mainQuest");
    LevelQuestData quest;
    quest.kind = q.Required<std::string>("kind");
    if (!IsMainQuestKind(quest.kind)) q.Fail("kind", "unknown level quest kind \"" + quest.kind + "\"");
    quest.goalString = q.Required<std::string>("goalString");
    RequireKey(q, "goalString", quest.goalString, localization);
    quest.goalCount = q.Optional<int32_t>("goalCount", 0);
    q.RejectUnknownKeys();
    return quest;
}

// The sacred grounds: inside the grid, off the main building, each a tile whose first build option is
// its wonder (a saved wonder is rebuilt from it).
void ReadWonders(ContentReader& r, LevelTemplateData& l, const TileCatalogue& tiles, int32_t side) {
    l.wonderPositions = r.CellList("wonderPositions");
    const std::vector<TileType> wonderKinds = r.KindList("wonderTemplates", true);
    // The two lists are matched by index. Equal lengths make wonderKinds[j] valid for every
    // position in the loop below.
    if (wonderKinds.size() != l.wonderPositions.size())
        r.Fail("wonderTemplates", "expected one template per wonder position (" +
                                      std::to_string(l.wonderPositions.size()) + "), found " +
                                      std::to_string(wonderKinds.size()));
    for (std::size_t j = 0; j < l.wonderPositions.size(); ++j) {
        const std::string key = "wonderPositions[" + std::to_string(j) + "]";
        RequireInside(r, key, l.wonderPositions[j], side);
        if (l.wonderPositions[j] == l.startingPosition)
            r.Fail(key, "a sacred ground would replace the main building");
        const std::string templateKey = "wonderTemplates[" + std::to_string(j) + "]";
        const TileTemplate* t = tiles.Get(wonderKinds[j]);
        // Fail must not return here, because t is dereferenced on the next line.
        if (!t) r.Fail(templateKey, "no tile template for kind " + std::string(TileTypeName(wonderKinds[j])));
        const std::vector<SingleBuild>& options = t->tile.allowedBuildings;
        // The test for an empty list comes first because front() on an empty vector is undefined.
        if (options.empty() || !options.front().isWonder)
            r.Fail(templateKey, std::string(TileTypeName(wonderKinds[j])) +
                                    " cannot hold a wonder: its first build option is not the wonder");
        // Added in the order of the positions, so wonderTemplates[j] stays the template for
        // wonderPositions[j].
        l.wonderTemplates.push_back(t);
    }
}

// One chance per kind of the scene's map tiles, enough in all to fill the grid.
std::vector<int32_t> ReadTileChances(ContentReader& r, const SceneSettings& settings) {
    std::vector<int32_t> chances = r.Required<std::vector<int32_t>>("tilesChance");
    // Each chance belongs to the mapTiles entry with the same index, so adding a map tile to the
    // settings means adding a chance to every level file.
    if (chances.size() != settings.mapTiles.size())
        r.Fail("tilesChance", "expected one chance per mapTiles entry (" +
                                  std::to_string(settings.mapTiles.size()) + "), found " +
                                  std::to_string(chances.size()));
    // Summed in 64 bits, as several large int32 chances could overflow an int32 total; the grid's
    // side is widened before it is multiplied for the same reason.
    int64_t sum = 0;
    for (std::size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] < 0) r.Fail("tilesChance[" + std::to_string(i) + "]", "must not be negative");
        sum += chances[i];
    }
    const int64_t cells = static_cast<int64_t>(settings.gridSize) * settings.gridSize;
    // A surplus is allowed, a shortage is not: a 10 x 10 grid needs 100, so chances of 60, 30 and
    // 10 pass, while 60, 30 and 9 add up to 99 and are refused.
    if (sum < cells)
        r.Fail("tilesChance", "the chances add up to " + std::to_string(sum) + ", fewer than the " +
                                  std::to_string(cells) + " cells of the grid");
    return chances;
}

// The start counts and the goals; a campaign level has at least one goal, and its quest the goal it
// counts towards.
void ReadCountsAndGoals(ContentReader& r, LevelTemplateData& l) {
    l.populationStart = NonNegative(r, "populationStart");
    l.foodStart = NonNegative(r, "foodStart");
    l.woodStart = NonNegative(r, "woodStart");
    l.stoneStart = NonNegative(r, "stoneStart");
    l.goldStart = NonNegative(r, "goldStart");
    l.faithStart = NonNegative(r, "faithStart");
    l.foodGoal = NonNegative(r, "foodGoal");
    l.villasGoal = NonNegative(r, "villasGoal");
    l.goldGoal = NonNegative(r, "goldGoal");
    l.faithGoal = NonNegative(r, "faithGoal");
    l.woodGoal = NonNegative(r, "woodGoal");
    l.stoneGoal = NonNegative(r, "stoneGoal");
    l.popGoal = NonNegative(r, "popGoal");
    // A wonder counts as a goal by itself, so a level whose goal numbers are all 0 passes if it
    // has a sacred ground.
    const bool anyGoal = l.foodGoal > 0 || l.villasGoal > 0 || l.goldGoal > 0 || l.faithGoal > 0 ||
                         l.woodGoal > 0 || l.stoneGoal > 0 || l.popGoal > 0 || !l.wonderTemplates.empty();
    // The challenge takes its goal from the week's record when it opens.
    if (!anyGoal && l.levelID != kChallengeLevelID)
        r.Fail("", "the level has no goal: set one of the goals or a wonder position");
    const std::string& quest = l.mainQuestData.kind;
    // Having some goal is not enough: a FoodQuest level with foodGoal 0 and goldGoal 500 passes
    // the test above and fails here. The challenge is not exempt from this one. Kinds not named
    // here have no goal demanded of them.
    if ((quest == "FoodQuest" && l.foodGoal <= 0) || (quest == "GoldQuest" && l.goldGoal <= 0) ||
        (quest == "FaithQuest" && l.faithGoal <= 0) || (quest == "VillasQuest" && l.villasGoal <= 0) ||
        (quest == "PyramidQuest" && l.wonderTemplates.empty()))
        r.Fail("mainQuest", quest + " needs its goal in the level");
}

void ReadDisasters(ContentReader& r, LevelTemplateData& l) {
    l.initialFireCount = NonNegative(r, "initialFireCount");
    l.initialFloodCount = NonNegative(r, "initialFloodCount");
    l.initialPlagueCount = NonNegative(r, "initialPlagueCount");
    l.disasterTime = r.Required<float>("disasterTime");
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(l.disasterTime > 0)) r.Fail("disasterTime", "must be greater than 0");
    l.startDisasterTime = r.Required<float>("startDisasterTime");
    // Zero is accepted here, unlike for disasterTime.
    if (!(l.startDisasterTime >= 0)) r.Fail("startDisasterTime", "must not be negative");
    l.plagueSpreadTimeMax = r.Required<int32_t>("plagueSpreadTimeMax");
    l.fireSpreadTimeMax = r.Required<int32_t>("fireSpreadTimeMax");
    l.destructionByFireTimeMax = r.Required<int32_t>("destructionByFireTimeMax");
    if (l.plagueSpreadTimeMax <= 0) r.Fail("plagueSpreadTimeMax", "must be greater than 0");
    if (l.fireSpreadTimeMax <= 0) r.Fail("fireSpreadTimeMax", "must be greater than 0");
    if (l.destructionByFireTimeMax <= 0) r.Fail("destructionByFireTimeMax", "must be greater than 0");
}

// Buildings of a new map: a kind with a template for every position, none on the main building or a
// sacred ground.
void ReadStartBuildings(ContentReader& r, LevelTemplateData& l, const TileCatalogue& tiles, int32_t side) {
    l.startBuildingsPositions = r.CellList("startBuildingsPositions");
    l.startBuildings = r.KindList("startBuildings", true);
    // Kinds and positions are paired by index and surplus kinds are allowed: three positions with
    // four kinds pass, with two kinds they fail.
    if (l.startBuildings.size() < l.startBuildingsPositions.size())
        r.Fail("startBuildings", "fewer kinds (" + std::to_string(l.startBuildings.size()) +
                                     ") than positions (" + std::to_string(l.startBuildingsPositions.size()) +
                                     ")");
    // Goes over all the kinds, so a surplus one without a template is refused as well.
    for (std::size_t k = 0; k < l.startBuildings.size(); ++k)
        if (!tiles.Get(l.startBuildings[k]))
            r.Fail("startBuildings[" + std::to_string(k) + "]",
                   "no tile template for kind " + std::string(TileTypeName(l.startBuildings[k])));
    for (std::size_t k = 0; k < l.startBuildingsPositions.size(); ++k) {
        const std::string key = "startBuildingsPositions[" + std::to_string(k) + "]";
        RequireInside(r, key, l.startBuildingsPositions[k], side);
        if (l.startBuildingsPositions[k] == l.startingPosition)
            r.Fail(key, "a start building would replace the main building");
        // Needs ReadWonders to have run; against a list still empty, no clash would be found.
        if (std::find(l.wonderPositions.begin(), l.wonderPositions.end(), l.startBuildingsPositions[k]) !=
            l.wonderPositions.end())
            r.Fail(key, "a start building would replace a sacred ground");
    }
}

// Checked in this order: a broken file is named by the first of these checks it fails.
LevelTemplateData ReadLevel(ContentReader& r, const TileCatalogue& tiles, const SceneSettings& settings,
                            const engine::Localization* localization) {
    LevelTemplateData l;
    const int32_t side = settings.gridSize;
    ReadNames(r, l, localization);
    l.mainQuestData = ReadMainQuest(r, localization);
    // Read before the wonders and the start buildings, which compare their cells with it.
    l.startingPosition = r.RequiredCell("startingPosition");
    RequireInside(r, "startingPosition", l.startingPosition, side);
    ReadWonders(r, l, tiles, side);
    l.tilesChance = ReadTileChances(r, settings);
    // Must follow the names, the quest and the wonders, since it tests levelID, the quest's kind
    // and wonderTemplates.
    ReadCountsAndGoals(r, l);
    ReadDisasters(r, l);
    ReadStartBuildings(r, l, tiles, side);
    // Stays after the last read: the call is given no list of keys, so a key read below it would
    // come too late to count as known.
    r.RejectUnknownKeys();
    return l;
}

}  // namespace

// The match is exact, including upper and lower case.
bool IsMainQuestKind(std::string_view kind) {
    return std::find(std::begin(kMainQuestKinds), std::end(kMainQuestKinds), kind) !=
           std::end(kMainQuestKinds);
}

// The result holds either a level or an error text. Only ContentError is caught; any other
// exception reaches the caller.
LevelFileResult LoadLevelFile(const fs::path& file, const TileCatalogue& tiles, const SceneSettings& settings,
                              const engine::Localization* localization) {
    LevelFileResult result;
    try {
        const engine::Json json = ParseContentFile(file);
        ContentReader r(json, file.string());
        // Assigned only once ReadLevel has returned, so a refused file leaves no half-filled level
        // behind.
        result.level = LevelRecord{ReadLevel(r, tiles, settings, localization), file.string()};
    } catch (const ContentError& e) {
        result.error = e.what();
    }
    return result;
}

// A folder that cannot be listed gives listingError and no levels. A bad file only adds to errors
// while the good ones are still returned, so a caller has to look at both.
LevelContentResult LoadLevelContent(const fs::path& dir, const TileCatalogue& tiles,
                                    const SceneSettings& settings, const engine::Localization* localization) {
    LevelContentResult result;
    std::vector<fs::path> files;
    try {
        files = ListContentFiles(dir);
    } catch (const ContentError& e) {
        result.listingError = e.what();
        return result;
    }
    // Maps each accepted id to its file, so that a duplicate's error can name the file that holds
    // the id.
    std::map<int32_t, std::string> seen;
    for (const fs::path& file : files) {
        LevelFileResult one = LoadLevelFile(file, tiles, settings, localization);
        if (!one) {
            result.errors.push_back(one.error);
            continue;
        }
        const int32_t id = one.level->data.levelID;
        // The first file in listing order keeps the id and later ones are reported and dropped. A
        // file refused by its own checks never gets here, so it does not claim an id.
        if (const auto it = seen.find(id); it != seen.end()) {
            result.errors.push_back(file.string() + ": levelID: " + std::to_string(id) +
                                    " is already used by " + it->second);
            continue;
        }
        seen[id] = file.string();
        // The record is moved out, so one.level's data must not be read after this; the id was
        // copied earlier.
        result.levels.push_back(std::move(*one.level));
    }
    return result;
}

LevelTemplate* InstantiateLevelTemplate(engine::Engine& engine, const LevelRecord& record) {
    // The object is named after the localization key held in levelName, not after the translated
    // text.
    engine::Object* o = engine.CreateObject("Level " + record.data.levelName);
    // Keeps the object alive when another scene is loaded.
    o->dontDestroyOnLoad = true;
    LevelTemplate* level = o->AddComponent<LevelTemplate>();
    // The cast limits the assignment to the data base class, leaving the rest of the component as
    // AddComponent made it. The wonder templates are copied as pointers, not duplicated.
    static_cast<LevelTemplateData&>(*level) = record.data;
    return level;
}

}  // namespace kemet
