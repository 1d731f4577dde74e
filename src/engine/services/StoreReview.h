#pragma once
// The app store's in-app review flow. Both steps are asynchronous operations that a timed routine
// waits for (`co_await operation`); the store alone decides whether its dialog is shown.
#include <memory>
#include <string>

namespace engine {

struct ReviewOperation {
    bool done = false;
    std::string error;   // empty on success
    std::string ticket;  // the review info a request hands out, needed to launch the flow
    bool IsDone() const { return done; }
};
using ReviewOperationPtr = std::shared_ptr<ReviewOperation>;

class IStoreReview {
  public:
    virtual ~IStoreReview() = default;
    virtual ReviewOperationPtr RequestReviewFlow() = 0;
    virtual ReviewOperationPtr LaunchReviewFlow(const std::string& ticket) = 0;
};

}  // namespace engine
