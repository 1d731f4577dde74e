#pragma once
// The two saved games (campaign and weekly challenge) in the data folder, and this week's challenge
// record read from the streaming folder when the scene starts.
//
// A save is written whole to a temporary file and renamed into place, so a crash or a full disk keeps
// the previous save. A save that exists but cannot be read, parsed or fitted to the map counts as no
// saved game: it is logged with its path and the fault and moved aside to "<name>.corrupt".
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "model/ChallengeMapData.h"
#include "model/SaveData.h"

namespace engine {
class Label;
class Object;
}  // namespace engine

namespace kemet {

class TileTemplateDictionary;
class TimeSystem;

class SaveManager : public engine::Component {
  public:
    static SaveManager* current;

    static constexpr const char* kCampaignSaveFile = "campaign_save.json";
    static constexpr const char* kChallengeSaveFile = "challenge_save.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    static constexpr int kMaxSetAside = 5;  // ".corrupt", ".corrupt.1" ... ".corrupt.4"
    static constexpr int32_t kChallengeLevelID = -1;
    static constexpr int32_t kChallengeMapSide = 10;
    // The "saved" marker slides in to kIndicatorShownX, stays, and slides back to kIndicatorHiddenX.
    static constexpr float kIndicatorShownX = 49.5f;
    static constexpr float kIndicatorHiddenX = 62.0f;
    static constexpr float kIndicatorSlideSeconds = 0.4f;
    static constexpr float kIndicatorStaySeconds = 2.0f;

    std::string savesDirectory;  // the data folder; set on waking
    // The load panel; the scene sets them, and any may be null.
    engine::Label* loadedGameYears = nullptr;
    engine::Label* loadedGameDate = nullptr;
    engine::Label* campaignName = nullptr;
    // This week's record as read at scene start; empty until (and unless) the read succeeds.
    std::string jsonChallengeTemplate;
    engine::Object* saveIndicator = nullptr;  // may be null
    // Its twin for a save that failed: the player must know the progress is not kept. May be null.
    engine::Object* saveFailedIndicator = nullptr;
    // Told of every failed SaveLevel, with the reason (the headless driver fails the command that saved).
    std::function<void(const std::string&)> onSaveFailed;

    // What a loaded save is checked against. The scene sets them where there is no map (the menu);
    // otherwise the live map's side and tile registry are used. With neither, the matrices must still
    // be square and of one size and every kind a real kind.
    int32_t mapSide = 0;
    const TileTemplateDictionary* tileTemplates = nullptr;

    // Phone builds pack the streaming folder into the app; there the week file is fetched from this
    // URL prefix ("<prefix>/<week>.json") through the HTTP client instead of read from disk.
    bool streamingAssetsByUrl = false;
    std::string streamingAssetsUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Writes the running game (level, clock, counts and map) to its file. False, with a log line, the
    // failed marker and onSaveFailed, when something to save is missing or the write failed; the
    // earlier save is then untouched.
    bool SaveLevel();
    // The saved game of that file, or nullopt when there is none or it had to be set aside.
    std::optional<SaveData> LoadLevel(bool campaign);
    // Why the last LoadLevel gave nothing although a file was there, and whether it could be moved aside.
    struct Refusal {
        std::string fault;
        bool setAside = false;
    };
    const Refusal& lastRefusal() const { return lastRefusal_; }
    // Moves a save aside that reads fine but cannot be played (it names a level the game does not have);
    // false when there is none or the move failed.
    bool SetAsideSave(bool campaign, const std::string& fault);
    bool CampaignSaveExist(bool campaign) const;
    std::string CampaignSaveFilePath(bool campaign) const;
    void RemoveSave(bool campaign);
    // The save of the level in play's own kind (the challenge's for the challenge, else the campaign's):
    // a won level leaves nothing to continue, and the other kind's game in progress stays.
    void RemoveSaveOfLevelInPlay();
    // The load panel: whole years played, the save's date in the language read now, the level's name.
    void SetSavedGameDescription(const SaveData& save);
    // A new record parsed from this week's file, or nullopt (logged) when the file was missing,
    // unreadable or malformed. The argument is not used: the week is the one read at scene start.
    std::optional<ChallengeMapData> LoadChallengeTemplate(int32_t week);
    // The record of any week, for a challenge save continued in a later week: this week's as read at
    // scene start, another read from its file now. Nullopt (logged) like LoadChallengeTemplate. Where
    // week files come by URL, another week's is fetched (at scene start for the challenge save's week,
    // or when first asked for): nullopt until it has arrived.
    std::optional<ChallengeMapData> LoadChallengeWeek(int32_t week);
    // Where week files come by URL: fetches another week's file, unless it is here or on its way.
    void FetchChallengeWeek(int32_t week);
    // Where week files come by URL: that week's file is on its way.
    bool ChallengeWeekArriving(int32_t week) const;
    // Where week files come by URL: the last fetch of that week's file found no server to answer (not a
    // missing or broken file), so a save of that week is worth keeping for a later try.
    bool ChallengeWeekUnreachable(int32_t week) const;

    // Appends a won game's result (its leaderboard: a region or a week id, and its game seconds) to the
    // stored queue of results not yet on the score server, before its upload starts. Returns the item
    // written, or empty when there are no stored settings to keep it in.
    std::string SaveResult(int32_t leaderboardID, float seconds);

    // The steps of SaveLevel: the six counts, then the six matrices in scan order. SaveMapData leaves
    // the matrices empty and says why in *fault when the map cannot be saved.
    SaveData SaveResourceCount(SaveData save) const;
    SaveData SaveMapData(SaveData save, std::string* fault = nullptr) const;

    // Fetches this week's record (phone builds).
    engine::Routine GetRequest(std::string url);
    // Fetches another week's record (phone builds), for a challenge save of that week.
    engine::Routine GetWeekRequest(int32_t week);

    // The ISO week number of now, from the injected clock.
    int32_t CurrentWeek() const;
    int32_t CurrentWeekYear() const;
    // The week whose record the scene start read, taken at that moment (now until then): the week, the
    // week-year and the board a challenge begun from that record belongs to, however long the menu
    // stays open, across a Monday too.
    int32_t RecordWeek() const;
    int32_t RecordWeekYear() const;
    int32_t RecordBoard() const;
    std::filesystem::path WeekFilePath(int32_t week) const;

  private:
    std::filesystem::path SavePath(bool campaign) const;
    std::string CheckSave(const SaveData& save, bool campaign) const;
    bool SetAside(const std::filesystem::path& path, const std::string& fault);
    std::filesystem::path AsidePath(const std::filesystem::path& path) const;
    bool TrySaveLevel(std::string* fault);
    void ReadChallengeFile();
    std::optional<ChallengeMapData> ParseChallengeRecord(const std::string& text, const std::string& which);
    void AnimateIndicator(engine::Object* indicator);

    // The week a challenge save on disk names, 0 when there is none or it names none.
    int32_t SavedChallengeWeek() const;
    std::string WeekUrl(int32_t week) const;

    struct OtherWeek {
        bool arriving = false;
        bool unreachable = false;
        std::optional<std::string> text;
    };
    std::map<int32_t, OtherWeek> otherWeeks_;
    bool thisWeekArriving_ = false;
    bool thisWeekUnreachable_ = false;
    engine::DateTime Now() const;
    std::optional<engine::DateTime> recordDay_;
    Refusal lastRefusal_;
    std::string Localize(const std::string& key) const;
};

// Makes the clock's new-year hook save the game through the live save manager (looked up when the
// year turns, so the scene may create the two in any order).
void ConnectYearlySave(TimeSystem& clock);

}  // namespace kemet
