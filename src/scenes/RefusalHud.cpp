/*
 * Adds the refusal feedback to a HUD that already stands: a hidden message plate, handed to the
 * HUD as its refusalLine, and a price label on the Explore button. Both are wired once, at build
 * time, so the goal line and the button's caption must exist before BuildRefusalFeedback runs, or
 * the part that needs them is skipped. Without a game the message line is still built, but the
 * button gets no price.
 */
#include "scenes/RefusalHud.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/GameManager.h"
#include "ui/AffordableIndicator.h"
#include "ui/RefusalLine.h"
#include "ui/UIManager.h"

namespace kemet {

namespace {

using engine::LayoutEntry;
using engine::Object;

// The line sizes itself to its text when it shows; it starts as wide as its narrowest.
void BuildLine(UIManager& hud, const engine::LayoutKit& kit, const LayoutEntry& look, GameManager* game) {
    engine::Image* plate = kit.MakeImage(hud.gameObject, look);
    plate->size = {RefusalLine::kHeight * 3, RefusalLine::kHeight};
    engine::Label* text = kit.MakeLabel(plate->gameObject, look["RefusalText"]);
    text->size = {RefusalLine::kHeight * 3, RefusalLine::kHeight - 6};
    auto* line = plate->gameObject->AddComponent<RefusalLine>();
    line->plate = plate;
    line->text = text;
    line->area = hud.gameObject->parent();
    line->game = game;
    line->keepClear = {hud.buildingGO};
    // A HUD without a parent has no area to search, so only the building panel is kept clear.
    if (Object* goal = line->area ? line->area->FindChild("ObjectiveText") : nullptr)
        line->keepClear.push_back(goal);
    hud.refusalLine = line;
    plate->gameObject->SetActive(false);
}

// The caption moves up to make room for the price under it.
void PriceTheExploreButton(Object* button, const engine::LayoutKit& kit, const LayoutEntry& look,
                           const GameManager& game) {
    const Costs costs = game.ExploreCosts();
    auto* face = button ? button->GetComponent<engine::Widget>() : nullptr;
    Object* captionObject = button ? button->FindChild("Text") : nullptr;
    // When neither cost is above 0, the caption keeps its place and no price is added.
    if (!face || !captionObject || (costs.population <= 0 && costs.food <= 0)) return;
    const engine::Vec2 size = face->size;
    auto* caption = captionObject->GetComponent<engine::Label>();
    // Negative y is up. On a button 100 high, the caption becomes 50 high and moves 18 above the
    // middle, while the price, 38 high, goes 22 below it.
    captionObject->transform.localPosition = {0, -size.y * 0.18f, 0};
    caption->size = {size.x - 16, size.y * 0.5f};
    engine::Label* price = kit.MakeLabel(button, look);
    price->gameObject->transform.localPosition = {0, size.y * 0.22f, 0};
    price->size = {size.x - 12, size.y * 0.38f};
    auto* indicator = price->gameObject->AddComponent<AffordableIndicator>();
    indicator->ApplyCost(costs.population, costs.food, 0, 0, 0, 0);
    indicator->statsManager = game.statsManager;
    indicator->paidColor = look.text.color;
    // Asked for last, when the indicator has its costs, stats and colour.
    price->text = indicator->PriceLine(nullptr);
}

}  // namespace

void BuildRefusalFeedback(UIManager& hud, const engine::LayoutKit& kit, const engine::LayoutFile& layout,
                          GameManager* game) {
    BuildLine(hud, kit, layout["Hud/RefusalLine"], game);
    if (game)
        PriceTheExploreButton(hud.discoverButton, kit, layout["Hud/TileActions/discoverButton/exploreCost"],
                              *game);
}

}  // namespace kemet
