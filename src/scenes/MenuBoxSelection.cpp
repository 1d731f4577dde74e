#include "scenes/MenuBoxSelection.h"

#include <string>

#include "meta/BoxSelection.h"
#include "meta/SelectBox.h"
#include "meta/ShopManager.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"
#include "scenes/MenuBuild.h"
#include "sound/SoundBank.h"
#include "ui/MenuManager.h"

namespace kemet {

using engine::Color;
using engine::Object;
using engine::Vec2;
using namespace menu_look;

namespace {

constexpr float kBox = 104;
constexpr Vec2 kCell{118, 170};

// The tile a house or forester box places beside the camp.
TileType BoxTile(CurrencyType kind) {
    if (kind == CurrencyType::house) return TileType::House;
    if (kind == CurrencyType::forester) return TileType::Forester;
    return TileType::None;
}

// "+30" for a counter, "+1" for a tile: what the box adds.
std::string BonusText(int32_t bonus) {
    return "+" + std::to_string(bonus);
}

SelectBox* BuildBox(MenuBuild& b, Object* row, CurrencyType kind, Vec2 pos, ShopManager* shop) {
    const std::string name(CurrencyTypeName(kind));
    const ShopItemRecord* item = b.content.shop.Item(kind);
    engine::Image* frame = ui::MakeImage(row, "SelectBox." + name, pos, {kBox, kBox}, Color::White(),
                                         b.Sprite("box_unselected"));
    Object* o = frame->gameObject;
    auto* button = o->AddComponent<engine::Button>();
    button->size = {kBox, kBox};
    button->targetGraphic = frame;
    ui::MakeImage(o, "Icon", {0, -12}, {52, 52}, Color::White(),
                  b.Sprite(item ? item->icon.c_str() : "crate"));
    ui::MakeLabel(o, "BonusText", {0, 30}, {96, 28}, BonusText(b.content.shop.Bonus(kind)), 22, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    ui::MakeImage(row, "CountIcon." + name, {pos.x - 18, pos.y + 70}, {28, 28}, Color::White(),
                  b.Sprite("crate"));
    engine::Label* count = ui::MakeLabel(row, "boxCount." + name, {pos.x + 14, pos.y + 70}, {40, 28}, "0", 22,
                                         kInk, engine::Label::Align::Left);
    auto* box = o->AddComponent<SelectBox>();
    box->selectedSprite = b.Sprite("box_selected");
    box->unselectedSprite = b.Sprite("box_unselected");
    box->resourceImage = frame;
    box->currencyType = kind;
    box->soundManager = b.sound;
    box->tileType = BoxTile(kind);
    box->bonus = b.content.shop.Bonus(kind);
    box->boxCount = count;
    box->clickSound = b.sounds.Get("click");
    box->noSound = b.sounds.Get("refusal");
    box->shopManager = shop;
    button->AddListener([box] { box->Click(); });
    return box;
}

}  // namespace

void BuildBoxSelectionPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    Object* layer = b.Overlay("boxSelectionPanel", {0, 30}, {510, 600});
    m->boxSelectionPanel = layer;
    auto* selection = layer->AddComponent<BoxSelection>();
    ui::MakeLabel(layer, "BoxesTitle", {0, -226}, {460, 52}, b.Text("boxes.title"), 38, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    engine::Label* hint =
        ui::MakeLabel(layer, "BoxesHint", {0, -184}, {470, 30}, b.Text("boxes.hint"), 20, kBrown);
    hint->autoSize = true;
    hint->minSize = 14;
    Object* rows = b.e.CreateObject("SelectBoxes", layer);
    const auto& kinds = b.content.shop.startBoxes;
    const int perRow = 4;
    const int rowCount = static_cast<int>((kinds.size() + perRow - 1) / perRow);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int row = static_cast<int>(i) / perRow;
        const int inRow = std::min<int>(perRow, static_cast<int>(kinds.size()) - row * perRow);
        const int col = static_cast<int>(i) % perRow;
        const Vec2 pos{(col - (inRow - 1) / 2.0f) * kCell.x, (row - (rowCount - 1) / 2.0f) * kCell.y - 12};
        selection->boxes.push_back(BuildBox(b, rows, kinds[i], pos, m->shopManager));
    }
    const std::string scene = kGameSceneName;
    m->playButtonCampaign = b.Button(
                                 layer, "playButtonCampaign", {0, 232}, {280, 76}, "boxes.start",
                                 [m, scene] { m->StartCampaign(scene); }, "button", 34)
                                ->gameObject;
    // Before the challenge, its own Start: the ticket is taken with the boxes.
    m->playButtonChallenge = b.Button(
                                  layer, "playButtonChallenge", {0, 232}, {280, 76}, "challenge.start",
                                  [m, scene] { m->StartChallenge(scene); }, "button", 30)
                                 ->gameObject;
    m->playButtonChallenge->SetActive(false);
    b.Button(
        layer, "CloseBoxSelectionPanel", {206, -254}, {56, 56}, "", [m] { m->CloseBoxSelectionPanel(); },
        "close");
}

}  // namespace kemet
