// The shop of the real menu scene: buying a box at its price or refused short of it, the counts shown at
// once, the detail panel's texts and its buy button that buys the item last shown only, and the back
// key closing the detail panel before the shop.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/services/Localization.h"
#include "meta/ShopManager.h"
#include "model/SettingsKeys.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"

using namespace kemet;

namespace {

// The item is dereferenced unchecked, so the kind asked for must be one the shop sells.
int32_t PriceOf(const ShopContent& shop, CurrencyType kind) {
    return shop.Item(kind)->price;
}

// The menu with the shop open, the wallet filled from the shipped prices.
struct Shop : fixtures::MenuSceneFixture {
    // The amount comes as a function because it depends on prices, which are available only once
    // the base fixture has its content. Name and scarabs are stored before the menu opens, so the
    // menu starts out with them.
    explicit Shop(const std::function<int32_t(const ShopContent&)>& scarabs) {
        settings::Set(settings, settings::playerName, std::string_view("Ahmose"));
        settings::Set(settings, settings::scarabCount, scarabs(content->shop));
        OpenMenu();
        // gtest's ASSERT macros return from the function and can't be used in a constructor, so
        // this is an EXPECT.
        EXPECT_TRUE(Press("OpenShopPanel"));
    }
    // Price, Owned and Scarabs read the content and the stored settings, not the screen, so a test
    // can compare what was saved with what the labels show.
    int32_t Price(CurrencyType kind) const { return PriceOf(content->shop, kind); }
    int32_t Owned(CurrencyType kind) const { return settings::GetCurrencyCount(settings, kind); }
    int32_t Scarabs() const { return settings::Get(settings, settings::scarabCount); }
    // The owned count on the card of that kind.
    std::string CardCount(const char* kind) const {
        engine::Object* card = e.Find(std::string("Item.") + kind, true);
        return card->FindChild("CountText")->GetComponent<engine::Label>()->text;
    }
    // A running tween on the object is taken as the shake, so another animation on it would count
    // as well.
    bool Shaking(const std::string& name) { return e.tweens().IsTweening(e.Find(name, true)); }
};

struct PurchaseCase {
    const char* name;
    int32_t beyondPrice;  // scarabs the player has besides the price
    bool bought;
};

}  // namespace

class ShopTest : public ::testing::TestWithParam<PurchaseCase> {};

// The wallet is set relative to the shipped price, so the cases still hold when the price changes.
// Both outcomes check the stored counts and the labels right after the press, without stepping the
// engine in between.
TEST_P(ShopTest, ABoxCostsItsPriceAndTheLabelsFollowAtOnce) {
    const PurchaseCase& c = GetParam();
    Shop f([&c](const ShopContent& shop) { return PriceOf(shop, CurrencyType::food) + c.beyondPrice; });
    const int32_t price = f.Price(CurrencyType::food);
    engine::Log::Clear();
    ASSERT_TRUE(f.Press("BuyBox.food"));
    if (c.bought) {
        EXPECT_EQ(f.Owned(CurrencyType::food), 1);
        // The wallet held price plus beyondPrice, so paying the price leaves beyondPrice: 7 in the
        // last case, 0 in the first.
        EXPECT_EQ(f.Scarabs(), c.beyondPrice);
        EXPECT_EQ(f.CardCount("food"), "1");
        EXPECT_EQ(f.LabelText("scarabCountText"), std::to_string(c.beyondPrice));
        EXPECT_FALSE(f.Shaking("BuyBox.food"));
    } else {
        EXPECT_EQ(f.Owned(CurrencyType::food), 0);
        // A refusal must leave the wallet as it was, here one scarab below the price.
        EXPECT_EQ(f.Scarabs(), price + c.beyondPrice);
        EXPECT_EQ(f.CardCount("food"), "0");
        EXPECT_TRUE(f.Shaking("BuyBox.food")) << "the refused button shakes";
        EXPECT_TRUE(f.Shaking("ItemDetail.food")) << "and its crate with it";
    }
    EXPECT_EQ(f.Owned(CurrencyType::wood), 0) << "only the kind bought";
}

