#pragma once
// The floating "+amount" label that rises from a tile when an action yields resources: it rises for
// half a second, fades for 0.6 s and removes itself. It never survives a pause or a dialogue.
#include <array>
#include <cstdint>
#include <string>

#include "board/FloatingGain.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Render.h"
#include "model/ResourceType.h"

namespace engine {
class Image;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class ResourceIndicator : public engine::Component, public IFloatingGain {
  public:
    static constexpr float kLifeTime = 1.1f;
    static constexpr float kFadeStart = 0.6f;  // floatTimer below this starts the fade
    static constexpr float kFadeTime = 0.6f;
    static constexpr float kRiseSpeed = 1.2f;  // scene units per second

    // How long one scene unit of the rise is on this board: the game's model has tiles one unit wide,
    // our board draws them kTileSize canvas units wide, so the label would otherwise creep up a pixel.
    float sceneUnit = 1;

    engine::Image* resourceBackground = nullptr;
    engine::Image* resourceIcon = nullptr;
    engine::SpritePtr foodSprite;
    engine::SpritePtr woodSprite;
    engine::SpritePtr populationSprite;
    engine::Label* resourceText = nullptr;
    float floatTimer = kLifeTime;
    // Red, green, blue, alpha.
    std::array<uint8_t, 4> initialColor{255, 255, 255, 255};

    void Awake() override;
    void Update(float dt) override;

    // tilePos is the tile object the label rises from.
    void SetFloatingText(const std::string& text, const engine::Object* tilePos, ResourceType res) override;

    // A colour channel as 8 bits: clamped to 0..1, times 255, rounded half to even.
    static uint8_t ToByte(float channel);

    bool fading() const { return fading_; }

  private:
    engine::Routine Fade();
    void SetAlpha(float alpha);

    bool fading_ = false;
    bool removed_ = false;
};

}  // namespace kemet
