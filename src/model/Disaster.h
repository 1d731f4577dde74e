#pragma once
#include <cstdint>

namespace kemet {

// The kinds of disaster the disaster engine strikes with; None while none is chosen.
enum class Disaster : int32_t { Flood = 0, Fire = 1, Plague = 2, None = 3 };

}  // namespace kemet
