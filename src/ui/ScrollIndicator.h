#pragma once
// The two arrows of a horizontal scroll view: each shows only while the list can move that way.
#include "engine/core/Component.h"

namespace engine {
class Object;
}  // namespace engine

namespace kemet {

class ScrollIndicator : public engine::Component {
  public:
    engine::Object* leftArrow = nullptr;
    engine::Object* rightArrow = nullptr;
    engine::Object* content = nullptr;
    engine::Object* viewport = nullptr;

    void Update(float dt) override;
    // Back to the start of the list.
    void RestartPosition();
};

}  // namespace kemet
