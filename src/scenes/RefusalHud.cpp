#include "scenes/RefusalHud.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/GameManager.h"
#include "scenes/UiKit.h"
#include "ui/AffordableIndicator.h"
#include "ui/RefusalLine.h"
#include "ui/UIManager.h"

namespace kemet {

namespace {

using engine::Color;
using engine::Object;

const Color kInk = Color::Hex(0x2a170c);
const Color kLight = Color::Hex(0xfbf4e1);

void BuildLine(UIManager& hud, const engine::SpriteLibrary& sprites, GameManager* game) {
    engine::Image* plate =
        ui::MakeImage(hud.gameObject, "RefusalLine", {0, 0}, {RefusalLine::kHeight * 3, RefusalLine::kHeight},
                      Color::White(), sprites.Get("counter_bg"));
    engine::Label* text = ui::MakeLabel(plate->gameObject, "RefusalText", {0, -1},
                                        {RefusalLine::kHeight * 3, RefusalLine::kHeight - 6}, "", 20, kLight);
    text->autoSize = true;
    text->minSize = 14;  // the smallest text a phone shows readably
    text->wrap = false;
    auto* line = plate->gameObject->AddComponent<RefusalLine>();
    line->plate = plate;
    line->text = text;
    line->area = hud.gameObject->parent();
    line->game = game;
    line->keepClear = {hud.buildingGO};
    if (Object* goal = line->area ? line->area->FindChild("ObjectiveText") : nullptr)
        line->keepClear.push_back(goal);
    hud.refusalLine = line;
    plate->gameObject->SetActive(false);
}

// The caption moves up to make room for the price under it.
void PriceTheExploreButton(Object* button, const GameManager& game) {
    const Costs costs = game.ExploreCosts();
    auto* face = button ? button->GetComponent<engine::Widget>() : nullptr;
    Object* captionObject = button ? button->FindChild("Text") : nullptr;
    if (!face || !captionObject || (costs.population <= 0 && costs.food <= 0)) return;
    const engine::Vec2 size = face->size;
    auto* caption = captionObject->GetComponent<engine::Label>();
    captionObject->transform.localPosition = {0, -size.y * 0.18f, 0};
    caption->size = {size.x - 16, size.y * 0.5f};
    engine::Label* price = ui::MakeLabel(button, "exploreCost", {0, size.y * 0.22f},
                                         {size.x - 12, size.y * 0.38f}, "", 16, kInk);
    price->autoSize = true;
    price->minSize = 14;
    price->wrap = false;
    auto* indicator = price->gameObject->AddComponent<AffordableIndicator>();
    indicator->ApplyCost(costs.population, costs.food, 0, 0, 0, 0);
    indicator->statsManager = game.statsManager;
    indicator->paidColor = kInk;
    price->text = indicator->PriceLine(nullptr);
}

}  // namespace

void BuildRefusalFeedback(UIManager& hud, const engine::SpriteLibrary& sprites, GameManager* game) {
    BuildLine(hud, sprites, game);
    if (game) PriceTheExploreButton(hud.discoverButton, *game);
}

}  // namespace kemet
