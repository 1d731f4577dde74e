#pragma once
// The refusal of an action: the no-sound, three quick rotations of its button and a short line beside
// it saying why (what is missing and how much, or the rule in the way). The heads-up display implements
// it; the game controller only names the button and the reason.
#include "model/Refusal.h"

namespace engine {
class Object;
}

namespace kemet {

class IRefusalFeedback {
  public:
    virtual ~IRefusalFeedback() = default;
    virtual void Refuse(engine::Object* button, const Refusal& why) = 0;
    // The line alone, beside a tapped object that offers nothing to press (a fog cell out of reach).
    virtual void Explain(engine::Object* near, const Refusal& why) = 0;
};

}  // namespace kemet
