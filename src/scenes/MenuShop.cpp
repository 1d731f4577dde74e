/*
 * Builds the shop from the content's item list: a grid of cards, and over it one detail panel that
 * all the cards share. BuildShopPanel makes the ShopManager first, then the detail panel, then the
 * cards, since each card is wired to both. A card has two buy components, one for its own button
 * and a twin on its crate that works on the detail panel's button. Clicking the crate calls
 * DisplayItem on the card's ItemDetail, which carries the item's texts, icon and twin to the
 * panel's ItemsManager. The button that opens the shop goes on the main column, which must exist
 * by then.
 */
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

using engine::LayoutEntry;
using engine::Object;
using engine::Vec2;

namespace {

// Rich text of a price: "20 <scarab>".
std::string PriceText(int32_t price) {
    return std::to_string(price) + " <sprite name=\"scarab\">";
}

// The label a captioned button was made with.
engine::Label* Caption(engine::Button* button) {
    // Finds the label by its object name "Text" and uses it untested, so it works only for a
    // button with a caption, and only until that object is renamed, as BuildDetailPanel does.
    return button->gameObject->FindChild("Text")->GetComponent<engine::Label>();
}

// What a box for a starting counter says of itself: "+30 <food>".
std::string CounterBoxText(CurrencyType kind, int32_t bonus) {
    // Indexed by the enum's value, so the order must match CurrencyType, and only its first six
    // kinds may come here. MakeItemDetail sees to that by asking IsCounterBox first. Kind 1 with a
    // bonus of 30 gives "+30" and the food sprite.
    static const char* const icons[] = {"pop", "food", "wood", "stone", "gold", "faith"};
    return "+" + std::to_string(bonus) + " <sprite name=\"" + icons[static_cast<int>(kind)] + "\">";
}

// What a card needs from the detail panel. The pointers are borrowed from the panel's objects, and
// all the cards get the same three.
struct DetailParts {
    ItemsManager* items = nullptr;
    engine::Image* buyImage = nullptr;
    Object* icon = nullptr;
};

// A buy button of one kind: the card's own, or the detail panel's twin, which shakes that panel's button
// and icon and leaves the panel its look.
BuyBox* MakeBuyBox(const MenuBuild& b, Object* on, const LayoutEntry& buyLook, const ShopItemRecord& item,
                   ShopManager* shop, engine::Image* button, Object* shared, bool forDetail) {
    auto* box = on->AddComponent<BuyBox>();
    box->shopManager = shop;
    box->soundManager = b.sound;
    box->boxCost = item.price;
    box->currency = item.currency;
    // For a card's own button these are that button's image and the crate; for the twin, the
    // detail panel's button image and big icon, which the twins of all cards share.
    box->buttonImage = button;
    box->sharedButton = shared;
    box->activeButton = b.Sprite(buyLook.sprite);
    box->inactiveButton = b.Sprite(buyLook.SpriteOf("unaffordable"));
    box->noSound = b.sounds.Get("refusal");
    box->isItemDetail = forDetail;
    return box;
}

ItemDetail* MakeItemDetail(const MenuBuild& b, Object* on, const ShopItemRecord& item,
                           const DetailParts& detail, BuyBox* buy) {
    auto* itemDetail = on->AddComponent<ItemDetail>();
    itemDetail->manager = detail.items;
    itemDetail->itemIcon = b.Sprite(item.icon);
    // Handed over as it stands in the content, while the card's own label puts the same name
    // through b.Text.
    itemDetail->itemName = item.name;
    itemDetail->isResource = IsCounterBox(item.currency);
    // A box for a starting counter describes itself by its bonus, read from the same content that
    // BuildShopPanel gives the ShopManager, so text and effect agree. Other boxes bring a
    // description of their own.
    itemDetail->itemDescription = itemDetail->isResource
                                      ? CounterBoxText(item.currency, b.content.shop.Bonus(item.currency))
                                      : item.description;
    itemDetail->buyItem = buy;
    itemDetail->bigIcon = item.bigIcon;
    return itemDetail;
}

// One card of the shop: the crate (it opens the detail panel), the name, the owned count and the buy
// button with the price.
void BuildCard(MenuBuild& b, Object* grid, const LayoutEntry& look, const ShopItemRecord& item, Vec2 pos,
               ShopManager* shop, const DetailParts& detail) {
    // Ends the names of the card, its crate and its buy button, so that the objects of different
    // cards can be told apart.
    const std::string kind(CurrencyTypeName(item.currency));
    Object* card = b.kit.MakeImage(grid, look, "Item." + kind)->gameObject;
    card->transform.localPosition = {pos.x, pos.y, 0};
    // The box's icon on the crate it comes in.
    const LayoutEntry& crateLook = look["ItemDetail"];
    engine::Image* crateImage = b.kit.MakeImage(card, crateLook, "ItemDetail." + kind);
    Object* crate = crateImage->gameObject;
    b.kit.MakeImage(crate, crateLook["Icon"])->sprite = b.Sprite(item.icon);
    engine::Button* open = engine::LayoutKit::AddButton(crateImage, crateLook);
    b.kit.MakeLabel(card, look["ItemName"])->text = b.Text(item.name);
    b.kit.MakeLabel(card, look["OwnedCaption"]);
    engine::Label* count = b.kit.MakeLabel(card, look["CountText"]);
    count->text = "0";
    // The shop keeps the label by currency and can so update the count without knowing the card.
    shop->SetCountText(item.currency, count);

    const LayoutEntry& buyLook = look["BuyBox"];
    engine::Button* buy = b.kit.MakeButton(card, buyLook, "BuyBox." + kind);
    Caption(buy)->text = PriceText(item.price);
    BuyBox* box = MakeBuyBox(b, buy->gameObject, buyLook, item, shop,
                             buy->gameObject->GetComponent<engine::Image>(), crate, false);
    buy->AddListener([box] { box->BuySingleBox(); });
    // Gets no listener, unlike the card's own box: the ItemDetail holds it, and it is through this
    // that the shared panel can buy the right item. It must therefore be made before the
    // ItemDetail.
    BuyBox* twin = MakeBuyBox(b, crate, buyLook, item, shop, detail.buyImage, detail.icon, true);
    ItemDetail* itemDetail = MakeItemDetail(b, crate, item, detail, twin);
    open->AddListener([itemDetail] { itemDetail->DisplayItem(); });
}

// Over the shop: one box at a time, with its description and a buy button of its own.
DetailParts BuildDetailPanel(MenuBuild& b, ShopManager* shop) {
    const LayoutEntry& look = b.Layout("shop")["detailPanel"];
    Object* layer = b.Overlay(look);
    shop->detailPanel = layer;
    auto* items = layer->AddComponent<ItemsManager>();
    items->detailPanel = layer;
    items->shopManager = shop;
    items->soundManager = b.sound;
    items->clickSound = b.sounds.Get("click");
    items->iconImage = b.kit.MakeImage(layer, look["iconImage"]);
    items->itemNameText = b.kit.MakeLabel(layer, look["itemNameText"]);
    items->itemDescriptionText = b.kit.MakeLabel(layer, look["itemDescriptionText"]);
    b.kit.MakeLabel(layer, look["itemCountCaption"]);
    items->itemCountText = b.kit.MakeLabel(layer, look["itemCountText"]);
    items->itemCountText->text = "0";
    const LayoutEntry& buyLook = look["BuyItem"];
    // Made without an action, because what it buys depends on the card that was opened. The
    // ItemsManager gets the button to connect it.
    engine::Button* buy = b.Button(layer, buyLook, {});
    items->buyButton = buy;
    items->itemPriceText = Caption(buy);
    // Renamed only after Caption has found it as "Text"; a later call of Caption on this button
    // would find nothing.
    items->itemPriceText->gameObject->name = "itemPriceText";
    auto* indicator = buy->gameObject->AddComponent<ItemDetailIndicator>();
    indicator->shopManager = shop;
    indicator->activeButton = b.Sprite(buyLook.sprite);
    indicator->inactiveButton = b.Sprite(buyLook.SpriteOf("unaffordable"));
    items->itemDetailIndicator = indicator;
    b.Button(layer, look["CloseDetailPanel"], [shop] { shop->CloseDetailPanel(); });
    // The order is that of the fields in DetailParts: manager, button image, icon.
    return {items, buy->gameObject->GetComponent<engine::Image>(), items->iconImage->gameObject};
}

// The cards in rows of so many columns, the rows centred on the grid.
void BuildCards(MenuBuild& b, Object* layer, const LayoutEntry& gridLook, ShopManager* shop,
                const DetailParts& detail) {
    Object* grid = b.kit.MakeGroup(layer, gridLook);
    const LayoutEntry& card = gridLook["Item"];
    const Vec2 size = card.Size(), offset = card.Pair("offset");
    const float gap = card.Number("gap");
    // Must be at least 1, as the rows and places below divide by it.
    const int columns = static_cast<int>(card.Number("columns"));
    const auto& items = b.content.shop.items;
    // Rounds up, so a part-filled row counts: 7 items in 3 columns give (7 + 2) / 3 = 3 rows. An
    // empty list gives 0 rows and no cards.
    const int rows = static_cast<int>((items.size() + columns - 1) / columns);
    for (size_t i = 0; i < items.size(); ++i) {
        const int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
        // Columns and rows are counted from the middle of the grid. Three columns stand at -1, 0
        // and 1 steps of width plus gap, four at -1.5 to 1.5; the 2.0f keeps that half. A
        // part-filled last row is not centred by itself: its cards start at the first column.
        const Vec2 pos{(col - (columns - 1) / 2.0f) * (size.x + gap) + offset.x,
                       (row - (rows - 1) / 2.0f) * (size.y + gap) + offset.y};
        BuildCard(b, grid, card, items[i], pos, shop, detail);
    }
}

// Right of Play, the quest scroll's twin.
void BuildShopButton(MenuBuild& b) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("menu")["MainColumn"];
    const LayoutEntry& iconLook = look["OpenShopPanel"];
    engine::Image* icon = b.kit.MakeImage(b.mainColumn, iconLook);
    // Icon and caption are both passed to OnColumn, like the column's other parts, though they are
    // made long after them.
    b.OnColumn(icon->gameObject);
    engine::LayoutKit::AddButton(icon, iconLook)->AddListener([m] { m->OpenShopPanel(); });
    b.OnColumn(b.kit.MakeLabel(b.mainColumn, look["ShopCaption"])->gameObject);
}

}  // namespace

void BuildShopPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("shop")["shopPanel"];
    Object* layer = b.Overlay(look);
    m->shopPanel = layer;
    // On the canvas and not on the shop's layer, so the manager is awake while the shop is closed.
    auto* shop = b.e.CreateObject("ShopManager", b.canvas)->AddComponent<ShopManager>();
    m->shopManager = shop;
    shop->userManager = b.user;
    shop->soundManager = b.sound;
    shop->buySound = b.sounds.Get("buy");
    shop->clickSound = b.sounds.Get("click");
    // All kinds are set, not just those on sale, so the shop knows a bonus for whichever kind it
    // is asked about.
    for (CurrencyType kind : kCurrencyTypes)
        shop->SetBoxBonus(kind, b.content.shop.Bonus(kind));
    b.kit.MakeLabel(layer, look["ShopTitle"]);
    b.kit.MakeLabel(layer, look["ShopHint"]);
    // Before the cards, which hand it to their items; it lies over the shop all the same.
    const DetailParts detail = BuildDetailPanel(b, shop);
    BuildCards(b, layer, look["ShopItems"], shop, detail);
    b.Button(layer, look["CloseShopPanel"], [m] { m->CloseShopPanel(); });
    BuildShopButton(b);
}

}  // namespace kemet
