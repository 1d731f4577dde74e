#pragma once
// Starts the rewarded-video advertising service when the menu is built, with the game's identifier for
// the platform, and has the first advert loaded once the service is up.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Advertising.h"

namespace kemet {

class RewardedAdsButton;

class AdsInitializer : public engine::Component, public engine::IAdInitializationListener {
  public:
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    RewardedAdsButton* rewardedAdsButton = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void InitializeAds();
    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& error, const std::string& message) override;
};

}  // namespace kemet
