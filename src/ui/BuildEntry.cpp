#include "ui/BuildEntry.h"

#include "board/SingleBuild.h"
#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "ui/UIManager.h"

namespace kemet {

void BuildEntry::Start() {
    buttonImage = gameObject->GetComponent<engine::Image>();
}

bool BuildEntry::Affordable() const {
    const StatsManager* s = statsManager;
    if (!s || !build) return true;
    return s->Covers(build->Price());
}

void BuildEntry::FixedUpdate() {
    if (!buttonImage) return;
    buttonImage->sprite = Affordable() ? activeSprite : inactiveSprite;
}

void BuildEntry::Press() {
    DisplayBuildingDetail();
    // After the detail opened, so the line keeps clear of its Build button.
    if (!Affordable() && statsManager && build && hud)
        hud->Refuse(gameObject, Refusal::ShortOf(*statsManager, build->Price()));
}

void BuildEntry::DisplayBuildingDetail() {
    if (!build) return;
    // The building has not woken, so its description comes from its template's record.
    if (build->buildingTile)
        build->buildingDesc =
            SingleTile::SetDescription(build->buildingTile->tile, engine().services.localization);
    if (game) game->selectedBuild = build;
    if (hud) hud->DisplaySelectedBulding();
}

}  // namespace kemet
