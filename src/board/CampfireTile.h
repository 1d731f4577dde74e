#pragma once
// Producer of population and food.
#include "board/SingleTile.h"

namespace kemet {

class CampfireTile : public SingleTile {};

}  // namespace kemet
