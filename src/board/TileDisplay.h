#pragma once
// Not TileView (ui/): that is one cell's own picture and button; this is the HUD as the tiles see it.
// What a tile asks of the heads-up display when it is selected, produces or drains. The HUD implements
// it; the scene hands it to the map manager (MapManager::tileDisplay), so the board never includes
// the screens and tests can record the calls.
#include <cstdint>
#include <string>

#include "model/CurrencyType.h"

namespace kemet {

class ITileDisplay {
  public:
    virtual ~ITileDisplay() = default;
    // The action buttons of the selected tile.
    virtual void DisplayTileActions() = 0;
    // The tile name line with the given text.
    virtual void DisplayTileName(const std::string& n) = 0;
    // Shows the production bars of the selected tile when it has them.
    virtual void DisplayResourceIndicator() = 0;
    // Rewrites the six resource counters.
    virtual void UpdateStats() = 0;
    // The main and the second production bar of the selected producer.
    virtual void UpdateResrouceIndicator(float time, float maxTime, CurrencyType resource,
                                         int32_t increment) = 0;
    virtual void UpdateResrouceIndicatorAdditional(float time, float maxTime, CurrencyType resource,
                                                   int32_t increment) = 0;
    // No tile selected any more: actions hidden, the time display back.
    virtual void LeaveSelectedTile() = 0;
};

}  // namespace kemet
