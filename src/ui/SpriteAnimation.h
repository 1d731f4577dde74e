#pragma once
// Cycles an image through a few pictures: flames, miasma, splashes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class SpriteAnimation : public engine::Component {
  public:
    engine::Image* image = nullptr;
    std::vector<engine::SpritePtr> frames;
    float framesPerSecond = 6;
    bool loop = true;

    void Start() override;
    void Update(float dt) override;

  private:
    float time_ = 0;
};

}  // namespace kemet
