/*
 * Hands out review tickets and shows the card that asks the player. A request starts the Finish
 * routine on the engine's scheduler, which fills in the shared operation after the delay; a launch
 * spends the ticket and leaves the operation open until the dialog's onDone fires. Attach must
 * come first, or both calls return an operation that is already done with an error.
 */
#include "desktop/LocalStoreReview.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace kemet {

struct LocalStoreReview::State {
    LocalStoreReviewSettings settings;
    engine::Random random;
    engine::Engine* engine = nullptr;
    ReviewDialogLook look;
    std::set<std::string> tickets;  // handed out and not launched yet
    int issued = 0;
    int shown = 0;

    State(LocalStoreReviewSettings s, uint64_t seed) : settings(s), random(seed) {}
};

namespace {

engine::Routine Finish(std::weak_ptr<LocalStoreReview::State> weak, engine::ReviewOperationPtr op,
                       double delay, bool fail) {
    co_await engine::Wait{delay};
    // Only a weak hold crosses the wait, so a pending request does not keep the state alive. If
    // the service has gone by then, the operation is never marked done.
    auto state = weak.lock();
    if (!state) co_return;
    if (fail) {
        op->error = "the store is not available";
    } else {
        op->ticket = "local-review-" + std::to_string(++state->issued);
        state->tickets.insert(op->ticket);
    }
    op->done = true;
}

}  // namespace

LocalStoreReview::LocalStoreReview(LocalStoreReviewSettings settings, uint64_t seed)
    : state_(std::make_shared<State>(settings, seed)) {}

LocalStoreReview::~LocalStoreReview() = default;

void LocalStoreReview::Attach(engine::Engine& engine) {
    state_->engine = &engine;
}

void LocalStoreReview::SetLook(ReviewDialogLook look) {
    state_->look = std::move(look);
}

engine::ReviewOperationPtr LocalStoreReview::RequestReviewFlow() {
    auto op = std::make_shared<engine::ReviewOperation>();
    if (!state_->engine) {
        op->error = "no engine attached";
        op->done = true;
        return op;
    }
    const double rate = state_->settings.requestFailureRate;
    // With a rate of 0 no random number is drawn at all.
    const bool fail = rate > 0 && state_->random.Value() < rate;
    state_->engine->scheduler().Start(Finish(state_, op, state_->settings.requestSeconds, fail), nullptr);
    return op;
}

engine::ReviewOperationPtr LocalStoreReview::LaunchReviewFlow(const std::string& ticket) {
    auto op = std::make_shared<engine::ReviewOperation>();
    // Erasing doubles as the check, so a ticket works once and a second launch with it fails.
    if (!state_->engine || !state_->tickets.erase(ticket)) {
        op->error = state_->engine ? "unknown review ticket" : "no engine attached";
        op->done = true;
        return op;
    }
    ++state_->shown;
    engine::Log::Info("Local store review: asking the player");
    ReviewDialog* dialog = ReviewDialog::Show(*state_->engine, state_->look, state_->settings.dialogSeconds);
    // The callback holds the operation itself, not the service, so the card can outlive the
    // service.
    dialog->onDone = [op] { op->done = true; };
    return op;
}

int LocalStoreReview::flowsShown() const {
    return state_->shown;
}

}  // namespace kemet
