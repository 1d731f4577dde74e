#include "meta/RewardedAdsButton.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "meta/AdPlatform.h"
#include "scores/UserManager.h"

namespace kemet {

namespace {
constexpr const char* kNoService = "NO_SERVICE";
constexpr const char* kNoServiceMessage = "there is no advertising service";
}  // namespace

void RewardedAdsButton::Awake() {
    _adUnitId = kAdsOnIOS ? _iOSAdUnitId : _androidAdUnitId;
    // The object id is kept because a raw pointer cannot tell whether its button still exists;
    // OnDestroy looks the id up before it touches the button.
    showAdButtonId_ = _showAdButton ? _showAdButton->gameObject->id() : 0;
}

void RewardedAdsButton::OnDestroy() {
    // The button may have gone first, with its panel.
    if (_showAdButton && engine().FindById(showAdButtonId_)) _showAdButton->RemoveAllListeners();
    // Reports still on their way would reach a component that is gone.
    if (engine::IAdvertisingService* ads = engine().services.ads) ads->Forget(this);
}

void RewardedAdsButton::SetStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

void RewardedAdsButton::MarkUnavailable() {
    unavailable_ = true;
    SetStatus(unavailableText);
}

void RewardedAdsButton::Asked() {
    if (const engine::IClock* clock = engine().services.clock) lastAsked_ = clock->Now();
}

void RewardedAdsButton::ServiceFailed() {
    // The start-up's request counts as the last one asked.
    if (!lastAsked_) Asked();
    serviceDown_ = true;
    MarkUnavailable();
}

void RewardedAdsButton::PanelOpened() {
    if (!unavailable_) return;
    // Once a visit of the panel, and not more often than every kRetrySeconds however often it is
    // opened: a network with no advert is not asked again and again.
    const engine::IClock* clock = engine().services.clock;
    if (clock && lastAsked_) {
        const engine::DateTime now = clock->Now();
        // A clock put back counts as time gone by.
        if (now >= *lastAsked_ && now < lastAsked_->AddSeconds(kRetrySeconds)) return;
    }
    if (serviceDown_ && startService) {
        engine::Log::Info("Starting the advertising service again");
        serviceDown_ = false;
        unavailable_ = false;
        SetStatus(loadingText);
        Asked();
        startService();
        return;
    }
    LoadAd();
}

void RewardedAdsButton::LoadAd() {
    engine::Log::Info("Loading Ad: " + _adUnitId);
    serviceDown_ = false;
    unavailable_ = false;
    Asked();
    SetStatus(loadingText);
    engine::IAdvertisingService* ads = engine().services.ads;
    if (!ads) {
        OnAdFailedToLoad(_adUnitId, kNoService, kNoServiceMessage);
        return;
    }
    ads->Load(_adUnitId, this);
}

void RewardedAdsButton::ShowAd() {
    engine::IAdvertisingService* ads = engine().services.ads;
    if (!ads) {
        OnAdShowFailure(_adUnitId, kNoService, kNoServiceMessage);
        return;
    }
    ads->Show(_adUnitId, this);
    adIsPlaying = true;
}

void RewardedAdsButton::OnAdLoaded(const std::string& adUnitId) {
    engine::Log::Info("Ad Loaded: " + adUnitId);
    if (adUnitId != _adUnitId) return;
    unavailable_ = false;
    SetStatus(readyText);
}

void RewardedAdsButton::OnAdFailedToLoad(const std::string& adUnitId, const std::string& error,
                                         const std::string& message) {
    engine::Log::Info("Error loading Ad Unit " + adUnitId + ": " + error + " - " + message);
    if (adUnitId == _adUnitId) MarkUnavailable();
}

void RewardedAdsButton::OnAdShowFailure(const std::string& adUnitId, const std::string& error,
                                        const std::string& message) {
    engine::Log::Info("Error showing Ad Unit " + adUnitId + ": " + error + " - " + message);
    if (adUnitId == _adUnitId) MarkUnavailable();
}

void RewardedAdsButton::OnAdShowStart(const std::string&) {}

void RewardedAdsButton::OnAdShowClick(const std::string&) {}

void RewardedAdsButton::OnAdShowComplete(const std::string& adUnitId, engine::AdCompletion state) {
    if (adUnitId != _adUnitId) return;
    // A skipped or undetermined show used the advert up and loads none: the panel must not still
    // offer one as ready.
    if (state != engine::AdCompletion::Completed) {
        MarkUnavailable();
        return;
    }
    if (!adIsPlaying) return;
    adIsPlaying = false;
    engine::Log::Info("Rewarded advert completed");
    if (userManager) userManager->SaveScarabCount(kReward);
    if (closeAdPanel) closeAdPanel();
    LoadAd();
}

}  // namespace kemet
