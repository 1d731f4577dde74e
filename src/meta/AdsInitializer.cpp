/*
 * Picks the platform's game identifier, starts the advertising service with this component as its
 * listener, and passes the outcome to the rewarded button as a load or a failure.
 */
#include "meta/AdsInitializer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "meta/AdPlatform.h"
#include "meta/RewardedAdsButton.h"

namespace kemet {

void AdsInitializer::Awake() {
    InitializeAds();
}

void AdsInitializer::OnDestroy() {
    // The service holds this component as its listener and must let go of the pointer before the
    // component is destroyed.
    if (engine::IAdvertisingService* ads = engine().services.ads) ads->Forget(this);
}

void AdsInitializer::InitializeAds() {
    _gameId = kAdsOnIOS ? _iOSGameId : _androidGameId;
    engine::IAdvertisingService* ads = engine().services.ads;
    if (!ads) {
        // A missing service takes the same path as a failed one, so the button hears of it too.
        OnInitializationFailed("NO_SERVICE", "there is no advertising service");
        return;
    }
    ads->Initialize(_gameId, _testMode, this);
}

void AdsInitializer::OnInitializationComplete() {
    engine::Log::Info("Advertising initialization complete.");
    if (rewardedAdsButton) rewardedAdsButton->LoadAd();
}

void AdsInitializer::OnInitializationFailed(const std::string& error, const std::string& message) {
    engine::Log::Info("Advertising initialization failed: " + error + " - " + message);
    if (rewardedAdsButton) rewardedAdsButton->ServiceFailed();
}

}  // namespace kemet
