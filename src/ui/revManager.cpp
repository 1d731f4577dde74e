/*
 * Starts a store review flow when the stored count and the results of the first two campaign
 * levels call for one. Start() tests this once and runs ReviewRoutine(), which waits for a
 * request, passes its ticket to the launch, waits again, and then raises the count that the next
 * Start() reads.
 */
#include "ui/revManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/StoreReview.h"
#include "model/SettingsKeys.h"

namespace kemet {

bool revManager::ShouldAsk(int reviewCount, bool saqqaraWon, bool busirisWon) {
    // Each count waits for its own win: a count of 1 with only Saqqara won gives false, and from 2
    // on the answer is false whatever was won.
    return (reviewCount == 0 && saqqaraWon) || (reviewCount == 1 && busirisWon);
}

void revManager::Start() {
    const engine::ISettings* store = engine().services.settings;
    if (!store) return;
    // Read once: a flow that ends before the second test must not start another one.
    const int count = settings::Get(*store, settings::reviewCount);
    const bool saqqara = settings::GetRegionResult(*store, settings::kCampaignLevelNames[0]) > 0;
    const bool busiris = settings::GetRegionResult(*store, settings::kCampaignLevelNames[1]) > 0;
    if (ShouldAsk(count, saqqara, busiris)) StartRoutine(ReviewRoutine());
}

engine::Routine revManager::ReviewRoutine() {
    _reviewManager = engine().services.review;
    if (!_reviewManager) {
        engine::Log::Info("Review: there is no store review service");
        co_return;
    }
    engine::ReviewOperationPtr request = _reviewManager->RequestReviewFlow();
    co_await request;
    if (!request->error.empty()) {
        // Nothing is counted: the next menu start asks again.
        engine::Log::Info("Review: the request failed: " + request->error);
        co_return;
    }
    // The launch takes the ticket of the finished request, so the two waits cannot be swapped or
    // merged.
    _playReviewInfo = request->ticket;
    engine::ReviewOperationPtr launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
    co_await launch;
    if (engine::ISettings* store = engine().services.settings)
        settings::Add(*store, settings::reviewCount, 1);
    _playReviewInfo.clear();
}

}  // namespace kemet
