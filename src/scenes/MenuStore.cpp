/*
 * Builds the panel that offers a rewarded advert, with the two components that run the adverts,
 * and adds the review component. BuildAdPanel makes the panel's parts first, then ties the watch
 * button, the status label and the wallet to RewardedAdsButton, and links that with AdsInitializer
 * in both directions. The button that opens the panel goes on the main column, so the column must
 * be built before.
 */
#include "scenes/MenuStore.h"

#include "meta/AdsInitializer.h"
#include "meta/RewardedAdsButton.h"
#include "scenes/GameContent.h"
#include "scenes/MenuBuild.h"
#include "ui/MenuManager.h"
#include "ui/revManager.h"

namespace kemet {

using engine::LayoutEntry;
using engine::Object;

namespace {

// Right of Settings, under the shop's crate.
void BuildAdButton(MenuBuild& b) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("menu")["MainColumn"];
    const LayoutEntry& iconLook = look["OpenAdPanel"];
    engine::Image* icon = b.kit.MakeImage(b.mainColumn, iconLook);
    b.OnColumn(icon->gameObject);
    engine::LayoutKit::AddButton(icon, iconLook)->AddListener([m] { m->OpenAdPanel(); });
    b.OnColumn(b.kit.MakeLabel(b.mainColumn, look["AdCaption"])->gameObject);
}

}  // namespace

void BuildAdPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("shop")["adPanel"];
    Object* layer = b.Overlay(look);
    m->adPanel = layer;
    b.kit.MakeLabel(layer, look["AdTitle"]);
    b.kit.MakeImage(layer, look["AdPicture"]);
    b.kit.MakeLabel(layer, look["AdOffer"]);
    // Made without an action, since the component that shows the advert is created further down;
    // its listener is added there.
    engine::Button* watch = b.Button(layer, look["ShowAd"], {});
    engine::Label* status = b.kit.MakeLabel(layer, look["adStatusText"]);
    b.Button(layer, look["CloseAdPanel"], [m] { m->CloseAdPanel(); });

    // On always-active controllers (a hidden panel's components would not wake until it opens): the
    // button's first, the initializer's start-up loads through it.
    auto* ads = b.e.CreateObject("RewardedAdsButton", b.canvas)->AddComponent<RewardedAdsButton>();
    // The ids of both platforms are handed over; nothing is chosen between them here.
    const AdvertPlacements& ids = b.content.shop.adverts;
    ads->_showAdButton = watch;
    ads->_androidAdUnitId = ids.androidAdUnitId;
    ads->_iOSAdUnitId = ids.iOSAdUnitId;
    ads->userManager = b.user;
    ads->closeAdPanel = [m] { m->CloseAdPanel(); };
    ads->statusText = status;
    // The three status texts are fetched now, in the menu's current language. A change of language
    // builds the menu again and so renews them.
    ads->loadingText = b.Text("ads.loading");
    ads->readyText = b.Text("ads.ready");
    ads->unavailableText = b.Text("ads.unavailable");
    watch->AddListener([ads] { ads->ShowAd(); });
    auto* init = b.e.CreateObject("AdsInitializer", b.canvas)->AddComponent<AdsInitializer>();
    init->_androidGameId = ids.androidGameId;
    init->_iOSGameId = ids.iOSGameId;
    init->_testMode = ids.testMode;
    init->rewardedAdsButton = ads;
    // The way back from the button to the initializer: it can ask for the service to be started
    // without knowing the AdsInitializer type.
    ads->startService = [init] { init->InitializeAds(); };
    m->rewardedAds = ads;
    BuildAdButton(b);
}

// Nothing is wired to this component and no pointer to it is kept, so it has to do its work by
// itself once created.
void AddReviewRequest(MenuBuild& b) {
    b.e.CreateObject("revManager", b.canvas)->AddComponent<revManager>();
}

}  // namespace kemet
