/*
 * Runs the player's side of a level: it moves the selection overlays, carries out button presses
 * on the selected tile, and ends the level once a goal is met. Exploring and building are checked
 * and paid for here, while the other tile actions are passed to the tile, which can answer through
 * RefuseAction and PlayActionSound. Update polls the goals until isCompleted is set;
 * ObjectiveComplete then starts Victory, which stores the result through KeepResult, shows the win
 * screen and starts the upload. The actions share selectedTile, selectedBuild and the counts in
 * statsManager. Collaborators are tested for null before use, so an unwired one drops its effect.
 */
#include "play/GameManager.h"

#include <string>

#include "board/MapManager.h"
#include "board/SingleBuild.h"
#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "model/SaveData.h"
#include "model/SettingsKeys.h"
#include "play/EventManager.h"
#include "play/LevelTemplate.h"
#include "play/RefusalFeedback.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "sound/SoundManager.h"

namespace kemet {

// Set by Awake and cleared by OnDestroy, so it is null while no manager is live.
GameManager* GameManager::current = nullptr;

namespace {

// A null object is ignored, so overlays that were never wired need no test at the call sites.
void MoveTo(engine::Object* o, engine::Vec3 p) {
    if (o) o->transform.localPosition = p;
}

}  // namespace

void GameManager::Awake() {
    current = this;
    // A pause left over from the menu of another scene ends here.
    engine().time.timeScale = 1;
    // A continued level keeps the spin it has used.
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // Without a transfer object or a saved game the chain yields false, so a fresh level starts
    // with its spin unused.
    wheelSpun = transfer && transfer->savedGame && transfer->savedGame->wheelSpun;
}

void GameManager::OnDestroy() {
    // Another manager may already have taken over current in its own Awake; clearing it without
    // this test would wipe out the newer one.
    if (current == this) current = nullptr;
}

void GameManager::Update(float /*dt*/) {
    if (!isCompleted) CheckGoals();
}

// --- selection display ---

void GameManager::SetHighliteTile(const engine::Transform& newPos) {
    MoveTo(tileHighlight, newPos.localPosition);
}

void GameManager::HighliteTileAnimation() {
    if (!tileHighlight) return;
    engine::TweenManager& tweens = engine().tweens();
    // A new tap restarts the pulse instead of fighting the one still running.
    tweens.Kill(tileHighlight);
    // The draw picks the side the highlight tilts to: 0 gives 5, anything else -5.
    const float angle = engine().random().Range(0, 2) == 0 ? 5.0f : -5.0f;
    tweens.RotateZ(tileHighlight, angle, 0.15f).SetEase(engine::Ease::InQuad);
    // The delay equals the length of the tilt before it, so the turn back starts as the first
    // tween ends. The scale pair below works the same way, but its return takes 0.25, so the whole
    // pulse lasts 0.4 seconds.
    tweens.RotateZ(tileHighlight, 0, 0.15f).SetDelay(0.15f);
    tweens.Scale(tileHighlight, {1.2f, 1.2f, 0}, 0.15f).SetEase(engine::Ease::InOutCubic);
    tweens.Scale(tileHighlight, {1, 1, 0}, 0.25f).SetDelay(0.15f);
}

// Moves only the overlay of the given size. One placed earlier for another size stays where it is
// until RemoveTileRange parks it, and none leaves all three untouched.
void GameManager::SetTileRange(const engine::Transform& newPos, RangeSize size) {
    engine::Object* overlay = nullptr;
    switch (size) {
        case RangeSize::large:
            overlay = largeRange;
            break;
        case RangeSize::medium:
            overlay = mediumRange;
            break;
        case RangeSize::small:
            overlay = smallRange;
            break;
        case RangeSize::none:
            return;
    }
    MoveTo(overlay, newPos.localPosition);
}

void GameManager::RemoveHighliteTile() {
    MoveTo(tileHighlight, kParking);
}

// Overlays are hidden by moving them to kParking, not by deactivating them, so showing one again
// only takes a new position. All three are parked because the size last shown is not recorded.
void GameManager::RemoveTileRange() {
    MoveTo(smallRange, kParking);
    MoveTo(mediumRange, kParking);
    MoveTo(largeRange, kParking);
}

// --- what the tiles see ---

void GameManager::ShowSelection(const engine::Transform& tile, RangeSize range) {
    SetTileRange(tile, range);
    SetHighliteTile(tile);
}

void GameManager::PulseSelection() {
    HighliteTileAnimation();
    const SingleTile* tile = selectedTile;
    // Only an unexplored cell that the map says cannot be explored gets an explanation. Without a
    // map that cannot be decided, so nothing is said.
    if (!tile || tile->isExplored || !mapManager || mapManager->CanBeExplored(tile->corX, tile->corY)) return;
    if (refusalFeedback)
        refusalFeedback->Explain(tile->gameObject, Refusal::Because(RefusalReason::FogOutOfReach));
}

// Routes a tile's refusal to the button of the same action. There is no default case, so a new
// TileAction does nothing until it gets a case here and in PlayActionSound.
void GameManager::RefuseAction(TileAction action, const Refusal& why) {
    switch (action) {
        case TileAction::Chop:
            ChopNotAffordable(why);
            break;
        case TileAction::Harvest:
            HarvestNotAffordable(why);
            break;
        case TileAction::Butcher:
            ButcherNotAffordable(why);
            break;
        case TileAction::Recruit:
            RecruitNotAffordable(why);
            break;
        case TileAction::Extinguish:
            FireNotAffordable(why);
            break;
        case TileAction::Cure:
            CureNotAffordable(why);
            break;
    }
}

void GameManager::PlayActionSound(TileAction action) {
    switch (action) {
        case TileAction::Chop:
            PlaySound(chopSound);
            break;
        case TileAction::Harvest:
            PlaySound(harvestSound);
            break;
        case TileAction::Butcher:
            PlaySound(butcherSound);
            break;
        case TileAction::Recruit:
            PlaySound(recruitSound);
            break;
        case TileAction::Extinguish:
            PlaySound(extinguishSound);
            break;
        case TileAction::Cure:
            PlaySound(cureSound);
            break;
    }
}

// Null when no stats manager is wired, so callers have to test it.
ResourceCounts* GameManager::Counts() {
    return statsManager;
}

DisasterTimings GameManager::Timings() const {
    const LevelTemplate* level = SceneTransferObject::LevelInPlay();
    if (!level) return {};
    // The values are matched by position, so their order has to follow the fields of
    // DisasterTimings.
    return {level->fireSpreadTimeMax, level->destructionByFireTimeMax, level->plagueSpreadTimeMax};
}

const engine::Template* GameManager::PlagueEffect() const {
    return eventManager ? eventManager->plagueAnimation : nullptr;
}

void GameManager::DisasterStarted(Disaster kind, SingleTile& tile) {
    if (eventManager) eventManager->TileStruck(kind, tile);
}

// --- goals ---

void GameManager::SetGoal() {
    const LevelTemplate* level = SceneTransferObject::LevelInPlay();
    // With no level the goals keep their former values; nothing is reset.
    if (!level) {
        engine::Log::Error("GameManager: no level in play to take the goals from");
        return;
    }
    CopyResourceGoals(*level, *this);
    villasGoal = level->villasGoal;
}

void GameManager::CheckGoals() {
    const StatsManager* stats = statsManager;
    if (isCompleted) return;
    // An objective of 0 turns this goal off. It is tested ahead of the stats check because it
    // needs no counts.
    const bool wonders = objectiveWonderTiles > 0 && currentWonderTiles == objectiveWonderTiles;
    if (wonders) {
        ObjectiveComplete();
        return;
    }
    if (!stats) return;
    // Pairs each goal with its current count. A goal of 0 is off, and one reached goal is enough:
    // with foodGoal 500 and goldGoal 300, 500 food wins even with no gold.
    const struct {
        int32_t goal;
        int32_t count;
    } goals[] = {{foodGoal, stats->food},   {villasGoal, stats->villas},  {goldGoal, stats->gold},
                 {faithGoal, stats->faith}, {popGoal, stats->population}, {stoneGoal, stats->stone},
                 {woodGoal, stats->wood}};
    for (const auto& g : goals)
        if (g.goal > 0 && g.count >= g.goal) {
            ObjectiveComplete();
            return;
        }
}

// --- player actions ---

void GameManager::ExploreSelectedTile() {
    SingleTile* tile = selectedTile;
    StatsManager* stats = statsManager;
    if (!tile || !stats) return;
    // Both costs are tested before anything changes, so a refused exploration leaves the tile and
    // the counts as they were.
    if (stats->population < explorePopulationCost || stats->food < exploreFoodCost) {
        Refuse(exploreButton, Refusal::ShortOf(*stats, ExploreCosts()));
        return;
    }
    tile->ExploreTile();
    stats->explored += 1;
    tile->TileSelect();
    stats->population -= explorePopulationCost;
    stats->food -= exploreFoodCost;
    // What it cost rises from the cell, one label per resource paid.
    int32_t row = 0;
    // row advances only for a label that is shown. With both costs set, food takes row 0 and
    // population row 1; with no food cost, population takes row 0.
    if (exploreFoodCost > 0)
        tile->CreateResourceIndicator("-" + std::to_string(exploreFoodCost), ResourceType::Food, row++);
    if (explorePopulationCost > 0)
        tile->CreateResourceIndicator("-" + std::to_string(explorePopulationCost), ResourceType::Population,
                                      row++);
    if (hud) hud->PlayParticleEffect(tile->gameObject);
    PlaySound(exploreSound);
}

// False also when there is no build or no counts to judge by.
bool GameManager::Affordable() const {
    const StatsManager* stats = statsManager;
    const SingleBuild* b = selectedBuild;
    if (!stats || !b) return false;
    return stats->Covers(b->Price());
}

// Reads the same Price() as Affordable, so the refusal is worked out from the price that failed
// there.
Refusal GameManager::BuildShortfall() const {
    const SingleBuild* b = selectedBuild;
    if (!statsManager || !b) return {};
    return Refusal::ShortOf(*statsManager, b->Price());
}

void GameManager::BuildSelectedBuilding() {
    SingleTile* tile = selectedTile;
    StatsManager* stats = statsManager;
    MapManager* map = mapManager;
    if (!tile || !selectedBuild || !stats) return;
    if (!map || !selectedBuild->buildingTile) {
        engine::Log::Error("GameManager: cannot build without a map and a building template");
        return;
    }
    if (!Affordable()) {
        Refuse(buildButton, BuildShortfall());
        return;
    }
    // The entry lives in the replaced tile's build list, so read it before the swap.
    const SingleBuild build = *selectedBuild;
    // Paid from the copy. Affordable has just covered the whole price, so the counts are
    // subtracted without further tests.
    stats->population -= build.populationCost;
    stats->food -= build.foodCost;
    stats->wood -= build.woodCost;
    stats->stone -= build.stoneCost;
    stats->gold -= build.goldCost;
    stats->faith -= build.faithCost;

    engine::Object* built = map->SwapTile(tile->corX, tile->corY, build.buildingTile, false, true);
    SingleTile* newTile = MapManager::TileOf(built);
    if (!newTile) {
        engine::Log::Error("GameManager: the building template made no tile");
        return;
    }
    // The swap replaced the old tile, so the local tile pointer is not used from here on; newTile
    // and selectedTile take its place.
    newTile->TileSelect();
    // Only counted here; CheckGoals compares it with the objective on a later Update.
    if (build.isWonder) currentWonderTiles += 1;
    if (hud) hud->PlayParticleEffect(selectedTile ? selectedTile->gameObject : built);
    PlaySound(buildSound);

    const char* questKey = nullptr;  // the stem of the quest counter this building raises
    // Quest counters are kept in the settings under these stems, so a respelled stem would count
    // under a different key. Other buildings leave questKey null and touch no settings.
    switch (static_cast<TileType>(newTile->tileID)) {
        case TileType::Apothecary:
            questKey = "apothecaryWQ";
            break;
        case TileType::Wheat:
            questKey = "wheatsWQ";
            break;
        case TileType::Ship:
            questKey = "boatsWQ";
            break;
        case TileType::GoldMine:
            questKey = "goldminesQ";
            break;
        default:
            break;
    }
    if (questKey) {
        if (engine::ISettings* settings = engine().services.settings)
            settings::AddQuestGoal(*settings, questKey);
    }
    // Separate from the quest switch because the two sets differ: Wheat raises both a quest
    // counter and a stat, House and Sawmill only a stat.
    switch (static_cast<TileType>(newTile->tileID)) {
        case TileType::House:
            stats->slums += 1;
            break;
        case TileType::Sawmill:
            stats->sawmills += 1;
            break;
        case TileType::Wheat:
            stats->wheats += 1;
            break;
        default:
            break;
    }
}

// Nothing is checked, paid or played here, nor in the harvest, butcher and recruit calls below;
// the tile is simply told to act.
void GameManager::ChopSelectedTile() {
    if (selectedTile) selectedTile->ChopTile();
}

void GameManager::HarvestSelectedTile() {
    if (selectedTile) selectedTile->HarvestTile();
}

void GameManager::ButcherSelectedTile() {
    if (selectedTile) selectedTile->ButcherTile();
}

void GameManager::RecruitSelectedTile() {
    if (selectedTile) selectedTile->RecruitTile();
}

// Only asks for confirmation; the building stays until DemolishSelectedTile is called.
void GameManager::DemolishVerification() {
    if (hud) hud->OpenDemolishVerification();
    PlaySound(clickSound);
}

void GameManager::DemolishSelectedTile() {
    if (!selectedTile) return;
    selectedTile->DemolishTile();
    // Played directly because TileAction has no demolish case for PlayActionSound to handle.
    PlaySound(demolishSound);
}

void GameManager::Extinguish() {
    if (selectedTile) selectedTile->ExtinguishTile(true);
}

void GameManager::Cure() {
    if (selectedTile) selectedTile->CureTile(true);
}

// --- refusal feedback ---

void GameManager::ChopNotAffordable(const Refusal& why) {
    Refuse(chopButton, why);
}
void GameManager::HarvestNotAffordable(const Refusal& why) {
    Refuse(harvestButton, why);
}
void GameManager::ButcherNotAffordable(const Refusal& why) {
    Refuse(butcherButton, why);
}
void GameManager::RecruitNotAffordable(const Refusal& why) {
    Refuse(recruitButton, why);
}
void GameManager::FireNotAffordable(const Refusal& why) {
    Refuse(fireButton, why);
}
void GameManager::CureNotAffordable(const Refusal& why) {
    Refuse(cureButton, why);
}

void GameManager::Refuse(engine::Object* button, const Refusal& why) {
    if (refusalFeedback) refusalFeedback->Refuse(button, why);
}

// --- victory ---

void GameManager::ObjectiveComplete() {
    // A second call would start another Victory and queue the result again.
    if (isCompleted) return;
    // Set before the routine starts, since Victory waits first and Update keeps running meanwhile.
    isCompleted = true;
    StartRoutine(Victory(1));
}

// Stores the run and reports how it compares with the earlier best. queued must not be null; it
// receives the upload item. Without settings only levelID is filled in and kept stays false.
GameManager::VictoryResult GameManager::KeepResult(const LevelTemplate& level, double seconds,
                                                   std::string* queued) {
    VictoryResult result;
    result.levelID = level.levelID;
    engine::ISettings* settings = engine().services.settings;
    if (!settings) return result;
    // The queued upload and the best time in one transaction: a kill between them would keep a best
    // time whose result never reaches the board.
    engine::SettingsTransaction won(settings, "keep the won level's result");
    if (sendScore) *queued = sendScore->QueueScore(seconds, level.levelID);
    // Tenths of game seconds; a level never finished counts as 9999.
    const std::string& key = level.levelName;
    // The fraction is cut off, not rounded: 123.47 seconds becomes 1234.
    const int run = static_cast<int>(seconds * 10);
    // Read before SetRegionResult writes the key; afterwards a first win would look like a repeat.
    const bool absent = !settings::Has(*settings, settings::RegionResultKey(key));
    const int32_t previous = settings::GetRegionResultForVictory(*settings, key);
    result.run = run;
    result.firstWin = absent;
    result.previousBest = absent ? 0 : previous;
    result.newBest = absent || run < previous;
    result.best = result.newBest ? run : previous;
    if (result.newBest) {
        settings::SetRegionResult(*settings, key, run);
        engine::Log::Info("Save score:" +
                          std::to_string(settings::GetRegionResultForVictory(*settings, key)));
    }
    if (won.Commit()) {
        result.kept = true;
        // Only now: a save removed before the result is kept could lose the won game altogether.
        if (onResultKept) onResultKept();
    } else {
        // The queued item belonged to the transaction that failed. An empty name makes UploadScore
        // send the result once, unqueued. The other result fields stay filled in, so a listener
        // has to look at kept as well.
        queued->clear();
        engine::Log::Error("GameManager: the won level's result could not be kept; its save is left");
    }
    return result;
}

engine::Routine GameManager::Victory(float wait) {
    co_await engine::Wait{wait};

    const LevelTemplate* level = SceneTransferObject::LevelInPlay();
    const TimeSystem* clock = timeSystem;
    // Read after the wait, while gameSpeed is still unchanged, so game time that passes during the
    // wait is part of the result.
    const double seconds = clock ? clock->seconds : 0;
    std::string queued;
    VictoryResult result;
    if (level) result.levelID = level->levelID;
    if (!level || !clock)
        engine::Log::Error("GameManager: no level or no clock in play, the best time is not kept");
    else
        result = KeepResult(*level, seconds, &queued);

    if (winScreen) winScreen->SetActive(true);
    if (vfxCamera) vfxCamera->transform.localPosition.z = 100;
    if (hud) hud->SetWinScoreText(TimeSystem::FormatYears(seconds));
    if (onVictory) onVictory(result);

    // Started as its own routine, so the steps below do not wait for the server. The time and the
    // item name are passed as arguments, and resetting the fields afterwards does not affect them.
    if (sendScore && level && clock) StartRoutine(sendScore->UploadScore(seconds, level->levelID, queued));

    currentWonderTiles = 0;
    // Stops the countdowns that multiply frame time by this factor.
    gameSpeed = 0;
    foodGoal = 0;
    villasGoal = 0;
    goldGoal = 0;
    faithGoal = 0;
}

// Undoes the camera shift and hides the screen. gameSpeed stays 0 and isCompleted stays true, so
// the finished level neither resumes nor tests its goals again.
void GameManager::CloseWinPanel() {
    engine().time.timeScale = 1;
    if (vfxCamera) vfxCamera->transform.localPosition.z = 0;
    if (winScreen) winScreen->SetActive(false);
}

void GameManager::PlaySound(const engine::AudioClipPtr& clip) {
    // A missing clip or sound manager means silence, so callers pass their clips untested.
    if (clip && soundManager) soundManager->Play(clip);
}

}  // namespace kemet
