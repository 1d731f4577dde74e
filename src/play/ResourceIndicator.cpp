/*
 * Resets and places the label on each show, then moves it a little every frame until a fade
 * routine has taken its alpha to zero. Awake has to run before SetFloatingText, because the colour
 * it records is the one each later show restores. Update and Fade can both end the object's life,
 * so they share removed_, and whichever sets it first does the destroying.
 */
#include "play/ResourceIndicator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/GameManager.h"

namespace kemet {

uint8_t ResourceIndicator::ToByte(float channel) {
    // Clamping comes first because converting a float outside 0..255 to uint8_t is undefined. A
    // channel of 0.5 gives 127.5, which rounds to the even 128.
    const float c = engine::Clamp01(channel);
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return static_cast<uint8_t>(std::nearbyint(static_cast<double>(c) * 255.0));
}

void ResourceIndicator::Awake() {
    if (!resourceText) return;
    const engine::Color c = resourceText->style.color;
    initialColor = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void ResourceIndicator::SetFloatingText(const std::string& text, const engine::Object* tilePos,
                                        ResourceType res) {
    if (resourceText) {
        resourceText->text = text;
        resourceText->style.color = {initialColor[0] / 255.0f, initialColor[1] / 255.0f,
                                     initialColor[2] / 255.0f, initialColor[3] / 255.0f};
    }
    floatTimer = kLifeTime;
    if (tilePos) {
        // The tile's x and y in scene coordinates; the depth the creator gave stays.
        engine::Vec2 p = tilePos->WorldMatrix().Apply({0, 0});
        // localPosition is relative to the parent, so the world point is taken through the
        // parent's inverse; without a parent, world and local are the same.
        if (const engine::Object* parent = gameObject->parent()) p = parent->WorldMatrix().Inverse().Apply(p);
        transform().localPosition.x = p.x;
        transform().localPosition.y = p.y;
    }
    if (resourceIcon) {
        switch (res) {
            case ResourceType::Population:
                resourceIcon->sprite = populationSprite;
                break;
            case ResourceType::Food:
                resourceIcon->sprite = foodSprite;
                break;
            case ResourceType::Wood:
                resourceIcon->sprite = woodSprite;
                break;
            default:
                break;  // the template's icon stays
        }
    }
}

void ResourceIndicator::Update(float dt) {
    if (removed_) return;
    const bool dialogue = GameManager::current && GameManager::current->gameSpeed == 0;
    if (dialogue || engine().time.timeScale == 0) {
        // A label never outlives a pause or a dialogue.
        removed_ = true;
        engine().Destroy(gameObject);
        return;
    }
    floatTimer -= dt;
    // Rise by kRiseSpeed scene units per second; canvas y grows downwards.
    engine::Vec2 step{0, -kRiseSpeed * sceneUnit * dt};
    if (const engine::Object* parent = gameObject->parent()) {
        const engine::Affine2 inv = parent->WorldMatrix().Inverse();
        // Only the linear part of the inverse is used, since step is a direction and the parent's
        // offset must not be added each frame. Under a parent scaled by 2 the local step is
        // halved, so the speed in the scene stays the same.
        step = {inv.a * step.x + inv.c * step.y, inv.b * step.x + inv.d * step.y};
    }
    transform().localPosition.x += step.x;
    transform().localPosition.y += step.y;
    // From 1.1 the timer falls below 0.6 after about half a second. The flag stops later frames
    // from starting a second routine, and the rise goes on during the fade.
    if (!fading_ && floatTimer < kFadeStart) {
        fading_ = true;
        StartRoutine(Fade());
    }
}

void ResourceIndicator::SetAlpha(float alpha) {
    if (resourceText) resourceText->style.color.a = alpha;
    if (resourceBackground) resourceBackground->color.a = alpha;
    if (resourceIcon) resourceIcon->color.a = alpha;
}

engine::Routine ResourceIndicator::Fade() {
    float t = 0;
    for (;;) {
        // Alpha is written before the end test, so the last pass leaves exactly 0; t = 0.3 gives
        // 0.5.
        SetAlpha(engine::Clamp01(1 - t / kFadeTime));
        if (t >= kFadeTime) break;
        co_await engine::NextFrame{};
        t += engine().time.deltaTime;
    }
    if (!removed_) {
        removed_ = true;
        engine().Destroy(gameObject);
    }
}

}  // namespace kemet
