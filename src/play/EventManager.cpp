/*
 * Keeps a risk from 0 to 100 for fire, flood and plague, and strikes the map with one of them when
 * a countdown runs out. A routine begun in Start rescans the map every kRiskPeriod and leaves the
 * risks and the counts of struck tiles in fields. Update reads those fields each frame: it feeds
 * the gauges, draws the next kind once the countdown is below kWarningTime, and below zero picks
 * the start tiles and strikes them. TileStruck then passes each reported tile to the alerts as an
 * outbreak or a spread.
 */
#include "play/EventManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "play/DisasterAlerts.h"
#include "play/DisasterManipulator.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "sound/SoundManager.h"

namespace kemet {

// The manager that woke last, or null once that one is destroyed.
EventManager* EventManager::current = nullptr;

namespace {

// One flag per tile kind, so the scan of the map asks a table instead of searching a list per cell.
using KindTable = std::array<bool, kLastTileKind + 1>;

// Kinds outside 0 to kLastTileKind are dropped, since they would index past the table.
KindTable TableOf(const std::vector<TileType>& kinds) {
    KindTable table{};
    for (TileType k : kinds) {
        const int32_t i = static_cast<int32_t>(k);
        if (i >= 0 && i <= kLastTileKind) table[static_cast<size_t>(i)] = true;
    }
    return table;
}

// An id outside the table counts as not listed, so any tileID may be asked for.
bool InTable(const KindTable& table, int32_t id) {
    return id >= 0 && id <= kLastTileKind && table[static_cast<size_t>(id)];
}

}  // namespace

void EventManager::Awake() {
    current = this;
}

void EventManager::OnDestroy() {
    // Another manager may have woken since and taken the pointer over; it must stay registered.
    if (current == this) current = nullptr;
}

void EventManager::Start() {
    SetInitialCounts();
    selectedDisaster = Disaster::None;
    // Only the first countdown uses initialMaxTime; after a strike Update restarts from maxTime.
    time = initialMaxTime;
    StartRoutine(RiskLoop());
}

// Leaves a running countdown alone: a new maxTime counts from the next strike, and a new
// initialMaxTime only if set before Start.
void EventManager::SetDisasterTimes(float newMaxTime, float newInitialMaxTime) {
    maxTime = newMaxTime;
    initialMaxTime = newInitialMaxTime;
}

DisasterManipulator* EventManager::ManipulatorOf(Disaster disaster) const {
    switch (disaster) {
        case Disaster::Flood:
            return floodManipulator;
        case Disaster::Fire:
            return fireManipulator;
        case Disaster::Plague:
            return plagueManipulator;
        case Disaster::None:
            break;
    }
    return nullptr;
}

void EventManager::SetInitialCounts() {
    const LevelTemplate* level = SceneTransferObject::LevelInPlay();
    if (!level) {
        engine::Log::Error("EventManager: no level in play to take the disaster counts from");
        return;
    }
    initialFireCount = level->initialFireCount;
    initialFloodCount = level->initialFloodCount;
    initialPlagueCount = level->initialPlagueCount;
    // A kind switched off for the level shows no gauge.
    if (initialFireCount <= 0 && fireManipulator) fireManipulator->gameObject->SetActive(false);
    if (initialFloodCount <= 0 && floodManipulator) floodManipulator->gameObject->SetActive(false);
    if (initialPlagueCount <= 0 && plagueManipulator) plagueManipulator->gameObject->SetActive(false);
}

// The correction to a level's base number of start tiles: one fewer up to a risk of 32, none from
// 33 to 66, three more from 67.
int32_t EventManager::GetDisasterCount(int32_t riskCount) {
    if (riskCount <= 32) return -1;
    if (riskCount <= 66) return 0;
    return 3;
}

engine::Routine EventManager::RiskLoop() {
    for (;;) {
        co_await engine::Wait{kRiskPeriod};
        UpdateRisks();
    }
}

// Remembers each cell's tile between scans, so TileOf runs only when the cell holds another object
// than last time. The index must lie inside cellCache_, which UpdateRisks sizes before its walk.
const SingleTile* EventManager::CachedTile(size_t index, const engine::Object* object) {
    CellCache& c = cellCache_[index];
    // The id tells a new object apart from one that took a destroyed object's address.
    if (c.object != object || !object || c.objectId != object->id()) {
        c.object = object;
        c.objectId = object ? object->id() : 0;
        c.tile = MapManager::TileOf(object);
    }
    return c.tile;
}

// Each risk starts at 11 and gains 1 per built tile, or 5 if the tile's kind boosts that disaster;
// each protecting building then takes off 20. With 20 built tiles, 4 of them boosting fire and one
// a well, fire gets 11 + 16 + 20 = 47, less 20, so 27.
void EventManager::UpdateRisks() {
    const MapManager* map = mapManager;
    if (!map) return;
    const KindTable fireBoost = TableOf(fireBoostingTiles);
    const KindTable floodBoost = TableOf(floodBoostingTiles);
    const KindTable plagueBoost = TableOf(plagueBoostingTiles);
    int32_t fireSum = 11, floodSum = 11, plagueSum = 11;
    int32_t fireReduction = 0, floodReduction = 0, plagueReduction = 0;
    // The sums do not depend on the order; walk the grid in its storage order.
    const int32_t width = map->map.width(), height = map->map.height();
    cellCache_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    size_t index = 0;
    int32_t burning = 0, flooded = 0, sick = 0;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y, ++index) {
            const SingleTile* t = CachedTile(index, map->map(x, y));
            if (!t) continue;
            // Struck tiles are counted before the isBuild test, so tiles without a building count
            // too.
            burning += t->isOnFire;
            sick += t->isPlagued;
            flooded += t->tileID == static_cast<int32_t>(TileType::Flood);
            if (!t->isBuild) continue;
            const int32_t id = t->tileID;
            fireSum += InTable(fireBoost, id) ? 5 : 1;
            floodSum += InTable(floodBoost, id) ? 5 : 1;
            plagueSum += InTable(plagueBoost, id) ? 5 : 1;
            if (id == static_cast<int32_t>(TileType::Well)) fireReduction += 20;
            if (id == static_cast<int32_t>(TileType::Dam)) floodReduction += 20;
            if (id == static_cast<int32_t>(TileType::Apothecary)) plagueReduction += 20;
        }
    // The cap comes first: one protecting building always shows.
    fireRisk = std::max(0, std::min(fireSum, 100) - fireReduction);
    // With a sum of 211 and one dam this gives 100 - 20 = 80; subtracting before the cap would
    // leave 100 and hide the dam.
    floodRisk = std::max(0, std::min(floodSum, 100) - floodReduction);
    plagueRisk = std::max(0, std::min(plagueSum, 100) - plagueReduction);
    fireRaging = burning;
    floodRaging = flooded;
    plagueRaging = sick;
}

