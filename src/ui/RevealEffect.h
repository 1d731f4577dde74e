#pragma once
// A particle effect that removes its own object after destroyTimer seconds.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace kemet {

class RevealEffect : public engine::Component {
  public:
    float destroyTimer = 1.0f;
    void Start() override;

  private:
    engine::Routine DestroyLater();
};

}  // namespace kemet
