#include "scenes/MenuStore.h"

#include "meta/AdsInitializer.h"
#include "meta/RewardedAdsButton.h"
#include "scenes/GameContent.h"
#include "scenes/MenuBuild.h"
#include "ui/MenuManager.h"
#include "ui/revManager.h"

namespace kemet {

using engine::Color;
using engine::Object;
using namespace menu_look;

namespace {

// Right of Settings, under the shop's crate.
void BuildAdButton(MenuBuild& b) {
    MenuManager* m = b.menu;
    engine::Image* icon = ui::MakeImage(b.mainColumn, "OpenAdPanel", {190, 202.9f}, {76, 76}, Color::White(),
                                        b.Sprite("advert_button"));
    auto* button = icon->gameObject->AddComponent<engine::Button>();
    button->size = {76, 76};
    button->targetGraphic = icon;
    button->AddListener([m] { m->OpenAdPanel(); });
    ui::MakeLabel(b.mainColumn, "AdCaption", {190, 202.9f + 50}, {120, 26}, b.Text("ads.open"), 18, kInk);
}

}  // namespace

void BuildAdPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    Object* layer = b.Overlay("adPanel", {0, 0}, {460, 520});
    m->adPanel = layer;
    ui::MakeLabel(layer, "AdTitle", {0, -206}, {400, 52}, b.Text("ads.title"), 40, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    ui::MakeImage(layer, "AdPicture", {0, -100}, {128, 128}, Color::White(), b.Sprite("advert_button"));
    ui::MakeLabel(layer, "AdOffer", {0, 12}, {400, 64}, b.Text("ads.offer"), 24, kBrown);
    engine::Button* watch = b.Button(layer, "ShowAd", {0, 100}, {260, 76}, "ads.watch", {}, "buy_active", 32);
    engine::Label* status = ui::MakeLabel(layer, "adStatusText", {0, 160}, {400, 30}, "", 20, kBrown);
    b.Button(layer, "CloseAdPanel", {0, 218}, {240, 66}, "menu.close", [m] { m->CloseAdPanel(); });

    // On always-active controllers (a hidden panel's components would not wake until it opens): the
    // button's first, the initializer's start-up loads through it.
    auto* ads = b.e.CreateObject("RewardedAdsButton", b.canvas)->AddComponent<RewardedAdsButton>();
    const AdvertPlacements& ids = b.content.shop.adverts;
    ads->_showAdButton = watch;
    ads->_androidAdUnitId = ids.androidAdUnitId;
    ads->_iOSAdUnitId = ids.iOSAdUnitId;
    ads->userManager = b.user;
    ads->closeAdPanel = [m] { m->CloseAdPanel(); };
    ads->statusText = status;
    ads->loadingText = b.Text("ads.loading");
    ads->readyText = b.Text("ads.ready");
    ads->unavailableText = b.Text("ads.unavailable");
    watch->AddListener([ads] { ads->ShowAd(); });
    auto* init = b.e.CreateObject("AdsInitializer", b.canvas)->AddComponent<AdsInitializer>();
    init->_androidGameId = ids.androidGameId;
    init->_iOSGameId = ids.iOSGameId;
    init->_testMode = ids.testMode;
    init->rewardedAdsButton = ads;
    ads->startService = [init] { init->InitializeAds(); };
    m->rewardedAds = ads;
    BuildAdButton(b);
}

void AddReviewRequest(MenuBuild& b) {
    b.e.CreateObject("revManager", b.canvas)->AddComponent<revManager>();
}

}  // namespace kemet