// A lottery list in which a kind appears once per full ten points of risk, plus once. Risks of 0,
// 57 and 100 give 1, 6 and 11 entries, so the second kind is drawn 6 times in 18. Even at risk 0 a
// kind keeps one entry, unless its level count is zero or less.
std::vector<Disaster> EventManager::PossibleDisasters() const {
    std::vector<Disaster> entries;
    auto add = [&entries](Disaster kind, int32_t count, int32_t risk) {
        if (count <= 0 || risk < -9) return;
        const int32_t n = risk / 10 + 1;
        entries.insert(entries.end(), static_cast<size_t>(std::max(n, 0)), kind);
    };
    add(Disaster::Flood, initialFloodCount, floodRisk);
    add(Disaster::Fire, initialFireCount, fireRisk);
    add(Disaster::Plague, initialPlagueCount, plagueRisk);
    return entries;
}

void EventManager::Update(float dt) {
    const float gameSpeed = gameSpeedSource ? gameSpeedSource->GameSpeed() : 1.0f;
    // At game speed 0 the countdown stands still, while the gauges below are still refreshed.
    time -= dt * gameSpeed;

    if (floodManipulator) floodManipulator->DisplayRisk(floodRisk, floodRaging);
    if (fireManipulator) fireManipulator->DisplayRisk(fireRisk, fireRaging);
    if (plagueManipulator) plagueManipulator->DisplayRisk(plagueRisk, plagueRaging);

    // Drawn once per countdown: the choice holds until the strike sets it back to None.
    if (time < kWarningTime && selectedDisaster == Disaster::None) {
        const std::vector<Disaster> entries = PossibleDisasters();
        // No kind qualifies: nothing is chosen and nothing fires, however far the countdown falls.
        if (entries.empty()) return;
        engine::Log::Info("PossibleDisasters count - " + std::to_string(entries.size()));
        const int index = engine().random().Range(0, static_cast<int>(entries.size()));
        selectedDisaster = entries[static_cast<size_t>(index)];
        if (DisasterManipulator* gauge = ManipulatorOf(selectedDisaster)) gauge->IndicateDisaster();
    }

    if (time < 0) {
        time = maxTime;
        // Must precede the Initiate calls, which strike whatever eventStartTiles holds.
        FillStartEventTiles(selectedDisaster);
        switch (selectedDisaster) {
            case Disaster::Plague:
                InitiatePlague();
                engine::Log::Info("Plague");
                break;
            case Disaster::Fire:
                InitiateFire();
                engine::Log::Info("Fire");
                break;
            case Disaster::Flood:
                InitiateFlood();
                engine::Log::Info("Flood");
                break;
            case Disaster::None:
                break;
        }
        selectedDisaster = Disaster::None;
    }
}

