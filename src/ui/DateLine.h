#pragma once
// The HUD's date line: the clock rewrites its date only when a month ends, so this shows the starting
// date until then.
#include "engine/core/Component.h"

namespace kemet {

class TimeSystem;

class DateLine : public engine::Component {
  public:
    TimeSystem* clock = nullptr;

    void Start() override;
};

}  // namespace kemet
