#include "scenes/MenuShop.h"

#include <string>

#include "meta/BuyBox.h"
#include "meta/ItemDetail.h"
#include "meta/ItemDetailIndicator.h"
#include "meta/ItemsManager.h"
#include "meta/ShopManager.h"
#include "scenes/GameContent.h"
#include "scenes/MenuBuild.h"
#include "sound/SoundBank.h"
#include "ui/MenuManager.h"

namespace kemet {

using engine::Color;
using engine::Object;
using engine::Vec2;
using namespace menu_look;

namespace {

constexpr Vec2 kCard{156, 196};
constexpr float kCardGap = 8;

// Rich text of a price: "20 <scarab>".
std::string PriceText(int32_t price) {
    return std::to_string(price) + " <sprite name=\"scarab\">";
}

// The label a captioned button was made with.
engine::Label* Caption(engine::Button* button) {
    return button->gameObject->FindChild("Text")->GetComponent<engine::Label>();
}

// A box of one kind: its icon on the crate it comes in.
Object* CrateIcon(const MenuBuild& b, Object* parent, const std::string& name, Vec2 pos, float size,
                  const std::string& icon) {
    engine::Image* crate = ui::MakeImage(parent, name, pos, {size, size}, Color::White(), b.Sprite("crate"));
    // On the crate's front panel, a little below its middle.
    ui::MakeImage(crate->gameObject, "Icon", {0, size * 0.05f}, {size * 0.5f, size * 0.5f}, Color::White(),
                  b.Sprite(icon.c_str()));
    return crate->gameObject;
}

// What a box for a starting counter says of itself: "+30 <food>".
std::string CounterBoxText(CurrencyType kind, int32_t bonus) {
    static const char* const icons[] = {"pop", "food", "wood", "stone", "gold", "faith"};
    return "+" + std::to_string(bonus) + " <sprite name=\"" + icons[static_cast<int>(kind)] + "\">";
}

struct DetailParts {
    ItemsManager* items = nullptr;
    engine::Image* buyImage = nullptr;
    Object* icon = nullptr;
};

// A buy button of one kind: the card's own, or the detail panel's twin, which shakes that panel's button
// and icon and leaves the panel its look.
BuyBox* MakeBuyBox(const MenuBuild& b, Object* on, const ShopItemRecord& item, ShopManager* shop,
                   engine::Image* button, Object* shared, bool forDetail) {
    auto* box = on->AddComponent<BuyBox>();
    box->shopManager = shop;
    box->soundManager = b.sound;
    box->boxCost = item.price;
    box->currency = item.currency;
    box->buttonImage = button;
    box->sharedButton = shared;
    box->activeButton = b.Sprite("buy_active");
    box->inactiveButton = b.Sprite("buy_inactive");
    box->noSound = b.sounds.Get("refusal");
    box->isItemDetail = forDetail;
    return box;
}

ItemDetail* MakeItemDetail(const MenuBuild& b, Object* on, const ShopItemRecord& item,
                           const DetailParts& detail, BuyBox* buy) {
    auto* itemDetail = on->AddComponent<ItemDetail>();
    itemDetail->manager = detail.items;
    itemDetail->itemIcon = b.Sprite(item.icon.c_str());
    itemDetail->itemName = item.name;
    itemDetail->isResource = IsCounterBox(item.currency);
    itemDetail->itemDescription = itemDetail->isResource
                                      ? CounterBoxText(item.currency, b.content.shop.Bonus(item.currency))
                                      : item.description;
    itemDetail->buyItem = buy;
    itemDetail->bigIcon = item.bigIcon;
    return itemDetail;
}

// One card of the shop: the crate (it opens the detail panel), the name, the owned count and the buy
// button with the price.
void BuildCard(MenuBuild& b, Object* grid, const ShopItemRecord& item, Vec2 pos, ShopManager* shop,
               const DetailParts& detail) {
    const std::string kind(CurrencyTypeName(item.currency));
    Object* card =
        ui::MakeImage(grid, "Item." + kind, pos, kCard, Color::White(), b.Sprite("region_panel"))->gameObject;
    Object* crate = CrateIcon(b, card, "ItemDetail." + kind, {0, -48}, 80, item.icon);
    auto* open = crate->AddComponent<engine::Button>();
    open->size = {84, 84};
    open->targetGraphic = crate->GetComponent<engine::Image>();
    ui::MakeLabel(card, "ItemName", {0, 8}, {148, 28}, b.Text(item.name), 22, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    ui::MakeLabel(card, "OwnedCaption", {-22, 36}, {90, 24}, b.Text("shop.owned"), 18, kBrown,
                  engine::Label::Align::Right);
    shop->SetCountText(item.currency, ui::MakeLabel(card, "CountText", {52, 36}, {40, 24}, "0", 20, kInk,
                                                    engine::Label::Align::Left));

    engine::Button* buy = b.Button(card, "BuyBox." + kind, {0, 72}, {128, 44}, "", {}, "buy_active", 24);
    Caption(buy)->text = PriceText(item.price);
    BuyBox* box = MakeBuyBox(b, buy->gameObject, item, shop, buy->gameObject->GetComponent<engine::Image>(),
                             crate, false);
    buy->AddListener([box] { box->BuySingleBox(); });
    BuyBox* twin = MakeBuyBox(b, crate, item, shop, detail.buyImage, detail.icon, true);
    ItemDetail* itemDetail = MakeItemDetail(b, crate, item, detail, twin);
    open->AddListener([itemDetail] { itemDetail->DisplayItem(); });
}

// Over the shop: one box at a time, with its description and a buy button of its own.
DetailParts BuildDetailPanel(MenuBuild& b, ShopManager* shop) {
    Object* layer = b.Overlay("detailPanel", {0, 0}, {440, 560});
    shop->detailPanel = layer;
    auto* items = layer->AddComponent<ItemsManager>();
    items->detailPanel = layer;
    items->shopManager = shop;
    items->soundManager = b.sound;
    items->clickSound = b.sounds.Get("click");
    items->iconImage = ui::MakeImage(layer, "iconImage", {0, -160}, {108, 108}, Color::White());
    items->iconImage->preserveAspect = true;
    items->itemNameText = ui::MakeLabel(layer, "itemNameText", {0, -62}, {400, 48}, "", 36, kInk,
                                        engine::Label::Align::Center, engine::FontFace::Pixel);
    items->itemDescriptionText = ui::MakeLabel(layer, "itemDescriptionText", {0, 14}, {390, 96}, "", 23,
                                               kBrown, engine::Label::Align::Center);
    ui::MakeLabel(layer, "itemCountCaption", {-40, 88}, {160, 30}, b.Text("shop.owned"), 22, kBrown,
                  engine::Label::Align::Right);
    items->itemCountText =
        ui::MakeLabel(layer, "itemCountText", {90, 88}, {80, 30}, "0", 24, kInk, engine::Label::Align::Left);
    engine::Button* buy = b.Button(layer, "BuyItem", {0, 164}, {320, 76}, "", {}, "buy_active", 28);
    items->buyButton = buy;
    items->itemPriceText = Caption(buy);
    items->itemPriceText->gameObject->name = "itemPriceText";
    auto* look = buy->gameObject->AddComponent<ItemDetailIndicator>();
    look->shopManager = shop;
    look->activeButton = b.Sprite("buy_active");
    look->inactiveButton = b.Sprite("buy_inactive");
    items->itemDetailIndicator = look;
    b.Button(
        layer, "CloseDetailPanel", {182, -244}, {56, 56}, "", [shop] { shop->CloseDetailPanel(); }, "close");
    return {items, buy->gameObject->GetComponent<engine::Image>(), items->iconImage->gameObject};
}

// Right of Play, the quest scroll's twin.
void BuildShopButton(MenuBuild& b) {
    MenuManager* m = b.menu;
    engine::Image* icon = ui::MakeImage(b.mainColumn, "OpenShopPanel", {190, 82.9f}, {76, 76}, Color::White(),
                                        b.Sprite("shop_button"));
    auto* button = icon->gameObject->AddComponent<engine::Button>();
    button->size = {76, 76};
    button->targetGraphic = icon;
    button->AddListener([m] { m->OpenShopPanel(); });
    ui::MakeLabel(b.mainColumn, "ShopCaption", {190, 82.9f + 50}, {110, 26}, b.Text("shop.open"), 20, kInk);
}

}  // namespace

void BuildShopPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    Object* layer = b.Overlay("shopPanel", {0, 30}, {510, 860});
    m->shopPanel = layer;
    auto* shop = b.e.CreateObject("ShopManager", b.canvas)->AddComponent<ShopManager>();
    m->shopManager = shop;
    shop->userManager = b.user;
    shop->soundManager = b.sound;
    shop->buySound = b.sounds.Get("buy");
    shop->clickSound = b.sounds.Get("click");
    for (CurrencyType kind : kCurrencyTypes)
        shop->SetBoxBonus(kind, b.content.shop.Bonus(kind));
    ui::MakeLabel(layer, "ShopTitle", {0, -356}, {400, 56}, b.Text("shop.title"), 42, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    ui::MakeLabel(layer, "ShopHint", {0, -312}, {440, 30}, b.Text("shop.hint"), 20, kBrown);

    // Before the cards, which hand it to their items; it lies over the shop all the same.
    const DetailParts detail = BuildDetailPanel(b, shop);
    Object* grid = b.e.CreateObject("ShopItems", layer);
    grid->transform.localPosition = {0, 30, 0};
    const auto& items = b.content.shop.items;
    const int rows = static_cast<int>((items.size() + 2) / 3);
    for (size_t i = 0; i < items.size(); ++i) {
        const int col = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        const Vec2 pos{(col - 1) * (kCard.x + kCardGap),
                       (row - (rows - 1) / 2.0f) * (kCard.y + kCardGap) - 4};
        BuildCard(b, grid, items[i], pos, shop, detail);
    }
    b.Button(layer, "CloseShopPanel", {0, 400}, {240, 66}, "menu.close", [m] { m->CloseShopPanel(); });
    BuildShopButton(b);
}

}  // namespace kemet
