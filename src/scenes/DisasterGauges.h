#pragma once
// The three risk gauges of the game scene (flood, fire, plague): an icon button, a fill bar coloured by
// the risk, the percentage, and a detail panel that slides out on a press.
#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

class EventManager;

// From the "RiskGauges" entry of the game screen's layout (play.json).
void BuildDisasterGauges(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                         const engine::LayoutFile& layout, EventManager& events);

}  // namespace kemet
