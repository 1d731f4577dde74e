#include "ui/DisasterBanner.h"

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "board/kinds/FloodedTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/TileType.h"
#include "play/EventManager.h"
#include "sound/SoundManager.h"

namespace kemet {

namespace {

const char* LineKey(Disaster kind) {
    switch (kind) {
        case Disaster::Fire:
            return "banner.fire";
        case Disaster::Flood:
            return "banner.flood";
        case Disaster::Plague:
            return "banner.plague";
        case Disaster::None:
            break;
    }
    return "";
}

}  // namespace

void DisasterBanner::Start() {
    if (lines_.empty()) Hide();
    Guard(false);
}

void DisasterBanner::OnDestroy() {
    // Cleared only while it still points here, so another banner registered in the meantime keeps
    // its alerts.
    if (events && events->alerts == this) events->alerts = nullptr;
}

// For example, "House" at x 3, y 6 gives "House (7, 4)".
std::string DisasterBanner::Place(const std::string& name, int32_t x, int32_t y) {
    // The map lays a cell's y out as its column and its x as its row.
    return name + " (" + std::to_string(y + 1) + ", " + std::to_string(x + 1) + ")";
}

std::string DisasterBanner::NameOf(const SingleTile& tile) const {
    // A flood is named by the tile it lies on.
    const SingleTile* named = &tile;
    if (tile.gameObject->GetComponent<FloodedTile>() && tile.originalTile)
        if (const SingleTile* under = MapManager::TileOf(tile.originalTile)) named = under;
    const engine::Localization* loc = engine().services.localization;
    // The camp is the settlement's main building: "Flood at Camp" would read as a place of that name.
    const std::string key = !named->isExplored                  ? "banner.unexplored"
                            : named->tileType == TileType::Camp ? "banner.mainBuilding"
                                                                : named->tileName;
    return engine::Localize(loc, key);
}

std::string DisasterBanner::Compose(const Line& l) const {
    const engine::Localization* loc = engine().services.localization;
    auto text = [loc](const std::string& key) { return engine::Localize(loc, key); };
    std::string out = engine::FillArgument(text(LineKey(l.kind)), "{0}", l.place);
    if (l.spreads > 0)
        out = engine::FillArgument(engine::FillArgument(text("banner.spread"), "{0}", out), "{1}",
                                   std::to_string(l.spreads));
    return out;
}

void DisasterBanner::Outbreak(Disaster kind, const SingleTile& tile) {
    if (kind == Disaster::None) return;
    // The place is composed now, so a waiting line keeps the name its tile had at the outbreak.
    lines_.push_back({kind, tile.corX, tile.corY, Place(NameOf(tile), tile.corX, tile.corY), 0});
    if (lines_.size() == 1) Show();
}

// With no line of the kind queued the loop runs out and the spread goes untold.
void DisasterBanner::Spread(Disaster kind, const SingleTile&) {
    // The newest line of the kind takes the count: the fire it tells of is most likely the one growing.
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->kind != kind) continue;
        ++it->spreads;
        // Only the front line is on screen. It is composed again without Show, which would restart
        // its time and repeat its sound; a waiting line gets its count when Show composes it.
        if (&*it == &lines_.front()) {
            text_ = Compose(*it);
            if (line) line->text = text_;
        }
        return;
    }
}

void DisasterBanner::Update(float dt) {
    // The guard waits for a finger, which runs on real time even while the game is paused.
    if (guardLeft_ > 0) {
        guardLeft_ -= engine().time.unscaledDeltaTime;
        if (guardLeft_ <= 0) Guard(false);
    }
    if (lines_.empty()) return;
    shownFor_ += dt;
    const float limit = lines_.size() > 1 ? kShowSecondsWhileOthersWait : kShowSeconds;
    if (shownFor_ < limit) return;
    Next();
    // Gone by itself, not by a tap on it: a tap aimed at it may be on its way.
    if (lines_.empty()) Guard(true);
}

void DisasterBanner::Guard(bool on) {
    guardLeft_ = on ? kTapGuardSeconds : 0;
    if (tapGuard) tapGuard->SetActive(on);
}

void DisasterBanner::Tap() {
    if (lines_.empty()) return;
    // A copy, because Next pops the line before its tile is looked up.
    const Line tapped = lines_.front();
    Next();
    SingleTile* tile = map ? map->TileAt(tapped.x, tapped.y) : nullptr;
    if (!tile) return;
    // As a finger on the tile would select it, so a tile that takes no taps now is not selected either.
    if (auto* button = tile->gameObject->GetComponent<engine::Button>())
        button->Press();
    else
        tile->ClickTileSelect();
}

bool DisasterBanner::StillRaging(const Line& l) const {
    const SingleTile* tile = map ? map->TileAt(l.x, l.y) : nullptr;
    if (!tile) return map == nullptr;  // without a map nothing can be checked
    switch (l.kind) {
        case Disaster::Fire:
            return tile->isOnFire;
        case Disaster::Plague:
            return tile->isPlagued;
        case Disaster::Flood:
            return tile->gameObject->GetComponent<FloodedTile>() != nullptr;
        case Disaster::None:
            break;
    }
    return false;
}

// Needs a non-empty queue, which both callers check first.
void DisasterBanner::Next() {
    lines_.pop_front();
    // Lines whose disaster ended while they waited are dropped unseen.
    while (!lines_.empty() && !StillRaging(lines_.front()))
        lines_.pop_front();
    if (lines_.empty())
        Hide();
    else
        Show();
}

void DisasterBanner::Show() {
    const Line& l = lines_.front();
    shownFor_ = 0;
    Guard(false);  // the plate itself is back in that place
    text_ = Compose(l);
    if (line) line->text = text_;
    if (icon)
        icon->sprite = l.kind == Disaster::Fire    ? fireIcon
                       : l.kind == Disaster::Flood ? floodIcon
                                                   : plagueIcon;
    if (plate) plate->SetActive(true);
    PlayFor(l.kind);
}

void DisasterBanner::Hide() {
    text_.clear();
    if (line) line->text.clear();
    if (plate) plate->SetActive(false);
}

void DisasterBanner::PlayFor(Disaster kind) {
    const engine::AudioClipPtr& clip = kind == Disaster::Fire    ? fireSound
                                       : kind == Disaster::Flood ? floodSound
                                                                 : plagueSound;
    if (clip && soundManager) soundManager->Play(clip);
}

}  // namespace kemet
