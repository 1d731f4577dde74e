#pragma once
// The in-game controller behind the action buttons: selection highlight and range overlays, exploring
// and building with their costs, the tile actions handed to the selected tile, refusal feedback, the
// level's goals tested every frame and the victory sequence (best time, win screen, score upload).
// It also owns gameSpeed, the factor every game-time countdown multiplies the frame time by, and is
// what the tiles see of the game (ITileGame, handed to the map by the scene).
#include <cstdint>
#include <functional>
#include <string>

#include "board/TileGame.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/services/Audio.h"
#include "model/TileType.h"
#include "play/GameHooks.h"

namespace engine {
class Object;
struct Transform;
}  // namespace engine

namespace kemet {

class EventManager;
class LevelManager;
class LevelTemplate;
class MapManager;
class SingleTile;
class SoundManager;
class StatsManager;
class TimeSystem;
struct SingleBuild;
class IRefusalFeedback;

class GameManager : public engine::Component, public GoalsSink, public GameSpeedSource, public ITileGame {
  public:
    static GameManager* current;

    // Where hidden overlays wait, far off the board.
    static constexpr engine::Vec3 kParking{9999, 9999, 999};

    LevelManager* levelManager = nullptr;
    // Wired by the scene: the counts the actions pay from, and the disaster engine whose plague effect
    // the tiles show.
    StatsManager* statsManager = nullptr;
    EventManager* eventManager = nullptr;
    // The board buildings go on.
    MapManager* mapManager = nullptr;
    // The clock whose game seconds a victory keeps and uploads, and the sound manager every action
    // sound plays on; wired by the scene.
    TimeSystem* timeSystem = nullptr;
    SoundManager* soundManager = nullptr;
    IScoreUploader* sendScore = nullptr;
    // Wired by the scene: told once a victory's result is kept (best time and queued upload); the won
    // level's save goes there, so nothing of the level is left to continue.
    std::function<void()> onResultKept;
    // What a victory gave, for the win screen to say: told as the screen shows, before the upload.
    struct VictoryResult {
        int32_t levelID = 0;
        bool kept = false;         // the best time and the queued upload were stored
        bool firstWin = false;     // the level had no result before
        bool newBest = false;      // the run is the level's best time now (a first win too)
        int32_t previousBest = 0;  // tenths of game seconds; 0 without one
        int32_t best = 0;          // tenths of game seconds, after this run
        int32_t run = 0;           // this run, tenths of game seconds
    };
    std::function<void(const VictoryResult&)> onVictory;
    // Whether the level's one spin of the wheel has been used; kept in its save.
    bool wheelSpun = false;
    int32_t exploreFoodCost = 0;
    int32_t explorePopulationCost = 0;
    Costs ExploreCosts() const { return {explorePopulationCost, exploreFoodCost}; }
    engine::Object* tileHighlight = nullptr;
    engine::Object* smallRange = nullptr;
    engine::Object* mediumRange = nullptr;
    engine::Object* largeRange = nullptr;
    // selectedTile and gameSpeed are fields of ITileGame, which the tiles read every frame.
    const SingleBuild* selectedBuild = nullptr;
    engine::Object* winScreen = nullptr;
    engine::Object* vfxCamera = nullptr;
    int32_t currentWonderTiles = 0;
    int32_t objectiveWonderTiles = 0;
    int32_t foodGoal = 0;
    int32_t villasGoal = 0;
    int32_t goldGoal = 0;
    int32_t faithGoal = 0;
    int32_t stoneGoal = 0;
    int32_t popGoal = 0;
    int32_t woodGoal = 0;
    engine::AudioClipPtr buildSound;
    engine::AudioClipPtr exploreSound;
    engine::AudioClipPtr harvestSound;
    engine::AudioClipPtr butcherSound;
    engine::AudioClipPtr chopSound;
    engine::AudioClipPtr recruitSound;
    engine::AudioClipPtr demolishSound;
    engine::AudioClipPtr extinguishSound;
    engine::AudioClipPtr cureSound;
    engine::AudioClipPtr clickSound;
    bool isCompleted = false;
    engine::Object* buildButton = nullptr;
    engine::Object* exploreButton = nullptr;
    engine::Object* chopButton = nullptr;
    engine::Object* harvestButton = nullptr;
    engine::Object* recruitButton = nullptr;
    engine::Object* fireButton = nullptr;
    engine::Object* butcherButton = nullptr;
    engine::Object* cureButton = nullptr;

    // Wired by the scene: the refusal shake, and the heads-up display's particle effect, demolish
    // confirmation and win score text. Each may be null (nothing is shown then).
    IRefusalFeedback* refusalFeedback = nullptr;
    IGameHud* hud = nullptr;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // --- selection display ---
    // newPos is the tile's transform. The overlays live beside the tiles (children of the map container,
    // or of an object placed like it), so the tile's local position is where they go.
    void SetHighliteTile(const engine::Transform& newPos);
    void HighliteTileAnimation();
    void SetTileRange(const engine::Transform& newPos, RangeSize size);
    void RemoveHighliteTile();
    void RemoveTileRange();

    // --- goals ---
    void SetGoal() override;
    void SetObjectiveWonderTiles(int32_t count) override { objectiveWonderTiles = count; }
    float GameSpeed() const override { return gameSpeed; }

    // --- what the tiles see (ITileGame) ---
    void ShowSelection(const engine::Transform& tile, RangeSize range) override;
    // After a tap: the highlight's pulse, and why a fog cell out of reach offers no Explore.
    void PulseSelection() override;
    void RefuseAction(TileAction action, const Refusal& why) override;
    void PlayActionSound(TileAction action) override;
    ResourceCounts* Counts() override;
    DisasterTimings Timings() const override;
    const engine::Template* PlagueEffect() const override;
    void DisasterStarted(Disaster kind, SingleTile& tile) override;

    // --- player actions on selectedTile ---
    void ExploreSelectedTile();
    bool Affordable() const;
    // What the counts lack of selectedBuild's price; nothing missing without a build or counts.
    Refusal BuildShortfall() const;
    void BuildSelectedBuilding();
    void ChopSelectedTile();
    void HarvestSelectedTile();
    void ButcherSelectedTile();
    void RecruitSelectedTile();
    void DemolishVerification();
    void DemolishSelectedTile();
    void Extinguish();
    void Cure();

    // --- refusal feedback, called by the tile actions ---
    void ChopNotAffordable(const Refusal& why);
    void HarvestNotAffordable(const Refusal& why);
    void ButcherNotAffordable(const Refusal& why);
    void RecruitNotAffordable(const Refusal& why);
    void FireNotAffordable(const Refusal& why);
    void CureNotAffordable(const Refusal& why);

    // --- victory ---
    void ObjectiveComplete();
    void CloseWinPanel();
    // Tests the goals in order; the first one reached completes the level.
    void CheckGoals();
    // Best time, win screen, win score text, score upload; then the game stays stopped.
    engine::Routine Victory(float wait);
    // The best time and the queued upload, kept together; what they gave.
    VictoryResult KeepResult(const LevelTemplate& level, double seconds, std::string* queued);

    // Plays a clip once on the sound manager's effects source; also used by the tile actions.
    void PlaySound(const engine::AudioClipPtr& clip);

  private:
    void Refuse(engine::Object* button, const Refusal& why);
};

}  // namespace kemet
