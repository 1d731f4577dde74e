#pragma once
// A short burst of frames over a tile (explore, build): the look of the HUD's particle effect.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace kemet {

class ParticleEffect : public engine::Component {
  public:
    std::vector<engine::SpritePtr> frames;
    float frameTime = 0.08f;

    // From the first frame; the object shows until the last frame has played.
    void Play();
    bool isPlaying() const { return playing_; }
    void Update(float dt) override;

  private:
    void Show(size_t frame);
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace kemet
