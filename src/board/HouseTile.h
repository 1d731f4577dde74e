#pragma once
// Population producer; keeps the villa count.
#include "board/SingleTile.h"

namespace kemet {

class HouseTile : public SingleTile {};

}  // namespace kemet
