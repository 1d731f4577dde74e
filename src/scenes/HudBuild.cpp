#include "scenes/HudBuild.h"

#include <memory>
#include <string>
#include <vector>

#include "board/SingleBuild.h"
#include "board/TileTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "model/TileType.h"
#include "play/GameManager.h"
#include "play/ResourceButton.h"
#include "play/TimeSystem.h"
#include "scenes/LayoutContent.h"
#include "scenes/UiKit.h"
#include "ui/AffordableIndicator.h"
#include "ui/BuildEntry.h"
#include "ui/DateLine.h"
#include "ui/ParticleEffect.h"
#include "ui/ScrollIndicator.h"
#include "ui/UIManager.h"

namespace kemet {

namespace {

using engine::LayoutEntry;
using engine::Object;

// What the HUD's steps share: its layout (content/layout/hud.json), the root and the HUD being wired.
struct HudBuild {
    engine::Engine& e;
    Object* canvas;
    const LayoutContent& layouts;
    const engine::LayoutFile& layout;
    engine::LayoutKit kit;
    GameManager* game;
    Object* root = nullptr;
    UIManager* hud = nullptr;

    const LayoutEntry& operator[](std::string_view path) const { return layout[path]; }
    // A game operation for a button; nothing without a game.
    std::function<void()> Game(void (GameManager::*op)()) const {
        return [game = game, op] {
            if (game) (game->*op)();
        };
    }
};

// One resource counter: plate, icon and number; a press shows the average production per month.
engine::Label* Counter(const HudBuild& b, const char* name, const char* icon, CurrencyType type, int index,
                       engine::Label* averageText, Object* averageDialog,
                       const std::shared_ptr<ResourceButton*>& shownBy) {
    const LayoutEntry& look = b["Hud/Counter"];
    engine::Image* plate = b.kit.MakeImage(b.root, look, name);
    plate->gameObject->transform.localPosition.x =
        look.at.x + look.Number("step") * static_cast<float>(index);
    b.kit.MakeImage(plate->gameObject, look["Icon"])->sprite = b.kit.Sprite(icon);
    engine::Label* number = b.kit.MakeLabel(plate->gameObject, look["Value"]);
    number->text = "0";
    engine::Button* button = engine::LayoutKit::AddButton(plate, look);
    auto* average = plate->gameObject->AddComponent<ResourceButton>();
    average->currencyType = type;
    average->averageProductionText = averageText;
    average->averageProductionDialog = averageDialog;
    average->mapManager = b.game ? b.game->mapManager : nullptr;
    // The six counters share one dialog: a press shows its own counter's average, and a second press
    // on the counter whose average shows closes it again.
    button->AddListener([average, averageDialog, shownBy] {
        if (averageDialog->activeSelf() && *shownBy == average) {
            average->HideAverageProduction();
            *shownBy = nullptr;
        } else {
            average->ShowAverageProduction();
            *shownBy = average;
        }
    });
    return number;
}

// The six counters, and the average-production line a press on one shows.
void BuildCounters(HudBuild& b) {
    const LayoutEntry& dialogLook = b["Hud/AverageProductionDialog"];
    Object* dialog = b.kit.MakeImage(b.root, dialogLook)->gameObject;
    engine::Label* averageText = b.kit.MakeLabel(dialog, dialogLook["Text"]);
    dialog->SetActive(false);
    auto shownBy = std::make_shared<ResourceButton*>(nullptr);
    struct Kind {
        const char* name;
        const char* icon;
        CurrencyType type;
        engine::Label* UIManager::*text;
    };
    const Kind kinds[] = {{"Population", "pop", CurrencyType::population, &UIManager::populationText},
                          {"Food", "food", CurrencyType::food, &UIManager::foodText},
                          {"Wood", "wood", CurrencyType::wood, &UIManager::woodText},
                          {"Stone", "stone", CurrencyType::stone, &UIManager::stoneText},
                          {"Gold", "gold", CurrencyType::gold, &UIManager::goldText},
                          {"Faith", "faith", CurrencyType::faith, &UIManager::faithText}};
    int index = 0;
    for (const Kind& k : kinds)
        b.hud->*k.text = Counter(b, k.name, k.icon, k.type, index++, averageText, dialog, shownBy);
}

// The line under the map: the date while nothing is selected, else the tile's name.
void BuildNameLine(HudBuild& b) {
    UIManager* hud = b.hud;
    const LayoutEntry& timeLook = b["Hud/timeGO"];
    hud->timeGO = b.kit.MakeGroup(b.root, timeLook);
    if (auto* clock = b.e.FindComponent<TimeSystem>(true); clock && clock->dateText) {
        // The clock writes its date into this label; here it gets its place on screen.
        engine::Label* date = clock->dateText;
        const LayoutEntry& dateLook = timeLook["DateText"];
        date->gameObject->SetParent(hud->timeGO);
        engine::LayoutKit::Place(date->gameObject, dateLook);
        date->size = dateLook.Size();
        engine::LayoutKit::Dress(*date, dateLook.text);
        hud->timeGO->AddComponent<DateLine>()->clock = clock;
    }

    engine::Button* nameLine = b.kit.MakeButton(b.root, b["Hud/tileNameGO"]);
    hud->tileNameGO = nameLine->gameObject;
    hud->tileName = nameLine->gameObject->FindChild("Text")->GetComponent<engine::Label>();
    nameLine->AddListener([hud] { hud->OpenTileDescription(); });
    hud->tileNameGO->SetActive(false);
}

// An action button; hidden until the selected tile offers it.
Object* ActionButton(const HudBuild& b, Object* parent, const LayoutEntry& look,
                     std::function<void()> onClick) {
    engine::Button* button = b.kit.MakeButton(parent, look);
    button->AddListener(std::move(onClick));
    button->gameObject->SetActive(false);
    return button->gameObject;
}

// The action buttons of the selected tile, low in the thumb's reach: the way back at the left end, the
// tile's actions in one row beside it.
void BuildActions(HudBuild& b) {
    UIManager* hud = b.hud;
    const LayoutEntry& rowLook = b["Hud/TileActions"];
    Object* row = b.kit.MakeGroup(b.root, rowLook);
    hud->backButton = ActionButton(b, b.root, b["Hud/backButton"], [hud] { hud->LeaveSelectedTile(); });
    auto action = [&](const char* name, std::function<void()> onClick) {
        return ActionButton(b, row, rowLook[name], std::move(onClick));
    };
    hud->discoverButton = action("discoverButton", b.Game(&GameManager::ExploreSelectedTile));
    hud->buildButton = action("buildButton", [hud] { hud->BuildPressed(); });
    hud->upgradeButton = action("upgradeButton", [hud] { hud->DisplayAvailableBuildings(); });
    hud->harvestButton = action("harvestButton", b.Game(&GameManager::HarvestSelectedTile));
    hud->butcherButton = action("butcherButton", b.Game(&GameManager::ButcherSelectedTile));
    hud->chopButton = action("chopButton", b.Game(&GameManager::ChopSelectedTile));
    hud->recruitButton = action("recruitButton", b.Game(&GameManager::RecruitSelectedTile));
    hud->extinguishButton = action("extinguishButton", b.Game(&GameManager::Extinguish));
    hud->cureButton = action("cureButton", b.Game(&GameManager::Cure));
    hud->demolishButton = action("demolishButton", b.Game(&GameManager::DemolishVerification));
    hud->yesButtoon = action("yesButtoon", b.Game(&GameManager::DemolishSelectedTile));
    hud->noButton = action("noButton", [hud] { hud->CloseDemolishVerification(); });
    if (GameManager* game = b.game) {
        game->exploreButton = hud->discoverButton;
        game->chopButton = hud->chopButton;
        game->harvestButton = hud->harvestButton;
        game->recruitButton = hud->recruitButton;
        game->fireButton = hud->extinguishButton;
        game->butcherButton = hud->butcherButton;
        game->cureButton = hud->cureButton;
    }
}

// A production bar: the groove, its fill and the "+N icon" text over it.
Object* Bar(const HudBuild& b, Object* row, const LayoutEntry& look, engine::Image** fill,
            engine::Label** text) {
    engine::Image* groove = b.kit.MakeImage(row, look);
    *fill = b.kit.MakeImage(groove->gameObject, look["Fill"]);
    (*fill)->fillAmount = 0;
    *text = b.kit.MakeLabel(groove->gameObject, look["Text"]);
    groove->gameObject->SetActive(false);
    return groove->gameObject;
}

// The production bars of a selected producer, side by side when it makes two things.
void BuildBars(HudBuild& b) {
    UIManager* hud = b.hud;
    const LayoutEntry& rowLook = b["Hud/ProductionBars"];
    Object* bars = b.kit.MakeGroup(b.root, rowLook);
    hud->addResourceIndicator = Bar(b, bars, rowLook["addResourceIndicator"], &hud->resourceIndicatorSlider,
                                    &hud->resourceIndicatorText);
    hud->addResourceIndicatorAdditional =
        Bar(b, bars, rowLook["addResourceIndicatorAdditional"], &hud->resourceIndicatorSliderAdditional,
            &hud->resourceIndicatorTextAdditional);
}

// The building in detail: name, description, price and the confirm button, which shows whether the price
// is covered.
void BuildDetail(HudBuild& b) {
    UIManager* hud = b.hud;
    const LayoutEntry& look = b["Hud/buildingGO"];
    Object* detail = hud->buildingGO = b.kit.MakeImage(b.root, look)->gameObject;
    hud->buildingName = b.kit.MakeLabel(detail, look["buildingName"]);
    hud->buildingDescription = b.kit.MakeLabel(detail, look["buildingDescription"]);
    hud->buildingDescriptionNonPixel = b.kit.MakeLabel(detail, look["buildingDescriptionNonPixel"]);
    engine::Label* cost = b.kit.MakeLabel(detail, look["buildingTitle"]);
    hud->buildingCostText = cost;
    hud->buildingTitle = cost->gameObject;
    const LayoutEntry& confirmLook = look["BuildSelectedBuilding"];
    engine::Button* confirm = b.kit.MakeButton(detail, confirmLook);
    confirm->AddListener(b.Game(&GameManager::BuildSelectedBuilding));
    auto* price = cost->gameObject->AddComponent<AffordableIndicator>();
    price->buildButton = confirm->targetGraphic;
    price->buyButton = b.kit.Sprite(confirmLook.sprite);
    price->noBuyButton = b.kit.Sprite(confirmLook.SpriteOf("unaffordable"));
    if (b.game) b.game->buildButton = confirm->gameObject;
    hud->buildingGO->SetActive(false);
}

// What the tile, or the building in detail, produces, at the right end of the name line.
void BuildMarkers(HudBuild& b) {
    const LayoutEntry& look = b["Hud/ProductionMarkers"];
    Object* markers = b.kit.MakeGroup(b.root, look);
    auto marker = [&](const char* name) {
        Object* m = b.kit.MakeImage(markers, look[name])->gameObject;
        m->SetActive(false);
        return m;
    };
    UIManager* hud = b.hud;
    hud->increasePopIndicator = marker("increasePopIndicator");
    hud->increaseFoodIndicator = marker("increaseFoodIndicator");
    hud->increaseWoodIndicator = marker("increaseWoodIndicator");
    hud->increaseStoneIndicator = marker("increaseStoneIndicator");
    hud->increaseGoldIndicator = marker("increaseGoldIndicator");
    hud->increaseFaithIndicator = marker("increaseFaithIndicator");
}

// The look of a buildings-list entry: its button plate, the building's picture, its name and its price on
// a dark strip (coloured by affordability).
Object* MakeCard(engine::Engine& e, const engine::LayoutKit& kit, const LayoutEntry& look, SingleBuild& build,
                 Object* parent) {
    const TileTemplate* tile = build.buildingTile;
    const std::string kind =
        tile ? std::string(TileTypeName(static_cast<TileType>(tile->tile.tileID))) : build.buildingName;
    engine::Image* plate = kit.MakeImage(parent, look, kind);
    plate->sprite = kit.Sprite(build.activeSprite);
    Object* o = plate->gameObject;
    engine::SpritePtr picture = kit.Sprite(build.buttonImage);
    if (!picture && tile) picture = kit.Sprite(tile->tile.tileSprite);
    kit.MakeImage(o, look["Picture"])->sprite = picture;
    kit.MakeLabel(o, look["Name"])->text = ui::Text(e, build.buildingName);
    kit.MakeImage(o, look["CostStrip"]);
    engine::Label* cost = kit.MakeLabel(o, look["Cost"]);
    cost->text = UIManager::CostLine(build);
    auto* price = cost->gameObject->AddComponent<AffordableIndicator>();
    price->ApplyCost(build.populationCost, build.foodCost, build.woodCost, build.stoneCost, build.goldCost,
                     build.faithCost);
    price->noBuyButton = kit.Sprite(look.SpriteOf("unaffordable"));

    auto* entry = o->AddComponent<BuildEntry>();
    entry->build = &build;
    entry->activeSprite = kit.Sprite(build.activeSprite);
    entry->inactiveSprite = kit.Sprite(build.inactiveSprite);
    engine::LayoutKit::AddButton(plate, look)->AddListener([entry] { entry->Press(); });
    return o;
}

// The buildings list: a scroll view of whole cards between two arrows that page it, and the way back.
void BuildBuildingsList(HudBuild& b) {
    UIManager* hud = b.hud;
    const LayoutEntry& look = b["Hud/buildingsPanel"];
    const LayoutEntry& card = look["Card"];
    const engine::Vec2 cardSize = card.Size();
    const float spacing = card.Number("spacing");
    Object* panel = hud->buildingsPanel = b.kit.MakeImage(b.root, look)->gameObject;
    const LayoutEntry& viewLook = look["BuildingsViewport"];
    auto* scroll = b.kit.MakeScrollView(panel, viewLook);
    Object* viewport = scroll->gameObject;
    scroll->size = {viewLook.Number("cardsPerPage") * (cardSize.x + spacing), cardSize.y + 4};
    scroll->itemPitch = cardSize.x + spacing;
    Object* content = b.e.CreateObject("buildingsContainer", viewport);
    content->AddComponent<engine::Widget>()->size = {0, cardSize.y};
    scroll->content = content;
    // The container's first child is the list's lead-in (a spacing before the first card, so every card
    // sits on the view's pitch); the entries follow it.
    b.e.CreateObject("ListStart", content)->AddComponent<engine::Widget>()->size = {0, cardSize.y};
    hud->buildingsContainer = content;
    hud->buildingsScroll = scroll;
    hud->entrySpacing = spacing;
    hud->makeBuildEntry = [&e = b.e, kit = b.kit, &card](SingleBuild& build, Object* parent) {
        return MakeCard(e, kit, card, build, parent);
    };

    // The arrows' pictures are narrow; a finger hits them over the list's whole height.
    engine::Button* left = b.kit.MakeButton(panel, look["ScrollLeft"]);
    left->AddListener([scroll] { scroll->ScrollPages(-1); });
    engine::Button* right = b.kit.MakeButton(panel, look["ScrollRight"]);
    right->AddListener([scroll] { scroll->ScrollPages(1); });
    auto* arrows = panel->AddComponent<ScrollIndicator>();
    arrows->leftArrow = left->gameObject;
    arrows->rightArrow = right->gameObject;
    arrows->content = content;
    arrows->viewport = viewport;
    arrows->view = scroll;
    hud->scrollIndicator = arrows;
    engine::Button* back = b.kit.MakeButton(panel, look["HideAvailableBuildings"]);
    back->AddListener([hud] { hud->HideAvailableBuildings(); });
    panel->SetActive(false);
}

// The tile description panel, over the bars.
void BuildDescription(HudBuild& b) {
    UIManager* hud = b.hud;
    const LayoutEntry& look = b["Hud/tileDescriptionPanel"];
    hud->tileDescriptionPanel = b.kit.MakeImage(b.root, look)->gameObject;
    hud->tileDescriptionText = b.kit.MakeLabel(hud->tileDescriptionPanel, look["tileDescriptionText"]);
    engine::Button* close = b.kit.MakeButton(hud->tileDescriptionPanel, look["CloseDescription"]);
    close->AddListener([hud] { hud->CloseDescription(); });
    hud->tileDescriptionPanel->SetActive(false);
}

// The burst over an explored or built tile, in the map's own space.
void BuildBurst(HudBuild& b, const engine::SpriteLibrary& sprites) {
    Object* mapSpace = b.canvas->FindChild("MapOverlay");
    engine::Image* burst =
        b.kit.MakeImage(mapSpace ? mapSpace : b.root, b.layouts["play"]["MapOverlay/particleEffectObject"]);
    auto* effect = burst->gameObject->AddComponent<ParticleEffect>();
    for (const char* frame : {"explore_1", "explore_2", "explore_3", "build_1", "build_2"})
        if (auto s = sprites.Get(frame)) effect->frames.push_back(s);
    b.hud->particleEffectObject = burst->gameObject;
    burst->gameObject->SetActive(false);
}

}  // namespace

UIManager* BuildHud(engine::Engine& e, Object* canvas, const engine::SpriteLibrary& sprites,
                    const LayoutContent& layouts, GameManager* game) {
    HudBuild b{e, canvas, layouts, layouts["hud"], ui::Kit(e, sprites), game};
    b.root = b.kit.MakeGroup(canvas, b["Hud"]);
    b.hud = b.root->AddComponent<UIManager>();
    b.hud->game = game;
    if (game) b.hud->clickSound = game->clickSound;
    BuildCounters(b);
    // Above the map and its overlays, under the win screen and the menu's panels.
    if (Object* overlay = canvas->FindChild("MapOverlay"))
        b.root->SetSiblingIndex(overlay->GetSiblingIndex() + 1);
    BuildNameLine(b);
    BuildActions(b);
    BuildBars(b);
    BuildDetail(b);
    BuildMarkers(b);
    BuildBuildingsList(b);
    BuildDescription(b);
    BuildBurst(b, sprites);
    // The win screen's time, when the scene has one.
    if (game && game->winScreen) {
        if (Object* box = game->winScreen->FindChild("Box"))
            b.hud->winScoreText = b.kit.MakeLabel(box, layouts["game-menu"]["WinScreen/Box/winScoreText"]);
    }
    return b.hud;
}

}  // namespace kemet
