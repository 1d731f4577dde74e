#pragma once
// How the disaster engine tells the player that a disaster began on a tile: an outbreak it struck
// itself, or a spread from a burning, flooded or sick neighbour. The game scene's banner implements it
// and the scene hands it to the engine; without one the engine only plays the strike's sound.
#include "model/Disaster.h"

namespace kemet {

class SingleTile;

class IDisasterAlerts {
  public:
    virtual ~IDisasterAlerts() = default;
    virtual void Outbreak(Disaster kind, const SingleTile& tile) = 0;
    virtual void Spread(Disaster kind, const SingleTile& tile) = 0;
};

}  // namespace kemet
