#pragma once
// The desktop's in-app review flow. A request hands out a ticket a little later (or an error, at a
// settable rate); launching with the ticket shows a small "Enjoying Kemet?" card and is done once the
// card is answered or gone. Like a store's flow, it never tells the game what the player picked.
#include <cstdint>
#include <memory>
#include <string>

#include "desktop/ReviewDialog.h"
#include "engine/services/StoreReview.h"

namespace engine {
class Engine;
}

namespace kemet {

struct LocalStoreReviewSettings {
    double requestSeconds = 0.4;
    double requestFailureRate = 0;
    float dialogSeconds = 20;  // the card goes away by itself after this long
};

class LocalStoreReview : public engine::IStoreReview {
  public:
    explicit LocalStoreReview(LocalStoreReviewSettings settings = {}, uint64_t seed = 0);
    ~LocalStoreReview() override;

    void Attach(engine::Engine& engine);
    void SetLook(ReviewDialogLook look);

    engine::ReviewOperationPtr RequestReviewFlow() override;
    engine::ReviewOperationPtr LaunchReviewFlow(const std::string& ticket) override;

    int flowsShown() const;

    // What the routines carrying its reports share with it; they end once it is gone.
    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace kemet
