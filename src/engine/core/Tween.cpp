/*
 * Moves object properties over time from one shared list: the public calls append tweens, and
 * Update advances each by the frame time. A tween sits out its delay, captures its start value,
 * then writes an eased blend into its target's transform until its duration is up. A null target
 * marks a tween as over, and Update erases those before it runs completion callbacks. NextChange
 * predicts the next movement from the same timing fields, so its step arithmetic must stay in line
 * with Update's.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::OutElastic: {
            // At t = 1 the formula below would give about 1.0005, so both ends are returned as
            // they are.
            if (t == 0 || t == 1) return t;
            constexpr float c4 = (2 * kPi) / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    return t;
}

// Each tween has its own heap allocation, so the returned reference survives further calls that
// make the vector grow.
Tween& TweenManager::Add(Object* target, TweenProperty property, Vec3 to, float duration) {
    auto t = std::make_unique<Tween>();
    t->id_ = nextId_++;
    t->target_ = target;
    t->property_ = property;
    t->to_ = to;
    t->duration_ = duration;
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

// Single-value properties keep their value in x whatever the axis; Read and Apply rely on the same
// slot, so a Y move also has its goal in to_.x.
Tween& TweenManager::MoveLocalX(Object* o, float to, float d) {
    return Add(o, TweenProperty::PositionX, {to, 0, 0}, d);
}
Tween& TweenManager::MoveLocalY(Object* o, float to, float d) {
    return Add(o, TweenProperty::PositionY, {to, 0, 0}, d);
}
Tween& TweenManager::MoveLocalZ(Object* o, float to, float d) {
    return Add(o, TweenProperty::PositionZ, {to, 0, 0}, d);
}
Tween& TweenManager::RotateZ(Object* o, float to, float d) {
    return Add(o, TweenProperty::RotationZ, {to, 0, 0}, d);
}
Tween& TweenManager::Scale(Object* o, Vec3 to, float d) {
    return Add(o, TweenProperty::Scale, to, d);
}

Vec3 TweenManager::Read(const Tween& t) {
    const Transform& tr = t.target_->transform;
    switch (t.property_) {
        case TweenProperty::PositionX:
            return {tr.localPosition.x, 0, 0};
        case TweenProperty::PositionY:
            return {tr.localPosition.y, 0, 0};
        case TweenProperty::PositionZ:
            return {tr.localPosition.z, 0, 0};
        case TweenProperty::RotationZ:
            return {tr.rotationZ, 0, 0};
        case TweenProperty::Scale:
            return tr.localScale;
    }
    return {};
}

// Writes just the tweened property, so an X and a Y tween can run on one object side by side.
void TweenManager::Apply(Tween& t, float p) {
    Transform& tr = t.target_->transform;
    Vec3 v{Lerp(t.from_.x, t.to_.x, p), Lerp(t.from_.y, t.to_.y, p), Lerp(t.from_.z, t.to_.z, p)};
    switch (t.property_) {
        case TweenProperty::PositionX:
            tr.localPosition.x = v.x;
            break;
        case TweenProperty::PositionY:
            tr.localPosition.y = v.x;
            break;
        case TweenProperty::PositionZ:
            tr.localPosition.z = v.x;
            break;
        case TweenProperty::RotationZ:
            tr.rotationZ = v.x;
            break;
        case TweenProperty::Scale:
            tr.localScale = v;
            break;
    }
}

void TweenManager::Update(float dt, float unscaledDt) {
    // Callbacks may add tweens; those start next frame.
    size_t n = tweens_.size();
    // Callbacks wait here until the finished tweens are erased, so they can add or kill tweens
    // without changing the list under the loop.
    std::vector<std::function<void()>> done;
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (!t.target_) continue;
        t.elapsed_ += t.unscaled_ ? unscaledDt : dt;
        // The elapsed time includes the delay, so a frame's surplus is kept: a delay of 0.1 and
        // 0.12 elapsed start the run at 0.02.
        if (t.elapsed_ < t.delay_) continue;
        if (!t.begun_) {
            t.begun_ = true;
            t.from_ = Read(t);
        }
        float run = t.elapsed_ - t.delay_;
        // A duration of zero or less finishes at once, which also keeps zero out of the division
        // by duration_ below.
        bool finished = t.duration_ <= 0 || run >= t.duration_;
        if (t.rate_ > 0 && !finished) {
            // Rounds the run down to a whole step: at rate 10, a run of 0.37 is step 3 and is
            // drawn as 0.3 until 0.4 is reached.
            const float step = std::floor(run * t.rate_);
            if (step != t.step_) ++pacedSteps_;
            t.step_ = step;
            run = step / t.rate_;
        }
        float progress = finished ? 1.0f : Evaluate(t.ease_, run / t.duration_);
        // The end value is exact, whatever the curve does in between.
        if (finished) {
            if (t.rate_ > 0) ++pacedSteps_;
            Apply(t, 1.0f);
            if (t.onComplete_) done.push_back(std::move(t.onComplete_));
            t.target_ = nullptr;
        } else {
            Apply(t, progress);
        }
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->target_ == nullptr; });
    for (auto& f : done)
        f();
}

double TweenManager::NextChange(float timeScale) const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : tweens_) {
        if (!t->target_) continue;
        const double scale = t->unscaled_ ? 1.0 : timeScale;
        if (scale <= 0) continue;  // frozen with the game
        double left;
        if (t->elapsed_ < t->delay_) {
            left = t->delay_ - t->elapsed_;
        } else if (t->rate_ > 0) {
            // With rate 10 and a run of 0.37 the next step is at 0.4, so 0.03 is left; a duration
            // ending sooner takes its place.
            const double run = t->elapsed_ - t->delay_;
            const double nextStep = (std::floor(run * t->rate_) + 1) / t->rate_;
            left = std::min(nextStep, static_cast<double>(t->duration_)) - run;
        } else {
            // An unpaced tween moves every frame, and no other tween can be due sooner than 0.
            return 0;
        }
        // Converts the tween's own time to unscaled time: 0.2 left at scale 0.5 is 0.4 away. A
        // negative remainder counts as due now.
        next = std::min(next, std::max(0.0, left) / scale);
    }
    return next;
}

// Drops tweens where they stand, without applying end values or running their callbacks. Callbacks
// Update has already collected still run.
void TweenManager::KillAll() {
    for (auto& t : tweens_)
        t->target_ = nullptr;
    tweens_.clear();
}

// Tweens hold a plain pointer that Update dereferences, so an object's tweens must be gone before
// the object is.
void TweenManager::Kill(const Object* target) {
    std::erase_if(tweens_, [target](const std::unique_ptr<Tween>& t) { return t->target_ == target; });
}

// Ids count up and are not reused, so killing a tween that has already ended does nothing.
void TweenManager::Kill(uint64_t id) {
    std::erase_if(tweens_, [id](const std::unique_ptr<Tween>& t) { return t->id_ == id; });
}

// A tween still waiting out its delay counts as well.
bool TweenManager::IsTweening(const Object* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const std::unique_ptr<Tween>& t) { return t->target_ == target; });
}

}  // namespace engine
