#include "scenes/GameHud.h"

#include <memory>
#include <string>
#include <vector>

#include "board/SingleBuild.h"
#include "board/TileTemplate.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/ScrollView.h"
#include "model/TileType.h"
#include "play/GameManager.h"
#include "play/ResourceButton.h"
#include "play/TimeSystem.h"
#include "scenes/UiKit.h"
#include "ui/AffordableIndicator.h"
#include "ui/BuildEntry.h"
#include "ui/DateLine.h"
#include "ui/ParticleEffect.h"
#include "ui/ScrollIndicator.h"
#include "ui/UIManager.h"

namespace kemet {

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

// The HUD's layout, in canvas units from the canvas centre (y down). The map covers y -280 to 200;
// under it, top to bottom: the name line, the production bars, the quest panel's strip (scenes/
// QuestPanel.cpp) and, lowest where the thumb rests, the action row, which the buildings list covers
// while it is open. Every tappable thing is at least 44 x 44.
constexpr float kCounterY = -440;
constexpr float kCounterWidth = 72;
constexpr float kCounterStep = 76;
constexpr float kFirstCounterX = -230;  // six plates end at x 186, clear of the menu button
constexpr float kNameLineY = 228;
constexpr float kBarY = 280;
constexpr float kBarWidth = 248;
constexpr float kActionRowY = 424;
constexpr float kButtonHeight = 64;
// The way back keeps the row's left end; the tile's actions are centred in the rest, so the build
// button stands in one place whether a tile is selected or not.
constexpr float kBackX = -216;
constexpr float kBackWidth = 96;
constexpr float kActionsX = 53;
constexpr float kDetailY = 256;
constexpr float kListY = 388;  // its top edge over the quest strip's
// Three whole cards fit the list's view; an arrow pages by three.
constexpr float kEntryWidth = 116;
constexpr float kEntryHeight = 140;
constexpr float kEntrySpacing = 8;
constexpr int kCardsPerPage = 3;
constexpr float kViewWidth = kCardsPerPage * (kEntryWidth + kEntrySpacing);
constexpr float kViewX = 20;
constexpr float kMinText = 14;  // the smallest text a phone shows readably

const Color kInk = Color::Hex(0x2a170c);
const Color kLight = Color::Hex(0xfbf4e1);

using ui::Text;

engine::Label* AutoLabel(Object* parent, const std::string& name, Vec2 pos, Vec2 size,
                         const std::string& text, float fontSize, Color color,
                         engine::Label::Align align = engine::Label::Align::Center) {
    engine::Label* l = ui::MakeLabel(parent, name, pos, size, text, fontSize, color, align);
    l->autoSize = true;
    l->minSize = kMinText;
    return l;
}

// An action button of the row; hidden until the selected tile offers it.
Object* ActionButton(Object* row, const char* name, float width, const std::string& caption,
                     const engine::SpriteLibrary& sprites, std::function<void()> onClick) {
    engine::Button* b =
        ui::MakeButton(row, name, {0, 0}, {width, kButtonHeight}, caption, sprites.Get("button"), 22);
    if (auto* text = b->gameObject->FindChild("Text")) {
        auto* l = text->GetComponent<engine::Label>();
        l->autoSize = true;
        l->minSize = kMinText;
        l->wrap = false;  // a one-word caption shrinks rather than breaks inside the word
    }
    b->AddListener(std::move(onClick));
    b->gameObject->SetActive(false);
    return b->gameObject;
}

// One resource counter: plate, icon and number; a press shows the average production per month.
engine::Label* Counter(Object* canvas, const char* name, const char* icon, CurrencyType type, int index,
                       const engine::SpriteLibrary& sprites, engine::Label* averageText,
                       Object* averageDialog, MapManager* map,
                       const std::shared_ptr<ResourceButton*>& shownBy) {
    const float x = kFirstCounterX + kCounterStep * static_cast<float>(index);
    engine::Image* plate = ui::MakeImage(canvas, name, {x, kCounterY}, {kCounterWidth, 52}, Color::White(),
                                         sprites.Get("counter_bg"));
    ui::MakeImage(plate->gameObject, "Icon", {-20, 0}, {24, 24}, Color::White(), sprites.Get(icon));
    engine::Label* number = AutoLabel(plate->gameObject, "Value", {13, 0}, {44, 40}, "0", 20, kLight,
                                      engine::Label::Align::Center);
    auto* button = plate->gameObject->AddComponent<engine::Button>();
    button->size = plate->size;
    button->targetGraphic = plate;
    auto* average = plate->gameObject->AddComponent<ResourceButton>();
    average->currencyType = type;
    average->averageProductionText = averageText;
    average->averageProductionDialog = averageDialog;
    average->mapManager = map;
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

// A production bar: the light groove, the gold fill and the "+N icon" text over it, dark ink that
// reads on both the filled and the empty part.
Object* Bar(Object* row, const char* name, const engine::SpriteLibrary& sprites, engine::Image** fill,
            engine::Label** text) {
    engine::Image* groove =
        ui::MakeImage(row, name, {0, 0}, {kBarWidth, 40}, Color::White(), sprites.Get("bar_track"));
    *fill = ui::MakeImage(groove->gameObject, "Fill", {0, 0}, {kBarWidth, 40}, Color::White(),
                          sprites.Get("bar_fill"));
    (*fill)->fillAmount = 0;
    *text = ui::MakeLabel(groove->gameObject, "Text", {0, -1}, {kBarWidth - 20, 36}, "", 22, kInk);
    groove->gameObject->SetActive(false);
    return groove->gameObject;
}

// The look of a buildings-list entry: its button plate, the building's picture, its name and its
// price on a dark strip (coloured by affordability).
Object* MakeEntry(engine::Engine& e, SingleBuild& build, Object* parent, const engine::SpriteLibrary& sprites,
                  const engine::SpritePtr& noBuy) {
    const TileTemplate* tile = build.buildingTile;
    const std::string kind =
        tile ? std::string(TileTypeName(static_cast<TileType>(tile->tile.tileID))) : build.buildingName;
    engine::Image* plate = ui::MakeImage(parent, kind, {0, 0}, {kEntryWidth, kEntryHeight}, Color::White(),
                                         sprites.Get(build.activeSprite));
    Object* o = plate->gameObject;
    engine::SpritePtr picture = sprites.Get(build.buttonImage);
    if (!picture && tile) picture = sprites.Get(tile->tile.tileSprite);
    ui::MakeImage(o, "Picture", {0, -42}, {48, 48}, Color::White(), picture);
    AutoLabel(o, "Name", {0, -6}, {kEntryWidth - 10, 22}, Text(e, build.buildingName.c_str()), 18, kInk);
    // A long price takes up to three lines on its strip.
    ui::MakeImage(o, "CostStrip", {0, 38}, {kEntryWidth - 8, 60}, Color::White(), sprites.Get("counter_bg"));
    engine::Label* cost =
        AutoLabel(o, "Cost", {0, 38}, {kEntryWidth - 14, 56}, UIManager::CostLine(build), 16, Color::White());
    cost->lineSpacing = -3;
    auto* price = cost->gameObject->AddComponent<AffordableIndicator>();
    price->ApplyCost(build.populationCost, build.foodCost, build.woodCost, build.stoneCost, build.goldCost,
                     build.faithCost);
    price->noBuyButton = noBuy;

    auto* entry = o->AddComponent<BuildEntry>();
    entry->build = &build;
    entry->activeSprite = sprites.Get(build.activeSprite);
    entry->inactiveSprite = sprites.Get(build.inactiveSprite);
    auto* button = o->AddComponent<engine::Button>();
    button->size = plate->size;
    button->targetGraphic = plate;
    button->AddListener([entry] { entry->Press(); });
    return o;
}

}  // namespace

UIManager* BuildGameHud(engine::Engine& e, Object* canvas, const engine::SpriteLibrary& sprites,
                        GameManager* game) {
    Object* root = e.CreateObject("Hud", canvas);
    root->AddComponent<engine::Widget>()->size = {ui::kCanvasWidth, ui::kCanvasHeight};
    auto* hud = root->AddComponent<UIManager>();
    hud->game = game;
    if (game) hud->clickSound = game->clickSound;

    // --- the six counters, and the average-production line a press on one shows ---
    engine::Image* averageBox = ui::MakeImage(root, "AverageProductionDialog", {-40, -386}, {380, 44},
                                              Color::White(), sprites.Get("panel_blue"));
    engine::Label* averageText = AutoLabel(averageBox->gameObject, "Text", {0, 0}, {360, 36}, "", 20, kLight);
    averageBox->gameObject->SetActive(false);
    Object* dialog = averageBox->gameObject;
    MapManager* board = game ? game->mapManager : nullptr;
    auto shownBy = std::make_shared<ResourceButton*>(nullptr);
    hud->populationText = Counter(root, "Population", "pop", CurrencyType::population, 0, sprites,
                                  averageText, dialog, board, shownBy);
    hud->foodText =
        Counter(root, "Food", "food", CurrencyType::food, 1, sprites, averageText, dialog, board, shownBy);
    hud->woodText =
        Counter(root, "Wood", "wood", CurrencyType::wood, 2, sprites, averageText, dialog, board, shownBy);
    hud->stoneText =
        Counter(root, "Stone", "stone", CurrencyType::stone, 3, sprites, averageText, dialog, board, shownBy);
    hud->goldText =
        Counter(root, "Gold", "gold", CurrencyType::gold, 4, sprites, averageText, dialog, board, shownBy);
    hud->faithText =
        Counter(root, "Faith", "faith", CurrencyType::faith, 5, sprites, averageText, dialog, board, shownBy);
    // Above the map and its overlays, under the win screen and the menu's panels.
    if (Object* overlay = canvas->FindChild("MapOverlay"))
        root->SetSiblingIndex(overlay->GetSiblingIndex() + 1);

    // --- the line under the map: the date while nothing is selected, else the tile's name ---
    hud->timeGO = e.CreateObject("timeGO", root);
    hud->timeGO->transform.localPosition = {0, kNameLineY, 0};
    hud->timeGO->AddComponent<engine::Widget>()->size = {500, 44};
    if (auto* clock = e.FindComponent<TimeSystem>(true); clock && clock->dateText) {
        // The clock writes its date into this label; here it gets its place on screen.
        engine::Label* date = clock->dateText;
        date->gameObject->SetParent(hud->timeGO);
        date->gameObject->transform.localPosition = {0, 0, 0};
        date->size = {500, 44};
        date->style.size = 26;
        date->style.color = kInk;
        date->align = engine::Label::Align::Center;
        date->verticalAlign = engine::Label::VerticalAlign::Middle;
        hud->timeGO->AddComponent<DateLine>()->clock = clock;
    }

    engine::Button* nameLine =
        ui::MakeButton(root, "tileNameGO", {-70, kNameLineY}, {380, 48}, "", sprites.Get("panel"));
    hud->tileNameGO = nameLine->gameObject;
    hud->tileName = nameLine->gameObject->FindChild("Text")->GetComponent<engine::Label>();
    hud->tileName->style.size = 24;
    hud->tileName->autoSize = true;
    hud->tileName->minSize = kMinText;
    nameLine->AddListener([hud] { hud->OpenTileDescription(); });
    hud->tileNameGO->SetActive(false);

    // --- the action buttons of the selected tile, low in the thumb's reach: the way back at the left
    // end, the tile's actions in one centred row beside it ---
    Object* row = e.CreateObject("TileActions", root);
    row->transform.localPosition = {kActionsX, kActionRowY, 0};
    row->AddComponent<engine::RowLayout>()->spacing = 8;
    auto gm = [game](void (GameManager::*op)()) {
        return [game, op] {
            if (game) (game->*op)();
        };
    };
    hud->backButton = ActionButton(root, "backButton", kBackWidth, Text(e, "hud.back"), sprites,
                                   [hud] { hud->LeaveSelectedTile(); });
    hud->backButton->transform.localPosition = {kBackX, kActionRowY, 0};
    hud->discoverButton = ActionButton(row, "discoverButton", 124, Text(e, "hud.explore"), sprites,
                                       gm(&GameManager::ExploreSelectedTile));
    hud->buildButton =
        ActionButton(row, "buildButton", 108, Text(e, "hud.build"), sprites, [hud] { hud->BuildPressed(); });
    hud->upgradeButton = ActionButton(row, "upgradeButton", 116, Text(e, "hud.upgrade"), sprites,
                                      [hud] { hud->DisplayAvailableBuildings(); });
    hud->harvestButton = ActionButton(row, "harvestButton", 116, Text(e, "hud.harvest"), sprites,
                                      gm(&GameManager::HarvestSelectedTile));
    hud->butcherButton = ActionButton(row, "butcherButton", 116, Text(e, "hud.butcher"), sprites,
                                      gm(&GameManager::ButcherSelectedTile));
    hud->chopButton = ActionButton(row, "chopButton", 108, Text(e, "hud.chop"), sprites,
                                   gm(&GameManager::ChopSelectedTile));
    hud->recruitButton = ActionButton(row, "recruitButton", 116, Text(e, "hud.recruit"), sprites,
                                      gm(&GameManager::RecruitSelectedTile));
    hud->extinguishButton = ActionButton(row, "extinguishButton", 140, Text(e, "hud.extinguish"), sprites,
                                         gm(&GameManager::Extinguish));
    hud->cureButton =
        ActionButton(row, "cureButton", 108, Text(e, "hud.cure"), sprites, gm(&GameManager::Cure));
    hud->demolishButton = ActionButton(row, "demolishButton", 124, Text(e, "hud.demolish"), sprites,
                                       gm(&GameManager::DemolishVerification));
    hud->yesButtoon = ActionButton(row, "yesButtoon", 120, Text(e, "hud.yes"), sprites,
                                   gm(&GameManager::DemolishSelectedTile));
    hud->noButton = ActionButton(row, "noButton", 120, Text(e, "hud.no"), sprites,
                                 [hud] { hud->CloseDemolishVerification(); });
    if (game) {
        game->exploreButton = hud->discoverButton;
        game->chopButton = hud->chopButton;
        game->harvestButton = hud->harvestButton;
        game->recruitButton = hud->recruitButton;
        game->fireButton = hud->extinguishButton;
        game->butcherButton = hud->butcherButton;
        game->cureButton = hud->cureButton;
    }

    // --- the production bars of a selected producer, side by side when it makes two things ---
    Object* bars = e.CreateObject("ProductionBars", root);
    bars->transform.localPosition = {0, kBarY, 0};
    bars->AddComponent<engine::RowLayout>()->spacing = 12;
    hud->addResourceIndicator = Bar(bars, "addResourceIndicator", sprites, &hud->resourceIndicatorSlider,
                                    &hud->resourceIndicatorText);
    hud->addResourceIndicatorAdditional =
        Bar(bars, "addResourceIndicatorAdditional", sprites, &hud->resourceIndicatorSliderAdditional,
            &hud->resourceIndicatorTextAdditional);

    // --- the building in detail: name, description, price and the confirm button ---
    engine::Image* detail = ui::MakeImage(root, "buildingGO", {0, kDetailY}, {524, 100}, Color::White(),
                                          sprites.Get("panel_blue"));
    hud->buildingGO = detail->gameObject;
    hud->buildingName = AutoLabel(detail->gameObject, "buildingName", {-78, -30}, {348, 30}, "", 24,
                                  Color::Hex(0xfde98a), engine::Label::Align::Left);
    hud->buildingDescription =
        ui::MakeLabel(detail->gameObject, "buildingDescription", {-78, 2}, {348, 38}, "", 16, kLight,
                      engine::Label::Align::Left, engine::FontFace::Pixel);
    hud->buildingDescription->autoSize = true;
    hud->buildingDescription->minSize = kMinText;
    hud->buildingDescriptionNonPixel =
        ui::MakeLabel(detail->gameObject, "buildingDescriptionNonPixel", {-78, 2}, {348, 38}, "", 16, kLight,
                      engine::Label::Align::Left);
    hud->buildingDescriptionNonPixel->autoSize = true;
    hud->buildingDescriptionNonPixel->minSize = kMinText;
    engine::Label* cost = AutoLabel(detail->gameObject, "buildingTitle", {-78, 32}, {348, 28}, "", 20,
                                    Color::White(), engine::Label::Align::Left);
    cost->wrap = false;
    hud->buildingCostText = cost;
    hud->buildingTitle = cost->gameObject;
    engine::Button* confirm = ui::MakeButton(detail->gameObject, "BuildSelectedBuilding", {180, 4}, {140, 64},
                                             Text(e, "hud.confirmBuild"), sprites.Get("button_active"), 24);
    confirm->AddListener(gm(&GameManager::BuildSelectedBuilding));
    auto* price = cost->gameObject->AddComponent<AffordableIndicator>();
    price->buildButton = confirm->targetGraphic;
    price->buyButton = sprites.Get("button_active");
    price->noBuyButton = sprites.Get("button_inactive");
    if (game) game->buildButton = confirm->gameObject;
    hud->buildingGO->SetActive(false);

    // The production markers sit at the right end of the name line, for the tile and for a building in
    // detail.
    Object* markers = e.CreateObject("ProductionMarkers", root);
    markers->transform.localPosition = {258, kNameLineY, 0};
    markers->AddComponent<engine::RowLayout>()->alignRight = true;
    markers->GetComponent<engine::RowLayout>()->spacing = 2;
    auto marker = [&](const char* name, const char* icon) {
        engine::Image* m = ui::MakeImage(markers, name, {0, 0}, {24, 24}, Color::White(), sprites.Get(icon));
        m->gameObject->SetActive(false);
        return m->gameObject;
    };
    hud->increasePopIndicator = marker("increasePopIndicator", "pop");
    hud->increaseFoodIndicator = marker("increaseFoodIndicator", "food");
    hud->increaseWoodIndicator = marker("increaseWoodIndicator", "wood");
    hud->increaseStoneIndicator = marker("increaseStoneIndicator", "stone");
    hud->increaseGoldIndicator = marker("increaseGoldIndicator", "gold");
    hud->increaseFaithIndicator = marker("increaseFaithIndicator", "faith");

    // --- the buildings list: a scroll view between two arrows, and the way back ---
    engine::Image* panel = ui::MakeImage(root, "buildingsPanel", {0, kListY}, {532, kEntryHeight + 22},
                                         Color::White(), sprites.Get("panel"));
    hud->buildingsPanel = panel->gameObject;
    panel->raycastTarget = true;  // taps between entries do not reach the map
    Object* viewport = e.CreateObject("BuildingsViewport", panel->gameObject);
    viewport->transform.localPosition = {kViewX, 0, 0};
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    scroll->size = {kViewWidth, kEntryHeight + 4};
    scroll->padding = 0;
    scroll->itemPitch = kEntryWidth + kEntrySpacing;
    Object* content = e.CreateObject("buildingsContainer", viewport);
    content->AddComponent<engine::Widget>()->size = {0, kEntryHeight};
    scroll->content = content;
    // The container's first child is the list's lead-in (a spacing before the first card, so every
    // card sits on the view's pitch); the entries follow it.
    e.CreateObject("ListStart", content)->AddComponent<engine::Widget>()->size = {0, kEntryHeight};
    hud->buildingsContainer = content;
    hud->buildingsScroll = scroll;
    hud->entrySpacing = kEntrySpacing;
    engine::SpritePtr noBuy = sprites.Get("button_inactive");
    hud->makeBuildEntry = [&e, &sprites, noBuy](SingleBuild& build, Object* parent) {
        return MakeEntry(e, build, parent, sprites, noBuy);
    };

    // The arrows' pictures are narrow; a finger hits them over the list's whole height.
    auto pictureButton = [&](const char* name, float x, Vec2 picture, Vec2 hit, const char* sprite) {
        engine::Button* b = ui::MakeButton(panel->gameObject, name, {x, 0}, picture, "", sprites.Get(sprite));
        b->size = hit;
        return b;
    };
    engine::Button* left = pictureButton("ScrollLeft", -190, {32, 56}, {44, kEntryHeight}, "arrow_left");
    left->AddListener([scroll] { scroll->ScrollPages(-1); });
    engine::Button* right = pictureButton("ScrollRight", 230, {32, 56}, {44, kEntryHeight}, "arrow_right");
    right->AddListener([scroll] { scroll->ScrollPages(1); });
    auto* arrows = panel->gameObject->AddComponent<ScrollIndicator>();
    arrows->leftArrow = left->gameObject;
    arrows->rightArrow = right->gameObject;
    arrows->content = content;
    arrows->viewport = viewport;
    arrows->view = scroll;
    hud->scrollIndicator = arrows;
    engine::Button* back =
        pictureButton("HideAvailableBuildings", -238, {40, 40}, {48, kEntryHeight}, "close");
    back->AddListener([hud] { hud->HideAvailableBuildings(); });
    hud->buildingsPanel->SetActive(false);

    // --- the tile description panel, over the bars ---
    engine::Image* description = ui::MakeImage(root, "tileDescriptionPanel", {0, 372}, {524, 196},
                                               Color::White(), sprites.Get("panel"));
    description->raycastTarget = true;
    hud->tileDescriptionPanel = description->gameObject;
    hud->tileDescriptionText = AutoLabel(description->gameObject, "tileDescriptionText", {0, -28}, {480, 120},
                                         "", 22, kInk, engine::Label::Align::Left);
    hud->tileDescriptionText->verticalAlign = engine::Label::VerticalAlign::Top;
    engine::Button* close = ui::MakeButton(description->gameObject, "CloseDescription", {0, 62}, {160, 56},
                                           Text(e, "hud.close"), sprites.Get("button"), 22);
    close->AddListener([hud] { hud->CloseDescription(); });
    hud->tileDescriptionPanel->SetActive(false);

    // --- the burst over an explored or built tile, in the map's own space ---
    Object* mapSpace = canvas->FindChild("MapOverlay");
    engine::Image* burst = ui::MakeImage(mapSpace ? mapSpace : root, "particleEffectObject", {0, 0}, {72, 72},
                                         Color::White(), sprites.Get("explore_1"));
    auto* effect = burst->gameObject->AddComponent<ParticleEffect>();
    for (const char* frame : {"explore_1", "explore_2", "explore_3", "build_1", "build_2"})
        if (auto s = sprites.Get(frame)) effect->frames.push_back(s);
    hud->particleEffectObject = burst->gameObject;
    burst->gameObject->SetActive(false);

    // The win screen's time, when the scene has one.
    if (game && game->winScreen) {
        if (Object* box = game->winScreen->FindChild("Box"))
            hud->winScoreText = ui::MakeLabel(box, "winScoreText", {0, -120}, {380, 60}, "", 30, kInk);
    }
    return hud;
}

}  // namespace kemet
