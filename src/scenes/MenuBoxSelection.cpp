/*
 * Builds the start-bonus panel as a hidden overlay: a grid with one box for each kind in the
 * shop's startBoxes, two Start buttons and a close button. The grid loop works out each centre,
 * BuildBox makes the widgets there and ties a SelectBox to them, and the result joins the
 * BoxSelection's list. The MenuManager keeps the layer and both Start buttons, and their presses
 * call back into it.
 */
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

using engine::LayoutEntry;
using engine::Object;
using engine::Vec2;

namespace {

// The tile a house or forester box places beside the camp.
TileType BoxTile(CurrencyType kind) {
    // Every kind but these two gives TileType::None, so its box carries no tile.
    if (kind == CurrencyType::house) return TileType::House;
    if (kind == CurrencyType::forester) return TileType::Forester;
    return TileType::None;
}

// "+30" for a counter, "+1" for a tile: what the box adds.
std::string BonusText(int32_t bonus) {
    return "+" + std::to_string(bonus);
}

// A box of one kind and, under it, how many the player owns.
SelectBox* BuildBox(MenuBuild& b, Object* row, const LayoutEntry& rowLook, CurrencyType kind, Vec2 pos,
                    ShopManager* shop) {
    const std::string name(CurrencyTypeName(kind));
    // Null when the shop has no item of this kind; the icon then falls back to "crate".
    const ShopItemRecord* item = b.content.shop.Item(kind);
    const LayoutEntry& look = rowLook["SelectBox"];
    engine::Image* frame = b.kit.MakeImage(row, look, "SelectBox." + name);
    Object* o = frame->gameObject;
    o->transform.localPosition = {pos.x, pos.y, 0};
    engine::Button* button = engine::LayoutKit::AddButton(frame, look);
    b.kit.MakeImage(o, look["Icon"])->sprite = b.Sprite(item ? item->icon : "crate");
    b.kit.MakeLabel(o, look["BonusText"])->text = BonusText(b.content.shop.Bonus(kind));
    // Under the box, as far from its centre as the entry's offset says.
    auto under = [&](Object* u, const LayoutEntry& entry) {
        // The count icon and number are children of the row, not of the box, so the box's centre
        // is added to their offset: a box at x = 100 with an offset of 20 puts them at x = 120.
        const Vec2 offset = entry.Pair("offset");
        u->transform.localPosition = {pos.x + offset.x, pos.y + offset.y, 0};
    };
    under(b.kit.MakeImage(row, rowLook["CountIcon"], "CountIcon." + name)->gameObject, rowLook["CountIcon"]);
    engine::Label* count = b.kit.MakeLabel(row, rowLook["boxCount"], "boxCount." + name);
    count->text = "0";
    under(count->gameObject, rowLook["boxCount"]);
    auto* box = o->AddComponent<SelectBox>();
    box->selectedSprite = b.Sprite(look.SpriteOf("selected"));
    box->unselectedSprite = b.Sprite(look.sprite);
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
    const LayoutEntry& look = b.Layout("shop")["boxSelectionPanel"];
    Object* layer = b.Overlay(look);
    m->boxSelectionPanel = layer;
    auto* selection = layer->AddComponent<BoxSelection>();
    b.kit.MakeLabel(layer, look["BoxesTitle"]);
    b.kit.MakeLabel(layer, look["BoxesHint"]);
    const LayoutEntry& rowsLook = look["SelectBoxes"];
    Object* rows = b.kit.MakeGroup(layer, rowsLook);
    const LayoutEntry& box = rowsLook["SelectBox"];
    const Vec2 cell = box.Pair("cell"), offset = box.Pair("offset");
    const int perRow = static_cast<int>(box.Number("perRow"));
    const auto& kinds = b.content.shop.startBoxes;
    // Rounds up so that a part-filled last row counts: 5 kinds at 3 a row give (5 + 2) / 3 = 2.
    // perRow is a divisor here and in the loop, so the layout must give at least 1.
    const int rowCount = static_cast<int>((kinds.size() + perRow - 1) / perRow);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int row = static_cast<int>(i) / perRow;
        // A short last row is centred on its own count. With 5 kinds at 3 a row, i = 3 gives row
        // 1, inRow = min(3, 5 - 3) = 2 and col 0, half a cell left of the offset; i = 4 lands half
        // a cell right.
        const int inRow = std::min<int>(perRow, static_cast<int>(kinds.size()) - row * perRow);
        const int col = static_cast<int>(i) % perRow;
        const Vec2 pos{(col - (inRow - 1) / 2.0f) * cell.x + offset.x,
                       (row - (rowCount - 1) / 2.0f) * cell.y + offset.y};
        // The box copies the shopManager pointer now, so the MenuManager must already hold it.
        selection->boxes.push_back(BuildBox(b, rows, rowsLook, kinds[i], pos, m->shopManager));
    }
    const std::string scene = kGameSceneName;
    m->playButtonCampaign =
        b.Button(layer, look["playButtonCampaign"], [m, scene] { m->StartCampaign(scene); })->gameObject;
    // Before the challenge, its own Start: the ticket is taken with the boxes.
    m->playButtonChallenge =
        b.Button(layer, look["playButtonChallenge"], [m, scene] { m->StartChallenge(scene); })->gameObject;
    // The panel begins in its campaign form, with only that Start showing.
    m->playButtonChallenge->SetActive(false);
    b.Button(layer, look["CloseBoxSelectionPanel"], [m] { m->CloseBoxSelectionPanel(); });
}

}  // namespace kemet
