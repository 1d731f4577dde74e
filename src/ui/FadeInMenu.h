#pragma once
// The menu's entry: whatever the game scene left running stops, time runs at full speed again, and
// the object this sits on slides up into place with an elastic ease.
#include "engine/core/Component.h"

namespace kemet {

class FadeInMenu : public engine::Component {
  public:
    static constexpr float kRestY = -42.9f;
    static constexpr float kSlideSeconds = 1.1f;

    void Start() override;
};

}  // namespace kemet
