#include "board/SingleTile.h"

#include <stdexcept>
#include <string>

#include "board/FloatingGain.h"
#include "board/MapManager.h"
#include "board/TileDisplay.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "model/SettingsKeys.h"

namespace kemet {

namespace {

// Where the floating text goes, relative to the tile.
constexpr float kIndicatorScale = 9.64f;
constexpr float kIndicatorDepth = -200;
// A label's height and a little gap, in the unscaled units of the template.
constexpr float kIndicatorRowStep = 3.8f;

}  // namespace

void SingleTile::Awake() {
    beingDestroyed = false;
    productionMultiplier = 1;
    // The description is prepared once, here: the hand-written text of a key, or the production
    // description when there is none.
    const engine::Localization* loc = engine().services.localization;
    if (!tileDescription.empty())
        tileDescription = loc ? loc->Get(tileDescription) : tileDescription;
    else
        tileDescription = SetDescription(*this, loc);
}

// --- the map's seams ---

ITileDisplay* SingleTile::Display() const {
    return mapManager ? mapManager->tileDisplay : nullptr;
}

ResourceCounts* SingleTile::Counts() const {
    ITileGame* game = Game();
    return game ? game->Counts() : nullptr;
}

DisasterTimings SingleTile::Timings() const {
    const ITileGame* game = Game();
    return game ? game->Timings() : DisasterTimings{};
}

engine::ISettings* SingleTile::Settings() const {
    return engine().services.settings;
}

void SingleTile::RaiseStoredCounter(std::string_view questName) const {
    if (engine::ISettings* s = Settings()) settings::AddQuestGoal(*s, questName);
}

void SingleTile::Refuse(TileAction action, const Refusal& why) const {
    if (ITileGame* game = Game()) game->RefuseAction(action, why);
}

void SingleTile::RefuseShort(TileAction action, CurrencyType resource, int32_t need) const {
    const ResourceCounts* counts = Counts();
    // Without counts nothing can be said to be short: the shake alone.
    Refuse(action, counts ? Refusal::ShortOf(*counts, resource, need) : Refusal{});
}

void SingleTile::PlayActionSound(TileAction action) const {
    if (ITileGame* game = Game()) game->PlayActionSound(action);
}

// --- virtual operations with no base behaviour ---

int32_t SingleTile::CalculateRangeProduction() {
    throw std::logic_error("CalculateRangeProduction is not implemented for tile " + tileName);
}

engine::Object* SingleTile::RevealEffect() {
    throw std::logic_error("RevealEffect is not implemented for tile " + tileName);
}

// --- selection ---

void SingleTile::ClickTileSelect() {
    TileSelect();
    if (ITileGame* game = Game()) game->PulseSelection();
}

void SingleTile::TileSelect() {
    ITileGame* game = Game();
    ITileDisplay* display = Display();
    if (game) game->selectedTile = this;
    if (display) display->DisplayTileActions();
    if (tileType == TileType::Sacred && isExplored) {
        if (MapManager* map = Map(); map && map->startTutorialDialogue)
            map->startTutorialDialogue(kSacredTutorial);
    }
    if (display) {
        if (isExplored) {
            const engine::Localization* loc = engine().services.localization;
            display->DisplayTileName((loc ? loc->Get(tileName) : tileName) + " <sprite name=\"info\">");
        } else {
            display->DisplayTileName("???");
        }
    }
    if (game) game->ShowSelection(transform(), rangeSize);
    if (display) display->DisplayResourceIndicator();
}

void SingleTile::ExploreTile() {
    isExplored = true;
    shownSprite = tileSprite;
}

void SingleTile::SetCoordinates(int32_t x, int32_t y) {
    corX = x;
    corY = y;
}

void SingleTile::ShowFog(int32_t index, const std::string& sprite) {
    fogOfWarIndex = index;
    fogSprite = sprite;
}

// --- floating text ---

void SingleTile::CreateResourceIndicator(const std::string& text, ResourceType res, int32_t row) {
    if (!resourceIndicator) return;  // a tile without the template shows no text
    // Three levels up: past the map container, so the label is drawn above the whole board.
    engine::Object* parent = gameObject->parent();
    for (int level = 0; level < 2 && parent; ++level)
        parent = parent->parent();
    engine::Object* o = engine().Instantiate(*resourceIndicator, parent);
    o->transform.localScale = {kIndicatorScale, kIndicatorScale, 1};
    o->transform.localPosition = {transform().localPosition.x, transform().localPosition.y, kIndicatorDepth};
    if (IFloatingGain* indicator = o->GetComponentInChildren<IFloatingGain>())
        indicator->SetFloatingText(text, gameObject, res);
    else
        engine::Log::Warning("The resource indicator of " + tileName + " has no ResourceIndicator");
    o->transform.localPosition.y += static_cast<float>(row) * kIndicatorRowStep * kIndicatorScale;
}

// --- production helpers ---

bool SingleTile::CycleDue(float dt, bool realTime) {
    actionTimer -= realTime ? dt : dt * GameSpeed();
    return actionTimer <= 0 && !isOnFire;
}

void SingleTile::EndCycle() {
    if (ITileDisplay* display = Display()) display->UpdateStats();
    actionTimer = actionTimerMax;
}

int32_t SingleTile::Scaled(int32_t amount) const {
    return static_cast<int32_t>(static_cast<float>(amount) * productionMultiplier);
}

int32_t SingleTile::RangeTotal(int32_t base, int32_t count) const {
    return Scaled(base + rangeBonus * count);
}

int32_t SingleTile::CountNeighbours(bool ring, bool (*matches)(TileType)) const {
    const MapManager* map = Map();
    if (!map) return 0;
    // The grid's own neighbourhoods (GetAdjacentTiles, GetTilesAround) without building a list:
    // cells outside the grid are simply missing.
    static constexpr int kSteps[8][2] = {{1, 0},  {-1, 0},  {0, 1}, {0, -1},
                                         {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    const int n = ring ? 8 : 4;
    int32_t count = 0;
    for (int i = 0; i < n; ++i) {
        const SingleTile* t = map->TileAt(corX + kSteps[i][0], corY + kSteps[i][1]);
        if (t && t->isExplored && matches(t->tileType)) ++count;
    }
    return count;
}

void SingleTile::ShowProgress(CurrencyType resource, int32_t amount) const {
    if (ITileDisplay* display = Display())
        display->UpdateResrouceIndicator(actionTimer, actionTimerMax, resource, amount);
}

void SingleTile::ShowProgressAdditional(CurrencyType resource, int32_t amount) const {
    if (ITileDisplay* display = Display())
        display->UpdateResrouceIndicatorAdditional(actionTimer, actionTimerMax, resource, amount);
}

// --- shared by the actions ---

void SingleTile::ChopTree(int32_t cost, const TileTemplate* meadow) {
    ResourceCounts* counts = Counts();
    if (!counts || counts->population < cost) {
        RefuseShort(TileAction::Chop, CurrencyType::population, cost);
        return;
    }
    CreateResourceIndicator("+" + std::to_string(woodProduction), ResourceType::Wood);
    counts->wood += woodProduction;
    counts->population -= cost;
    LeaveMeadow(meadow);  // the tree stays underneath
    engine::Log::Info("Chop tree quest");
    RaiseStoredCounter("treesQ");
    RaiseStoredCounter("treesWQ");
    counts->choppedTrees += 1;
    PlayActionSound(TileAction::Chop);
}

void SingleTile::LeaveMeadow(const TileTemplate* meadow) {
    MapManager* map = Map();
    if (!map) return;
    engine::Object* o = map->SwapTile(corX, corY, meadow, false, true);
    if (SingleTile* t = MapManager::TileOf(o)) {
        t->ExploreTile();
        t->TileSelect();
    }
}

engine::Object* SingleTile::SpawnEffect(const engine::Template* effect) {
    if (!effect) return nullptr;
    // Under the tile, so the effect goes with the tile object when it is replaced.
    engine::Object* o = engine().Instantiate(*effect, gameObject);
    o->transform.localPosition = {0, 0, 0};
    return o;
}

void SingleTile::DestroyEffect(engine::Object*& effect, uint64_t id) {
    engine::Object* live = effect && id ? engine().FindById(id) : nullptr;
    if (live && live == effect && !live->destroyPending()) engine().Destroy(live);
    effect = nullptr;
}

// --- demolition ---

void SingleTile::DemolishTile() {
    MapManager* map = Map();
    if (!map) return;
    if (tileID == ToInt(TileType::Apothecary) || tileID == ToInt(TileType::Well)) {
        if (WellTile* well = gameObject->GetComponent<WellTile>()) well->RemoveProtection();
    }
    // A refused cure (too little food) does not stop the demolition; the plague goes with the building,
    // so it leaves the count of disasters under way all the same.
    if (isPlagued) CureTile(true);
    if (isPlagued) {
        const int32_t count = --map->disasterCount;
        isPlagued = false;
        engine::Log::Info("Plague gone with its building, disaster count = " + std::to_string(count));
    }
    engine::Object* now = map->SwapToOriginalTile(gameObject);
    if (SingleTile* t = MapManager::TileOf(now)) t->TileSelect();
}

}  // namespace kemet
