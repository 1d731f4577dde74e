#pragma once
// The desktop's rewarded-video network: no outside service, but it behaves like one. Starting up and
// loading take time, loading and showing can fail, every report arrives later than the call that caused
// it (never inside it), and an advert is a full-screen film of the game's own that reports completed,
// skipped or failed. Phone builds put a network's SDK behind the same interface instead.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/AdvertFilm.h"
#include "engine/services/Advertising.h"

namespace engine {
class Engine;
}

namespace kemet {

struct LocalAdvertisingSettings {
    // A path tests and scripts can force: every advert completes, every advert closes itself as
    // skipped, or loading always fails. None: the rates below and the player decide.
    enum class Forced { None, Complete, Skip, Fail };

    double initSeconds = 0.6;
    double loadSeconds = 1.5;
    double startSeconds = 0.3;  // from Show to the film on screen
    float filmSeconds = 5;
    double initFailureRate = 0;
    double loadFailureRate = 0.1;
    double showFailureRate = 0.05;
    Forced forced = Forced::None;
};

class LocalAdvertising : public engine::IAdvertisingService {
  public:
    explicit LocalAdvertising(LocalAdvertisingSettings settings = {}, uint64_t seed = 0);
    ~LocalAdvertising() override;

    // The engine whose frames carry the reports and whose scene shows the films. Reports asked for
    // before are refused as failures of an unattached service.
    void Attach(engine::Engine& engine);
    void SetFilms(std::vector<AdvertCard> cards, AdvertLook look);

    void Initialize(const std::string& gameId, bool testMode,
                    engine::IAdInitializationListener* listener) override;
    void Load(const std::string& adUnitId, engine::IAdLoadListener* listener) override;
    void Show(const std::string& adUnitId, engine::IAdShowListener* listener) override;
    void Forget(const void* listener) override;

    bool initialized() const;
    bool IsLoaded(const std::string& adUnitId) const;
    // A film is on screen.
    bool Showing() const;
    // Reports waiting to be delivered, for one listener or for all (null).
    size_t PendingReports(const void* listener = nullptr) const;

    // What the routines carrying its reports share with it; they end once it is gone.
    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace kemet
