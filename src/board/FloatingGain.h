#pragma once
// The floating "+amount" label a tile's resourceIndicator template carries. The tile places the object;
// the indicator component of level play implements this and animates it.
#include <string>

#include "model/ResourceType.h"

namespace engine {
class Object;
}

namespace kemet {

class IFloatingGain {
  public:
    virtual ~IFloatingGain() = default;
    // tilePos is the tile object the label rises from.
    virtual void SetFloatingText(const std::string& text, const engine::Object* tilePos,
                                 ResourceType res) = 0;
};

}  // namespace kemet