// The first two cases sit on either side of the limit: a wallet equal to the price is enough, and
// one scarab less is not.
INSTANTIATE_TEST_SUITE_P(Purchases, ShopTest,
                         ::testing::Values(PurchaseCase{"ExactlyThePriceLeavesNothing", 0, true},
                                           PurchaseCase{"OneShortIsRefused", -1, false},
                                           PurchaseCase{"MoreThanThePrice", 7, true}),
                         kemet::test::CaseName<PurchaseCase>);

// With a wood price of w the wallet starts at 3w - 1. Two purchases leave w - 1, one short of the
// third, so the same button is seen both buying and refusing.
TEST_F(ShopTest, TheDetailPanelBuysTheItemLastShownOnly) {
    // Two wood boxes and not quite a third.
    Shop f([](const ShopContent& shop) { return 3 * PriceOf(shop, CurrencyType::wood) - 1; });
    const int32_t wood = f.Price(CurrencyType::wood);
    // Food is shown and closed first on purpose: if its listener stayed on the buy button, the
    // later presses would buy food as well as wood.
    ASSERT_TRUE(f.Press("ItemDetail.food"));
    ASSERT_TRUE(f.Press("CloseDetailPanel"));
    ASSERT_TRUE(f.Press("ItemDetail.wood"));
    EXPECT_EQ(f.LabelText("itemNameText"), f.text.Get("shop.wood"));
    EXPECT_EQ(f.LabelText("itemPriceText"),
              f.text.Get("shop.buyFor") + " " + std::to_string(wood) + " <sprite name=\"scarab\">");
    ASSERT_TRUE(f.Press("BuyItem"));
    ASSERT_TRUE(f.Press("BuyItem"));
    EXPECT_EQ(f.Owned(CurrencyType::wood), 2);
    EXPECT_EQ(f.Owned(CurrencyType::food), 0) << "the listeners were replaced, not added";
    EXPECT_EQ(f.Scarabs(), wood - 1);
    EXPECT_EQ(f.LabelText("itemCountText"), "2");
    // Short of the third: refused, the panel's own button and icon shake.
    ASSERT_TRUE(f.Press("BuyItem"));
    // The count stays at two, as the third press found too few scarabs.
    EXPECT_EQ(f.Owned(CurrencyType::wood), 2);
    EXPECT_TRUE(f.Shaking("BuyItem"));
    EXPECT_TRUE(f.Shaking("iconImage"));
}

// The food text is put together from its bonus and a shared phrase, while the house text comes
// whole from the localization sheet.
TEST_F(ShopTest, ACounterBoxDescribesItsBonusAndTheOthersTheirText) {
    // An empty wallet is enough, as showing an item's details costs nothing.
    Shop f([](const ShopContent&) { return 0; });
    ASSERT_TRUE(f.Press("ItemDetail.food"));
    const int32_t bonus = f.content->shop.Bonus(CurrencyType::food);
    EXPECT_EQ(f.LabelText("itemDescriptionText"),
              "+" + std::to_string(bonus) + " <sprite name=\"food\"> " + f.text.Get("shop.atStart"));
    ASSERT_TRUE(f.Press("ItemDetail.house"));
    EXPECT_EQ(f.LabelText("itemDescriptionText"), f.text.Get("shop.houseInfo"));
}

// Three panels are open at once: the shop from the constructor, the ticket's details, then the
// settings. Each key press must close just the next one in order.
TEST_F(ShopTest, TheBackKeyClosesTheDetailPanelAfterSettingsAndBeforeTheShop) {
    Shop f([](const ShopContent&) { return 0; });
    ASSERT_TRUE(f.Press("ItemDetail.ticket"));
    f.menu().OpenSettingsPanel();
    const char* order[] = {"settingsPanel", "detailPanel", "shopPanel"};
    for (const char* panel : order) {
        // Clearing the log ties the message to this press. If one press closed several panels, a
        // later round would not find its own message.
        engine::Log::Clear();
        f.e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
        // The key is only queued by PushInput; a step without elapsed time is enough to have it
        // handled.
        f.e.Step(0);
        EXPECT_TRUE(engine::Log::Contains(std::string("Back button ") + panel)) << panel;
        EXPECT_FALSE(f.Showing(panel)) << panel;
    }
}
