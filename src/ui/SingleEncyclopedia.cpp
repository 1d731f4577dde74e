/*
 * Fills an encyclopedia row from its build option when the row starts, and folds its detail open
 * and shut. SetEncyclopediaContent writes the labels, taking the cost and the required tile from
 * the two Generate methods; those only return text, so they can be called without any labels
 * wired.
 */
#include "ui/SingleEncyclopedia.h"

#include "board/SingleBuild.h"
#include "board/SingleTile.h"
#include "board/TileManager.h"
#include "board/TileTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/UIManager.h"

namespace kemet {

namespace {

void Write(engine::Label* label, const std::string& text) {
    if (label) label->text = text;
}

// A missing option or tile reads as None, so callers can compare the kind without checking for
// null.
TileType KindOf(const SingleBuild* b) {
    return b && b->buildingTile ? b->buildingTile->tile.tileType : TileType::None;
}

}  // namespace

std::string SingleEncyclopedia::Localized(const std::string& key) const {
    // The engine is reached only when the component sits on an object; otherwise the lookup gets
    // no localization.
    const engine::Localization* text = gameObject ? engine().services.localization : nullptr;
    return engine::Localize(text, key);
}

void SingleEncyclopedia::Start() {
    if (!disaster) SetEncyclopediaContent();
}

void SingleEncyclopedia::SetEncyclopediaContent() {
    if (!building) return;
    Write(tileName, Localized(building->buildingName));
    if (building->buildingTile)
        Write(description, SingleTile::SetDescription(building->buildingTile->tile,
                                                      gameObject ? engine().services.localization : nullptr));
    Write(cost, GenerateCost());
    Write(requiredTile, GenerateRequiredType());
}

std::string SingleEncyclopedia::GenerateCost() const {
    if (!building) return "";
    // The camp is where a level starts, never bought.
    if (KindOf(building) == TileType::Camp) return Localized("game.none");
    return UIManager::CostLine(*building);
}

std::string SingleEncyclopedia::GenerateRequiredType() const {
    if (!building) return "";
    // Answered before the option's own fields are read, so whatever they hold does not change the
    // sawmill's text.
    if (KindOf(building) == TileType::Sawmill) return Localized("game.trees");
    TileType kind = building->requieredTileType;
    // The required tile type comes first; the place type counts only when that is None.
    if (kind == TileType::None) kind = building->requiredPlaceType;
    if (kind == TileType::None) return Localized("game.none");
    // Content refuses a row whose kind has no template; should one slip through it reads as none.
    if (!tileTemplates || !tileTemplates->HasTemplate(kind)) return Localized("game.none");
    return Localized(tileTemplates->at(kind)->tile.tileName);
}

void SingleEncyclopedia::ToggleDetail() {
    // The state is read from the detail itself before it is switched, so the icon shows the state
    // being entered: a folded row opens and gets dropUp.
    const bool showing = encyclopediaDetail && encyclopediaDetail->activeSelf();
    if (encyclopediaDetail) encyclopediaDetail->SetActive(!showing);
    if (dropdownIcon) dropdownIcon->sprite = showing ? dropDown : dropUp;
}

}  // namespace kemet
