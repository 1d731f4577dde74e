#pragma once
// The refusal shake of an action button: the no-sound and three quick rotations. The heads-up display
// implements it; the game controller only names the button.
namespace engine {
class Object;
}

namespace kemet {

class IRefusalFeedback {
  public:
    virtual ~IRefusalFeedback() = default;
    virtual void Refuse(engine::Object* button) = 0;
};

}  // namespace kemet
