#pragma once
// The store review request of the menu: asked at the first menu start after Saqqara is won, and again
// after Busiris, through the store's review flow. A flow counts only once it has run to its end.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class IStoreReview;
}

namespace kemet {

class revManager : public engine::Component {
  public:
    engine::IStoreReview* _reviewManager = nullptr;
    std::string _playReviewInfo;  // the ticket of the flow under way

    void Start() override;
    engine::Routine ReviewRoutine();
    // Whether this menu start asks, from one reading of the stored count.
    static bool ShouldAsk(int reviewCount, bool saqqaraWon, bool busirisWon);
};

}  // namespace kemet
