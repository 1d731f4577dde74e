#pragma once
// The advert panel's watch button: loads a rewarded advert, shows it on a press, and pays 10 scarabs
// once for a show the service reports completed, then closes the panel and loads the next advert.
// A show that was skipped loads nothing, and the panel says that no advert is available; every other
// report is logged and leaves the panel as it is. An advert that could not be had is asked for again
// when the panel is opened anew, at most once every kRetrySeconds; within one visit of the panel
// nothing is retried.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/services/Advertising.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace kemet {

class UserManager;

class RewardedAdsButton : public engine::Component,
                          public engine::IAdLoadListener,
                          public engine::IAdShowListener {
  public:
    static constexpr int32_t kReward = 10;
    // Seconds of the clock between two requests made by opening the panel.
    static constexpr double kRetrySeconds = 30;

    engine::Button* _showAdButton = nullptr;
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    std::string _adUnitId;
    bool adIsPlaying = false;

    // Wired by the scene: the wallet, the menu's CloseAdPanel, and the line under the button that
    // tells the player whether an advert is on its way (may be absent).
    UserManager* userManager = nullptr;
    std::function<void()> closeAdPanel;
    engine::Label* statusText = nullptr;
    std::string loadingText, readyText, unavailableText;
    // Wired by the scene: starts the advertising service again, for a service that never came up.
    std::function<void()> startService;

    void Awake() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowAd();
    // The advert panel has just been opened: asks again for an advert that could not be had, when the
    // last request is kRetrySeconds old.
    void PanelOpened();
    // The service could not be started: there is no advert until it is started again.
    void ServiceFailed();
    // No advert is loaded and none is on its way.
    bool Unavailable() const { return unavailable_; }

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, const std::string& error,
                          const std::string& message) override;
    void OnAdShowFailure(const std::string& adUnitId, const std::string& error,
                         const std::string& message) override;
    void OnAdShowStart(const std::string& adUnitId) override;
    void OnAdShowClick(const std::string& adUnitId) override;
    void OnAdShowComplete(const std::string& adUnitId, engine::AdCompletion state) override;

  private:
    void SetStatus(const std::string& text);
    void MarkUnavailable();
    // Marks a request to the service made now.
    void Asked();
    uint64_t showAdButtonId_ = 0;
    bool unavailable_ = false;
    bool serviceDown_ = false;
    std::optional<engine::DateTime> lastAsked_;
};

}  // namespace kemet
