#pragma once
// The two arrows of a horizontal scroll view: each stays in its place and is greyed out while the list
// cannot move that way, so a tap at the end does nothing and the finger finds the arrow where it was.
#include "engine/core/Component.h"

namespace engine {
class Object;
class ScrollView;
}  // namespace engine

namespace kemet {

class ScrollIndicator : public engine::Component {
  public:
    engine::Object* leftArrow = nullptr;
    engine::Object* rightArrow = nullptr;
    engine::Object* content = nullptr;
    engine::Object* viewport = nullptr;
    engine::ScrollView* view = nullptr;

    void Update(float dt) override;
    // Back to the start of the list.
    void RestartPosition();
};

}  // namespace kemet
