#pragma once
// The win screen's entrance: header, year panel, reward panel and menu button pop in one after
// another, each growing to 1.2 and settling back to 1.
#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace kemet {

class WinScreenAnimation : public engine::Component {
  public:
    engine::Object* winHeader = nullptr;
    engine::Object* yearPanel = nullptr;
    engine::Object* rewardPanel = nullptr;
    engine::Object* menuButton = nullptr;

    void Start() override;
};

}  // namespace kemet
