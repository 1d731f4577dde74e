#pragma once
// Producer of gold and food.
#include "board/SingleTile.h"

namespace kemet {

class ShipTile : public SingleTile {};

}  // namespace kemet
