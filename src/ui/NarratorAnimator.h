#pragma once
// A narrator's picture: at rest it shows its still frame; while `speaking` it cycles through the mouth
// frames, so the narrator talks for as long as a line is being typed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class NarratorAnimator : public engine::Component {
  public:
    engine::Image* image = nullptr;
    engine::SpritePtr still;
    std::vector<engine::SpritePtr> speakingFrames;
    float framesPerSecond = 8;
    bool speaking = false;

    void Start() override;
    void Update(float dt) override;

  private:
    float time_ = 0;
};

}  // namespace kemet
