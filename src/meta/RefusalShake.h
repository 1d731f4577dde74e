#pragma once
// The refusal shake of a pressed button: three quick turns about z (-3, +3, back to 0 degrees), the
// look every refused purchase or choice of the menu gives.
namespace engine {
class Object;
class TweenManager;
}  // namespace engine

namespace kemet {

void RefusalShake(engine::TweenManager& tweens, engine::Object* target);

}  // namespace kemet
