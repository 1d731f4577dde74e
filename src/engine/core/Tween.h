#pragma once
// Tweens of an object's local position (per axis), z rotation and scale, on scaled time (or on
// unscaled time, for what must move while the game is paused).
// The start value is read when the tween begins (after its delay), so chained tweens on one
// property follow on from each other.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

enum class Ease { Linear, InQuad, InOutCubic, OutSine, OutQuart, OutElastic };

// t in [0, 1] -> eased progress; 0 maps to 0 and 1 to 1 for every curve.
float Evaluate(Ease ease, float t);

enum class TweenProperty { PositionX, PositionY, PositionZ, RotationZ, Scale };

class Tween {
  public:
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    // Runs on unscaled time: it moves while the global time scale is 0 (a paused game).
    Tween& SetUnscaled() {
        unscaled_ = true;
        return *this;
    }
    // Moves in `perSecond` even steps a second of its run instead of every frame: a wiggle that only
    // catches the eye needs far fewer redraws than the 60 frames of logic. 0 (the default) moves every
    // frame; the end value is exact either way.
    Tween& SetRate(float perSecond) {
        rate_ = perSecond > 0 ? perSecond : 0;
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    uint64_t id() const { return id_; }
    Object* target() const { return target_; }

  private:
    friend class TweenManager;
    uint64_t id_ = 0;
    Object* target_ = nullptr;
    TweenProperty property_ = TweenProperty::PositionX;
    Vec3 from_{}, to_{};
    float duration_ = 0, delay_ = 0, elapsed_ = 0;
    bool begun_ = false;
    bool unscaled_ = false;
    float rate_ = 0;
    float step_ = 0;  // the step last applied, of a tween with a rate
    Ease ease_ = Ease::Linear;
    std::function<void()> onComplete_;
};

class TweenManager {
  public:
    // The returned reference is valid until the next Update.
    Tween& MoveLocalX(Object* target, float to, float duration);
    Tween& MoveLocalY(Object* target, float to, float duration);
    Tween& MoveLocalZ(Object* target, float to, float duration);
    Tween& RotateZ(Object* target, float toDegrees, float duration);
    Tween& Scale(Object* target, Vec3 to, float duration);

    // Scaled tweens advance by dt, unscaled ones by unscaledDt.
    void Update(float dt, float unscaledDt);
    void Update(float dt) { Update(dt, dt); }
    void KillAll();
    void Kill(const Object* target);
    void Kill(uint64_t tweenId);
    bool IsTweening(const Object* target) const;
    size_t Count() const { return tweens_.size(); }
    // Seconds of game time (scaled by `timeScale` for scaled tweens) until a tween next moves its
    // target: 0 when one moves every frame, infinity when none will.
    double NextChange(float timeScale) const;
    // Counts the steps of tweens with a rate of their own (and their ends): a picture that changed
    // only where this count moved changed at an animation's own pace.
    uint64_t pacedSteps() const { return pacedSteps_; }

  private:
    Tween& Add(Object* target, TweenProperty property, Vec3 to, float duration);
    static void Apply(Tween& t, float progress);
    static Vec3 Read(const Tween& t);

    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
    uint64_t pacedSteps_ = 0;
};

}  // namespace engine
