// The shop's flows through the headless driver: --ads forces the local advert network down one path,
// `advance` plays an advert to its end, and `state` reports the wallet with the boxes by kind.
#include <gtest/gtest.h>

#include <string>

#include "InProcessHeadless.h"
#include "engine/core/Log.h"
#include "scenes/GameContent.h"
#include "support/CaseName.h"

namespace {

using kemet::fixtures::InProcessHeadless;

struct AdsCase {
    const char* name;
    const char* ads;
    int scarabs;
    const char* logged;
};

// Past the name panel, the advert started and loaded, one advert watched for as long as it lasts.
nlohmann::json WatchOne(InProcessHeadless& h) {
    for (const char* line : {R"({"cmd":"type","text":"Tiye"})", R"({"cmd":"press","button":"AcceptName"})",
                             R"({"cmd":"advance","seconds":3})", R"({"cmd":"press","button":"OpenAdPanel"})",
                             R"({"cmd":"press","button":"ShowAd"})", R"({"cmd":"advance","seconds":7})"})
        EXPECT_EQ(h.Send(line)["ok"], true) << line;
    return h.Send(R"({"cmd":"state"})");
}

// Two adverts watched to their end and a food box bought with the 20 scarabs.
void BuyAFoodBox(InProcessHeadless& h) {
    WatchOne(h);
    // The panel closed with the reward; the next advert has loaded meanwhile.
    for (const char* line :
         {R"({"cmd":"press","button":"OpenAdPanel"})", R"({"cmd":"press","button":"ShowAd"})",
          R"({"cmd":"advance","seconds":7})", R"({"cmd":"press","button":"OpenShopPanel"})",
          R"({"cmd":"press","button":"BuyBox.food"})", R"({"cmd":"press","button":"CloseShopPanel"})"})
        ASSERT_EQ(h.Send(line)["ok"], true) << line;
}

}  // namespace

class HeadlessShopTest : public ::testing::TestWithParam<AdsCase> {};

TEST_P(HeadlessShopTest, TheForcedAdvertPathDecidesThePay) {
    const AdsCase& c = GetParam();
    InProcessHeadless h("", false, c.ads);
    const nlohmann::json state = WatchOne(h);
    EXPECT_EQ(state["wallet"]["scarabs"], c.scarabs);
    EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.logged;
}

INSTANTIATE_TEST_SUITE_P(Ads, HeadlessShopTest,
                         ::testing::Values(AdsCase{"Complete", "complete", 10, "Rewarded advert completed"},
                                           AdsCase{"Skip", "skip", 0, "Ad Loaded: Rewarded_Android"},
                                           AdsCase{"Fail", "fail", 0,
                                                   "Error loading Ad Unit Rewarded_Android: NO_FILL"}),
                         kemet::test::CaseName<AdsCase>);

TEST_F(HeadlessShopTest, TheWalletShowsScarabsTicketsAndEveryBoxAfterAPurchase) {
    InProcessHeadless h("", false, "complete");
    const nlohmann::json tickets = h.Send(R"({"cmd":"state"})")["wallet"]["tickets"];
    BuyAFoodBox(h);
    const nlohmann::json wallet = h.Send(R"({"cmd":"state"})")["wallet"];
    EXPECT_EQ(wallet["scarabs"], 0) << "two adverts, one food box at 20";
    EXPECT_EQ(wallet["tickets"], tickets) << "bought none, spent none";
    ASSERT_EQ(wallet["boxes"].size(), 8u);
    for (const char* kind : {"population", "food", "wood", "stone", "gold", "faith", "house", "forester"})
        EXPECT_EQ(wallet["boxes"][kind], std::string(kind) == "food" ? 1 : 0) << kind;
}

// Commands come between frames: a box tapped before the panel's first frame counts all the same.
TEST_F(HeadlessShopTest, ABoxTakenThroughTheStartBonusPanelIsSpentOnTheLevel) {
    InProcessHeadless h("", false, "complete");
    BuyAFoodBox(h);
    for (const char* line :
         {R"({"cmd":"press","button":"OpenCampaignStartOptions"})",
          R"({"cmd":"press","button":"StartCampaign"})", R"({"cmd":"press","button":"SelectBox.food"})",
          R"({"cmd":"press","button":"playButtonCampaign"})", R"({"cmd":"advance","seconds":0.5})"})
        ASSERT_EQ(h.Send(line)["ok"], true) << line;
    const nlohmann::json state = h.Send(R"({"cmd":"state"})");
    ASSERT_EQ(state["scene"], "game");
    EXPECT_EQ(state["wallet"]["boxes"]["food"], 0);
    const kemet::GameContent& content = h.services->content();
    EXPECT_EQ(state["stats"]["food"],
              content.Level(0)->data.foodStart + content.shop.Bonus(kemet::CurrencyType::food));
}
