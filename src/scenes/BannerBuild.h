#pragma once
// The disaster banner of the game scene: a one-line plate over the top of the map, under the counters,
// the goal line and the risk gauges, and clear of the selected tile's actions at the bottom.
#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

class DisasterBanner;
class EventManager;
class MapManager;

// Builds the banner under canvas, wires it to the disaster engine (its alerts, its sounds) and to the
// map its taps select on; from the "DisasterBanners" entry of the game screen's layout (play.json).
DisasterBanner* BuildDisasterBanner(engine::Engine& e, engine::Object* canvas,
                                    const engine::SpriteLibrary& sprites, const engine::LayoutFile& layout,
                                    EventManager& events, MapManager* map);

}  // namespace kemet
