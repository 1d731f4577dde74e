#pragma once
// Faith producer; gardens beside it add.
#include "board/SingleTile.h"

namespace kemet {

class TempleTile : public SingleTile {};

}  // namespace kemet
