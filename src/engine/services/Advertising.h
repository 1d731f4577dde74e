#pragma once
// The rewarded-video advertising service as the game sees it. The service answers asynchronously:
// every report arrives later, on the main thread, through the listener given with the call.
#include <string>

namespace engine {

enum class AdCompletion { Skipped = 0, Completed = 1, Undetermined = 2 };

class IAdInitializationListener {
  public:
    virtual ~IAdInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
};

class IAdLoadListener {
  public:
    virtual ~IAdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& adUnitId, const std::string& error,
                                  const std::string& message) = 0;
};

class IAdShowListener {
  public:
    virtual ~IAdShowListener() = default;
    virtual void OnAdShowFailure(const std::string& adUnitId, const std::string& error,
                                 const std::string& message) = 0;
    virtual void OnAdShowStart(const std::string& adUnitId) = 0;
    virtual void OnAdShowClick(const std::string& adUnitId) = 0;
    virtual void OnAdShowComplete(const std::string& adUnitId, AdCompletion state) = 0;
};

class IAdvertisingService {
  public:
    virtual ~IAdvertisingService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            IAdInitializationListener* listener) = 0;
    virtual void Load(const std::string& adUnitId, IAdLoadListener* listener) = 0;
    virtual void Show(const std::string& adUnitId, IAdShowListener* listener) = 0;
    // Listeners about to be destroyed call this so no report reaches them afterwards.
    virtual void Forget(const void* listener) = 0;
};

}  // namespace engine