void EventManager::FillStartEventTiles(Disaster disaster) {
    if (const LevelTemplate* level = SceneTransferObject::LevelInPlay()) {
        initialFireCount = level->initialFireCount;
        initialFloodCount = level->initialFloodCount;
        initialPlagueCount = level->initialPlagueCount;
    }
    eventStartTiles.clear();
    const MapManager* map = mapManager;
    if (!map || disaster == Disaster::None) return;
    const std::vector<engine::Object*> candidates = map->GetAvailableInitialDisasterTiles(disaster);

    int32_t base = 0, risk = 0;
    switch (disaster) {
        case Disaster::Flood:
            base = initialFloodCount;
            risk = floodRisk;
            break;
        case Disaster::Fire:
            base = initialFireCount;
            risk = fireRisk;
            break;
        case Disaster::Plague:
            base = initialPlagueCount;
            risk = plagueRisk;
            break;
        case Disaster::None:
            return;
    }
    // A base of 4 at risk 70 wants 7 tiles, but gets 5 if only 5 candidates exist. A base of 1 at
    // risk 20 wants 0, and then no tile is struck.
    const int32_t wanted = base + GetDisasterCount(risk);
    const int32_t target = std::min(wanted, static_cast<int32_t>(candidates.size()));
    // Candidates are distinct cells, so the set always fills up to the target.
    while (static_cast<int32_t>(eventStartTiles.size()) < target) {
        // A tile drawn twice is skipped and the draw repeated, so the chosen tiles are distinct.
        const int index = engine().random().Range(0, static_cast<int>(candidates.size()));
        engine::Object* tile = candidates[static_cast<size_t>(index)];
        if (std::find(eventStartTiles.begin(), eventStartTiles.end(), tile) == eventStartTiles.end())
            eventStartTiles.push_back(tile);
    }
}

void EventManager::InitiateFire() {
    // Raised only around the loop, so that a TileStruck call made while the tiles are being lit
    // counts as an outbreak.
    striking_ = true;
    for (engine::Object* o : eventStartTiles)
        if (SingleTile* t = MapManager::TileOf(o)) t->CreateFire();
    striking_ = false;
    // With alerts set, the strike's sound is not played here.
    if (!alerts) PlaySound(fireSound);
}

void EventManager::InitiateFlood() {
    striking_ = true;
    for (engine::Object* o : eventStartTiles)
        if (SingleTile* t = MapManager::TileOf(o)) t->CreateFlood(1, 0);
    striking_ = false;
    if (!alerts) PlaySound(floodSound);
}

void EventManager::InitiatePlague() {
    striking_ = true;
    for (engine::Object* o : eventStartTiles)
        if (SingleTile* t = MapManager::TileOf(o)) t->CreatePlague();
    striking_ = false;
    if (!alerts) PlaySound(plagueSound);
}

// Tells an outbreak from a spread by striking_ alone, so a strike must be reported before its
// Initiate loop ends; a later report counts as a spread.
void EventManager::TileStruck(Disaster kind, const SingleTile& tile) {
    if (!alerts) return;
    if (striking_)
        alerts->Outbreak(kind, tile);
    else
        alerts->Spread(kind, tile);
}

void EventManager::PlaySound(const engine::AudioClipPtr& clip) {
    if (clip && soundManager) soundManager->Play(clip);
}

}  // namespace kemet
