/*
 * Writes the level in play to one of two save files, campaign or challenge, reads them back with
 * checks, and supplies the weekly challenge records. A save gathers clock, resource counts and map
 * from the current managers and is given up as a whole if one is missing; a save that cannot be
 * read or fails its checks is moved aside. Records come from a local folder or, in URL mode, from
 * routines that deliver the text later, so a load may find nothing yet. Awake must run before
 * Start: it chooses the instance and the saves directory that Start relies on.
 */
#include "persistence/SaveManager.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "board/MapManager.h"
#include "board/MapValidation.h"
#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "engine/core/Clock.h"
#include "engine/core/DateCulture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Files.h"
#include "engine/services/Http.h"
#include "engine/services/Json.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/ui/Label.h"
#include "model/InterfaceLanguage.h"
#include "model/ResultQueue.h"
#include "model/SettingsKeys.h"
#include "model/WeekId.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"

namespace kemet {

namespace fs = std::filesystem;

// The one instance other code reaches; set in Awake, cleared in OnDestroy by the instance that
// holds it.
SaveManager* SaveManager::current = nullptr;

namespace {

// A save can run to megabytes: the log gets its size and path, the whole text only when verbose.
void LogSaveText(const char* what, const fs::path& path, const std::string& text) {
    engine::Log::Info(std::string(what) + ": " + std::to_string(text.size()) + " bytes, " + path.string());
    if (engine::Log::Verbose()) engine::Log::Info(text);
}

std::string Cell(int32_t x, int32_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// JSON has no NaN or infinity: one would be written as null and make the whole save unreadable. Such a
// time starts over at 0 instead.
float Finite(float value, const std::string& what) {
    if (std::isfinite(value)) return value;
    engine::Log::Warning("Saving " + what + " as 0: it was " + std::to_string(value));
    return 0;
}

// The side of a square map with that many cells, or 0 when there is none.
int32_t SquareSide(std::size_t cells) {
    // Rounds the root and squares it again to check. 400 cells give 20; 80 cells round to 9, and
    // 81 is not 80, so the answer is 0.
    const auto side = static_cast<std::size_t>(std::llround(std::sqrt(static_cast<double>(cells))));
    return cells > 0 && side * side == cells ? static_cast<int32_t>(side) : 0;
}

// The extra keys of a challenge save; a save without them (or with numbers that are no ISO week) keeps
// 0, which means this week.
void ReadChallengeWeek(const std::string& text, SaveData& save) {
    // Parsing without exceptions yields a discarded value for broken text. That is no object, so
    // the reads below find no key and return 0.
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    auto read = [&](const char* key, int32_t low, int32_t high) -> int32_t {
        auto it = json.is_object() ? json.find(key) : json.end();
        if (it == json.end() || !it->is_number_integer()) return 0;
        const int64_t v = it->get<int64_t>();
        return v >= low && v <= high ? static_cast<int32_t>(v) : 0;
    };
    save.challengeWeek = read(kChallengeWeekKey, 1, 53);
    // The year and the id mean nothing without a valid week, so both stay 0 when the week does. A
    // week of 60 is out of range and clears all three, whatever the other two keys hold.
    save.challengeWeekYear = save.challengeWeek > 0 ? read(kChallengeWeekYearKey, 1, 9999) : 0;
    // A week id is the week's digits followed by a year's.
    save.challengeWeekID = save.challengeWeek > 0 ? read(kChallengeWeekIDKey, 1, 539999) : 0;
}

// Both saves: an older save has no stamp, and one that is not a date is as good as none.
void ReadSavedAt(const engine::Json& json, SaveData& save) {
    auto it = json.is_object() ? json.find(kSavedAtKey) : json.end();
    if (it == json.end() || !it->is_string()) return;
    const std::string& stamp = it->get_ref<const std::string&>();
    // An unparsable stamp leaves savedAt untouched.
    if (engine::DateTime::ParseIso(stamp)) save.savedAt = stamp;
}

// Both saves: an older save without the key has not used its spin.
void ReadWheelSpun(const engine::Json& json, SaveData& save) {
    auto it = json.is_object() ? json.find(kWheelSpunKey) : json.end();
    save.wheelSpun = it != json.end() && it->is_boolean() && it->get<bool>();
}

// An explicitly given registry wins over the tile manager's own. The result is null when there is
// neither, and goes to the validators like that.
const TileTemplateDictionary* RegistryOr(const TileTemplateDictionary* given) {
    if (given) return given;
    return TileManager::current ? &TileManager::current->tileTemplateDictionary : nullptr;
}

}  // namespace

void SaveManager::Awake() {
    // A second manager destroys its own game object and returns before it takes over the static
    // pointer or sets its saves directory.
    if (current && current != this) {
        // The scene already has its save manager.
        engine().Destroy(gameObject);
        return;
    }
    current = this;
    const engine::IFileSystem* files = engine().services.files;
    const std::string streaming =
        streamingAssetsByUrl ? streamingAssetsUrl : (files ? files->StreamingDir().string() : std::string());
    engine::Log::Info(streaming + "/" + std::to_string(CurrentWeek()) + ".json");
    if (files) savesDirectory = files->DataDir().string();
}

void SaveManager::Start() {
    // Skips an instance that lost out in Awake, so that it starts no requests.
    if (current != this) return;
    // Pinned once, before the record is asked for: RecordWeek, RecordWeekYear and RecordBoard
    // answer from this day, so a session that runs past Sunday midnight keeps one week.
    // CurrentWeek goes on following the clock.
    recordDay_ = Now();
    if (!streamingAssetsByUrl) {
        ReadChallengeFile();
        return;
    }
    StartRoutine(GetRequest(WeekUrl(RecordWeek())));
    // A challenge started in another week goes on with that week's record, which must be fetched too.
    const int32_t saved = SavedChallengeWeek();
    if (saved > 0) FetchChallengeWeek(saved);
}

std::string SaveManager::WeekUrl(int32_t week) const {
    return streamingAssetsUrl + "/" + std::to_string(week) + ".json";
}

// Looks only at the week keys of the challenge save, without checking the rest. The 0 returned for
// no save, no file access or no valid week tells Start to fetch nothing more.
int32_t SaveManager::SavedChallengeWeek() const {
    const engine::IFileSystem* files = engine().services.files;
    if (!files || savesDirectory.empty()) return 0;
    const std::optional<std::string> text = files->ReadText(SavePath(false));
    if (!text) return 0;
    SaveData save;
    ReadChallengeWeek(*text, save);
    return save.challengeWeek;
}

// Fetches another week's record into its own entry, which keeps three outcomes apart: on its way,
// unreachable, or text received. An entry with none of them means the server answered but had no
// such file.
engine::Routine SaveManager::GetWeekRequest(int32_t week) {
    OtherWeek& other = otherWeeks_[week];
    engine::IHttpClient* http = engine().services.http;
    const std::string url = WeekUrl(week);
    if (!http) {
        engine::Log::Warning("No challenge record for week " + std::to_string(week) +
                             ": no HTTP client to fetch " + engine::UrlForLog(url));
        other.unreachable = true;
        co_return;
    }
    other.arriving = true;
    other.unreachable = false;
    engine::HttpRequestPtr request = http->Get(url);
    co_await request;
    // Looked up again after the wait, so nothing depends on a reference held while other routines
    // may have touched the weeks.
    OtherWeek& done = otherWeeks_[week];
    done.arriving = false;
    if (request->isNetworkError || request->isHttpError) {
        engine::Log::Warning("No challenge record for week " + std::to_string(week) + " from " +
                             engine::UrlForLog(url) + ": " + request->error);
        // Only a failure that may pass counts as unreachable: no connection, or a server error
        // such as 503. A 404 leaves the flag false, because the server did answer and has no
        // record.
        done.unreachable = request->isNetworkError || request->responseCode >= 500;
        co_return;
    }
    done.text = request->text;
}

void SaveManager::FetchChallengeWeek(int32_t week) {
    // Nothing to do for local files, for the record week, which Start requests itself, or while a
    // request is under way. Text already held is kept; an entry that failed before is requested
    // again.
    if (!streamingAssetsByUrl || week == RecordWeek() || ChallengeWeekArriving(week)) return;
    auto it = otherWeeks_.find(week);
    if (it != otherWeeks_.end() && it->second.text) return;
    StartRoutine(GetWeekRequest(week));
}

bool SaveManager::ChallengeWeekArriving(int32_t week) const {
    if (week == RecordWeek()) return streamingAssetsByUrl && thisWeekArriving_;
    auto it = otherWeeks_.find(week);
    return streamingAssetsByUrl && it != otherWeeks_.end() && it->second.arriving;
}

bool SaveManager::ChallengeWeekUnreachable(int32_t week) const {
    // This week's flag counts only while no text is held, so a record that has arrived outweighs
    // it.
    if (week == RecordWeek())
        return streamingAssetsByUrl && thisWeekUnreachable_ && jsonChallengeTemplate.empty();
    auto it = otherWeeks_.find(week);
    return streamingAssetsByUrl && it != otherWeeks_.end() && it->second.unreachable;
}

void SaveManager::OnDestroy() {
    if (current == this) current = nullptr;
}

engine::DateTime SaveManager::Now() const {
    // Without a game object the engine is not asked for its clock and the system clock answers
    // instead.
    const engine::IClock* clock = gameObject ? engine().services.clock : nullptr;
    return clock ? clock->Now() : engine::SystemClock().Now();
}

int32_t SaveManager::CurrentWeek() const {
    return Now().IsoWeek();
}

int32_t SaveManager::CurrentWeekYear() const {
    return Now().IsoWeekYear();
}

int32_t SaveManager::RecordWeek() const {
    // Until Start has pinned the day, this follows the clock like CurrentWeek.
    return recordDay_.value_or(Now()).IsoWeek();
}

int32_t SaveManager::RecordWeekYear() const {
    return recordDay_.value_or(Now()).IsoWeekYear();
}

int32_t SaveManager::RecordBoard() const {
    return WeekId(recordDay_.value_or(Now()));
}

fs::path SaveManager::WeekFilePath(int32_t week) const {
    const engine::IFileSystem* files = engine().services.files;
    const fs::path name = std::to_string(week) + ".json";
    return files ? files->StreamingDir() / name : name;
}

// Fills the same string as GetRequest does in URL mode, so LoadChallengeTemplate need not know
// where the record came from. It is cleared first: after a failed read it is empty, which stands
// for no record.
void SaveManager::ReadChallengeFile() {
    jsonChallengeTemplate.clear();
    const int32_t week = RecordWeek();
    const engine::IFileSystem* files = engine().services.files;
    if (!files) {
        engine::Log::Warning("No challenge record for week " + std::to_string(week) + ": no file access");
        return;
    }
    const fs::path path = WeekFilePath(week);
    std::string error;
    std::optional<std::string> text = files->ReadText(path, &error);
    if (!text) {
        engine::Log::Warning("No challenge record for week " + std::to_string(week) + ": " + error);
        return;
    }
    jsonChallengeTemplate = std::move(*text);
}

// Takes the address by value because a coroutine keeps its own copy of such a parameter across the
// wait; a reference to the caller's temporary would dangle by the time it is logged.
engine::Routine SaveManager::GetRequest(std::string url) {
    engine::IHttpClient* http = engine().services.http;
    if (!http) {
        engine::Log::Warning("No challenge record: no HTTP client to fetch " + engine::UrlForLog(url));
        co_return;
    }
    engine::HttpRequestPtr request = http->Get(url);
    thisWeekArriving_ = true;
    co_await request;
    thisWeekArriving_ = false;
    if (request->isNetworkError || request->isHttpError) {
        engine::Log::Warning("No challenge record from " + engine::UrlForLog(url) + ": " + request->error);
        thisWeekUnreachable_ = request->isNetworkError || request->responseCode >= 500;
        co_return;
    }
    jsonChallengeTemplate = request->text;
}

// Reads the queue, appends the result, trims it to the newest kMaxQueuedResults and writes it back
// in one step. Returns the queued item, or an empty string when there is no store and nothing was
// queued.
std::string SaveManager::SaveResult(int32_t leaderboardID, float seconds) {
    engine::ISettings* store = engine().services.settings;
    if (!store) return {};
    std::string item = FormatResultItem(leaderboardID, seconds);
    std::vector<std::string> dropped;
    settings::Set(*store, settings::resultToSend,
                  QueueKeepNewest(QueueAppend(settings::Get(*store, settings::resultToSend), item),
                                  kMaxQueuedResults, &dropped));
    for (const std::string& old : dropped)
        engine::Log::Warning("The queue of results to send holds " + std::to_string(kMaxQueuedResults) +
                             " already: the oldest, \"" + old + "\", is dropped");
    engine::Log::Info("Result queued: " + item);
    return item;
}

// The week argument is ignored: whatever record was loaded for the pinned week is parsed afresh at
// each call.
std::optional<ChallengeMapData> SaveManager::LoadChallengeTemplate(int32_t /*week*/) {
    if (jsonChallengeTemplate.empty()) {
        engine::Log::Warning("No challenge record for this week");
        return std::nullopt;
    }
    return ParseChallengeRecord(jsonChallengeTemplate, "this week");
}

std::optional<ChallengeMapData> SaveManager::LoadChallengeWeek(int32_t week) {
    if (week == RecordWeek()) return LoadChallengeTemplate(week);
    const std::string which = "week " + std::to_string(week);
    if (streamingAssetsByUrl) {
        auto it = otherWeeks_.find(week);
        if (it != otherWeeks_.end() && it->second.text) return ParseChallengeRecord(*it->second.text, which);
        // Asks only for a week that has no entry yet. One that already failed is not requested
        // again from here; that takes a call to FetchChallengeWeek.
        if (it == otherWeeks_.end()) FetchChallengeWeek(week);
        // No record now, but not a failure: ChallengeWeekArriving tells the two apart for code
        // that wants to wait and load again.
        if (ChallengeWeekArriving(week)) {
            engine::Log::Info("The challenge record of " + which + " is on its way");
            return std::nullopt;
        }
        engine::Log::Warning("No challenge record for " + which + ": its file could not be fetched");
        return std::nullopt;
    }
    const engine::IFileSystem* files = engine().services.files;
    if (!files) {
        engine::Log::Warning("No challenge record for " + which + ": no file access");
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::string> text = files->ReadText(WeekFilePath(week), &error);
    if (!text) {
        engine::Log::Warning("No challenge record for " + which + ": " + error);
        return std::nullopt;
    }
    return ParseChallengeRecord(*text, which);
}

// Two gates: the text must parse into a record, and the record must fit a map of kChallengeMapSide
// and the known tiles. Failing either logs the reason under the name given in which and returns
// nothing.
std::optional<ChallengeMapData> SaveManager::ParseChallengeRecord(const std::string& text,
                                                                  const std::string& which) {
    engine::JsonResult<ChallengeMapData> read = engine::FromJson<ChallengeMapData>(text);
    if (!read) {
        engine::Log::Warning("The challenge record of " + which + " is malformed: " + read.error);
        return std::nullopt;
    }
    const TileTemplateDictionary* registry = RegistryOr(tileTemplates);
    const std::string fault = ValidateChallengeData(*read.value, kChallengeMapSide, registry);
    if (!fault.empty()) {
        engine::Log::Warning("The challenge record of " + which + " is refused: " + fault);
        return std::nullopt;
    }
    return std::move(read.value);
}

// ---- save files ----

fs::path SaveManager::SavePath(bool campaign) const {
    return fs::path(savesDirectory) / (campaign ? kCampaignSaveFile : kChallengeSaveFile);
}

std::string SaveManager::CampaignSaveFilePath(bool campaign) const {
    const std::string path = SavePath(campaign).string();
    engine::Log::Info("Path to save file returned - " + path);
    return path;
}

bool SaveManager::CampaignSaveExist(bool campaign) const {
    const engine::IFileSystem* files = engine().services.files;
    return files && files->Exists(SavePath(campaign));
}

void SaveManager::RemoveSave(bool campaign) {
    engine::IFileSystem* files = engine().services.files;
    const fs::path path = SavePath(campaign);
    if (!files || !files->Exists(path)) return;
    std::string error;
    if (files->Remove(path, &error))
        engine::Log::Info("Save removed.");
    else
        engine::Log::Error("Save not removed: " + error);
}

void SaveManager::RemoveSaveOfLevelInPlay() {
    const LevelTemplate* level = SceneTransferObject::LevelInPlay();
    if (!level) return;
    // The level's id picks the file: the challenge id means the challenge save, any other the
    // campaign save.
    RemoveSave(level->levelID != kChallengeLevelID);
}

// Without a stats manager the counts stay as they came in; TrySaveLevel rules that case out before
// calling.
SaveData SaveManager::SaveResourceCount(SaveData save) const {
    if (const StatsManager* stats = StatsManager::current) {
        save.popCount = stats->population;
        save.foodCount = stats->food;
        save.woodCount = stats->wood;
        save.stoneCount = stats->stone;
        save.goldCount = stats->gold;
        save.faithCount = stats->faith;
    }
    return save;
}

// Copies the map into six flat lists of equal length. A failure is told only through fault, so a
// caller that passes none cannot see it except by the empty lists.
SaveData SaveManager::SaveMapData(SaveData save, std::string* fault) const {
    // Empties all six lists, so a fault halfway through never leaves a partly filled map; the
    // other fields of the save are kept.
    auto fail = [&](std::string why) {
        if (fault) *fault = std::move(why);
        save.originalTilesMatrix.clear();
        save.buildingsMatrix.clear();
        save.exploredMatrix.clear();
        save.fireMatrix.clear();
        save.plagueMatrix.clear();
        save.timesMatrix.clear();
        return save;
    };
    const MapManager* map = MapManager::current;
    if (!map) return fail("there is no map");
    if (map->width != map->height || map->width <= 0)
        return fail("the map is " + std::to_string(map->width) + " x " + std::to_string(map->height) +
                    ", saves need a square map");
    const int32_t width = map->width;
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(width);
    save.originalTilesMatrix.assign(cells, TileType::None);
    save.buildingsMatrix.assign(cells, TileType::None);
    save.exploredMatrix.assign(cells, false);
    save.fireMatrix.assign(cells, false);
    save.plagueMatrix.assign(cells, false);
    save.timesMatrix.assign(cells, 0.0f);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < map->height; ++y) {
            const SingleTile* t = map->TileAt(x, y);
            if (!t) return fail("cell " + Cell(x, y) + " holds no tile");
            // Cells are laid out column by column, y running fastest: on a map 20 wide, cell (3,
            // 4) is number 3 * 20 + 4 = 64. Changing this order would scramble saves already
            // written.
            const std::size_t i =
                static_cast<std::size_t>(x) * static_cast<std::size_t>(width) + static_cast<std::size_t>(y);
            save.exploredMatrix[i] = t->isExplored;
            // The message is built only for a timer that needs it: a big map has many cells.
            save.timesMatrix[i] = std::isfinite(t->actionTimer)
                                      ? t->actionTimer
                                      : Finite(t->actionTimer, "the timer of cell " + Cell(x, y));
            // The tile the cell held originally is stored beside the present one; a cell without
            // one stores None.
            const SingleTile* original = t->originalTile ? MapManager::TileOf(t->originalTile) : nullptr;
            save.originalTilesMatrix[i] = original ? static_cast<TileType>(original->tileID) : TileType::None;
            save.buildingsMatrix[i] = static_cast<TileType>(t->tileID);
            save.fireMatrix[i] = t->isOnFire;
            save.plagueMatrix[i] = t->isPlagued;
        }
    }
    return save;
}

// The outer layer of saving: it reports a failure in the log, by the indicator and to
// onSaveFailed, so callers may ignore the result.
bool SaveManager::SaveLevel() {
    std::string fault;
    if (TrySaveLevel(&fault)) return true;
    engine::Log::Error("Game not saved: " + fault);
    AnimateIndicator(saveFailedIndicator);
    if (onSaveFailed) onSaveFailed(fault);
    return false;
}

// Does the work and reports only through fault, which must not be null and must be empty on entry,
// because it is tested after the map step to see whether that failed. Everything the save needs is
// checked before any of it is gathered.
bool SaveManager::TrySaveLevel(std::string* fault) {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const LevelTemplate* level = SceneTransferObject::LevelInPlay();
    if (!level) {
        *fault = "no level is in play";
        return false;
    }
    const TimeSystem* clock = TimeSystem::current;
    if (!clock) {
        *fault = "there is no game clock";
        return false;
    }
    if (!StatsManager::current) {
        *fault = "there are no resource counts";
        return false;
    }
    engine::IFileSystem* files = engine().services.files;
    if (!files) {
        *fault = "no file access";
        return false;
    }

    SaveData save;
    save.levelID = level->levelID;
    save.timeCyclesCount = clock->timeCyclesCount;
    save.years = clock->years;
    save.months = clock->months;
    save.seconds = Finite(clock->seconds, "the elapsed time");
    const engine::IClock* clockNow = engine().services.clock;
    // Read once, so the shown date and the ISO stamp describe the same moment.
    const engine::DateTime now = clockNow ? clockNow->Now() : engine::SystemClock().Now();
    save.date = engine::FormatDate(now, CurrentDateCulture(engine().services.localization));
    save.savedAt = now.ToIsoString();
    save.campaignName = level->levelName;
    save = SaveResourceCount(std::move(save));
    save = SaveMapData(std::move(save), fault);
    if (!fault->empty()) return false;

    // Decides both the file written and whether the week keys are added; CheckSave applies the
    // same rule when loading.
    const bool campaign = save.levelID != kChallengeLevelID;
    // The record is turned into JSON first and the extra keys are set on the result. LoadLevel
    // mirrors this: it reads the record, then the keys beside it.
    engine::Json json = engine::json_detail::Write(save);
    if (!campaign) {
        // The week the challenge was started in, so a continued save plays that week's record.
        json[kChallengeWeekKey] = transfer->challengeWeek > 0 ? transfer->challengeWeek : RecordWeek();
        // Each of the three week values falls back on its own: one that the transfer object does
        // not carry is taken from the pinned record day.
        json[kChallengeWeekYearKey] =
            transfer->challengeWeekYear > 0 ? transfer->challengeWeekYear : RecordWeekYear();
        json[kChallengeWeekIDKey] =
            transfer->challengeWeekID != 0 ? transfer->challengeWeekID : RecordBoard();
    }
    const GameManager* game = GameManager::current;
    json[kWheelSpunKey] = game && game->wheelSpun;
    json[kSavedAtKey] = save.savedAt;
    const std::string text = engine::json_detail::Dump(json);
    if (!campaign) engine::Log::Info("Challenge saved");
    // An atomic write, so a failure partway does not cost the player the previous save. The reason
    // for a failure lands in fault.
    if (!files->WriteAtomic(SavePath(campaign), text, fault)) return false;
    LogSaveText("Game saved", SavePath(campaign), text);
    AnimateIndicator(saveIndicator);
    return true;
}

void SaveManager::AnimateIndicator(engine::Object* indicator) {
    if (!indicator) return;
    engine::TweenManager& tweens = engine().tweens();
    // The kill must come before the new moves, or it would remove them as well.
    tweens.Kill(indicator);  // a save during the last slide starts it over
    // Unscaled: a save on quitting happens while the menu has paused the game.
    tweens.MoveLocalX(indicator, kIndicatorShownX, kIndicatorSlideSeconds).SetUnscaled();
    // Both moves are handed over at once; the delay is what holds the way back until the indicator
    // has been seen.
    tweens.MoveLocalX(indicator, kIndicatorHiddenX, kIndicatorSlideSeconds)
        .SetDelay(kIndicatorStaySeconds)
        .SetUnscaled();
}

// Returns the fault in words, or an empty string for a save that may be loaded. The level id is
// checked first, so a challenge save copied over the campaign file is refused before its map is
// looked at.
std::string SaveManager::CheckSave(const SaveData& save, bool campaign) const {
    if (campaign && save.levelID == kChallengeLevelID) return "the campaign save holds the weekly challenge";
    if (!campaign && save.levelID != kChallengeLevelID)
        return "the challenge save holds level " + std::to_string(save.levelID);
    // The expected side comes from mapSide, else from a square map in play, else from the save
    // itself. In the last case 400 cells give a side of 20, and a count that is no square is a
    // fault.
    int32_t side = mapSide;
    if (side <= 0 && MapManager::current && MapManager::current->width == MapManager::current->height)
        side = MapManager::current->width;
    if (side <= 0) {
        side = SquareSide(save.buildingsMatrix.size());
        if (side == 0)
            return "buildingsMatrix has " + std::to_string(save.buildingsMatrix.size()) +
                   " cells, which make no square map";
    }
    const TileTemplateDictionary* registry = RegistryOr(tileTemplates);
    return ValidateSaveData(save, side, registry);
}

fs::path SaveManager::AsidePath(const fs::path& path) const {
    // "<name>.corrupt", then ".corrupt.1" ...: each broken save is kept for a look, up to a few; past
    // those the last name is reused.
    const engine::IFileSystem* files = engine().services.files;
    fs::path aside;
    for (int n = 0; n < kMaxSetAside; ++n) {
        aside = path;
        aside += kCorruptSuffix;
        if (n > 0) aside += "." + std::to_string(n);
        // Stops at the first free name. If the loop runs out, aside holds the last name tried,
        // which exists, and SetAside replaces that file.
        if (!files || !files->Exists(aside)) break;
    }
    return aside;
}

bool SaveManager::SetAside(const fs::path& path, const std::string& fault) {
    const fs::path aside = AsidePath(path);
    engine::Log::Warning("Saved game " + path.string() + " cannot be loaded (" + fault +
                         "); it is moved to " + aside.string() + " and the game starts without it");
    // Recorded as not moved before anything is tried, so the early returns below leave a true
    // account; only a successful rename turns the flag on.
    lastRefusal_ = {fault, false};
    engine::IFileSystem* files = engine().services.files;
    std::string error;
    if (!files) return false;
    if (files->Exists(aside)) files->Remove(aside, &error);
    if (!files->Rename(path, aside, &error)) {
        engine::Log::Error("The unreadable save stays in place: " + error);
        return false;
    }
    lastRefusal_.setAside = true;
    return true;
}

// Lets other code reject a save that LoadLevel accepted. Returns false when there is no file to
// move or the move fails.
bool SaveManager::SetAsideSave(bool campaign, const std::string& fault) {
    const fs::path path = SavePath(campaign);
    const engine::IFileSystem* files = engine().services.files;
    if (!files || !files->Exists(path)) return false;
    return SetAside(path, fault);
}

// A missing file is normal and leaves lastRefusal_ empty; a file that cannot be read, parsed or
// accepted is set aside and recorded there. That is how an empty result can be told apart
// afterwards.
std::optional<SaveData> SaveManager::LoadLevel(bool campaign) {
    // Cleared on each load, so an old refusal is not taken for this one's.
    lastRefusal_ = {};
    engine::IFileSystem* files = engine().services.files;
    const fs::path path = SavePath(campaign);
    if (!files || !files->Exists(path)) {
        engine::Log::Info("No saved game at " + path.string());
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::string> text = files->ReadText(path, &error);
    if (!text) {
        SetAside(path, error);
        return std::nullopt;
    }
    LogSaveText("Save read", path, *text);
    engine::JsonResult<SaveData> read = engine::FromJson<SaveData>(*text);
    if (!read) {
        SetAside(path, read.error);
        return std::nullopt;
    }
    // Checked before the extra keys are read: those fall back to defaults when bad and never cause
    // a refusal.
    if (const std::string fault = CheckSave(*read.value, campaign); !fault.empty()) {
        SetAside(path, fault);
        return std::nullopt;
    }
    if (!campaign) ReadChallengeWeek(*text, *read.value);
    // The keys beside the record, read from one parse of the text.
    const engine::Json extra = engine::Json::parse(*text, nullptr, false);
    ReadWheelSpun(extra, *read.value);
    ReadSavedAt(extra, *read.value);
    return std::move(read.value);
}

// ---- load panel ----

std::string SaveManager::Localize(const std::string& key) const {
    const engine::Localization* loc = engine().services.localization;
    return engine::Localize(loc, key);
}

void SaveManager::SetSavedGameDescription(const SaveData& save) {
    // Integer division drops the unfinished year: 30 cycles show as 2 years, 11 as 0.
    const int32_t yearsPlayed = save.timeCyclesCount / 12;  // whole years only
    const std::string yearWord = Localize("time.year");
    engine::Log::Info("DESCRIPTION - " + std::to_string(yearsPlayed) + " " + yearWord + " " + save.date +
                      " " + save.campaignName);
    // The panel says "1 year", "3 years" in the language's own plural forms.
    const engine::Localization* loc = engine().services.localization;
    // The three labels are optional and filled independently, so a panel lacking one still shows
    // the others.
    if (loadedGameYears)
        loadedGameYears->text =
            std::to_string(yearsPlayed) + " " + (loc ? loc->GetCounted("time.year", yearsPlayed) : yearWord);
    if (loadedGameDate) loadedGameDate->text = ShownSaveDate(save, CurrentDateCulture(loc));
    if (campaignName) campaignName->text = Localize(save.campaignName);
}

void ConnectYearlySave(TimeSystem& clock) {
    // Captures nothing and looks the manager up each time a year begins, so the handler never
    // holds on to a manager that has been destroyed.
    clock.onNewYear = [] {
        if (SaveManager::current)
            SaveManager::current->SaveLevel();
        else
            engine::Log::Warning("The year is not saved: there is no save manager");
    };
}

}  // namespace kemet
