/*
 * Turns a pointer's local x into a value from 0 to 1 and draws it as a track, a fill and a handle.
 * Press and drag both go through ValueAt and SetValue, which notifies listeners, while the release
 * runs onRelease once per press that was taken.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace engine {

void Slider::SetValue(float v) {
    if (std::isnan(v)) return;
    float clamped = Clamp01(v);
    // An unchanged value returns early, so a drag held beyond an end does not notify again and
    // again.
    if (clamped == value) return;
    value = clamped;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    if (std::isnan(v)) return;
    value = Clamp01(v);
}

float Slider::ValueAt(float localX) const {
    if (size.x <= 0) return Clamp01(value);
    // On a slider 200 wide, local x 50 gives (50 + 100) / 200 = 0.75.
    return Clamp01((localX + size.x / 2) / size.x);
}

bool Slider::CanTake() const {
    return interactable && enabled && gameObject && gameObject->activeInHierarchy();
}

bool Slider::OnPointerDown(PointerEventData& e) {
    if (!CanTake()) return false;
    dragging_ = true;
    SetValue(ValueAt(e.local.x));
    return true;
}

void Slider::OnDrag(PointerEventData& e) {
    if (!dragging_ || !CanTake()) return;
    SetValue(ValueAt(e.local.x));
}

void Slider::OnPointerUp(PointerEventData&, bool) {
    // CanTake is not asked here, so a slider disabled during a drag still ends it and runs the
    // hook.
    if (!dragging_) return;
    dragging_ = false;
    if (onRelease) {
        auto f = onRelease;  // the hook may replace itself
        f();
    }
}

void Slider::Draw(DrawContext& ctx) {
    Rect r = LocalRect();
    float h = trackHeight > 0 ? std::fmin(trackHeight, r.h) : r.h;
    Rect track{r.x, -h / 2, r.w, h};
    DrawSpriteRect(ctx.renderer, ctx.world, track, trackSprite.get(), trackColor, 1.0f, borderScale);
    float shown = std::isnan(value) ? 0.0f : Clamp01(value);
    DrawSpriteRect(ctx.renderer, ctx.world, track, fillSprite.get(), fillColor, shown, borderScale);
    if (handleSize.x > 0 && handleSize.y > 0) {
        float cx = r.x + r.w * shown;
        Rect handle{cx - handleSize.x / 2, -handleSize.y / 2, handleSize.x, handleSize.y};
        DrawSpriteRect(ctx.renderer, ctx.world, handle, handleSprite.get(), handleColor, 1.0f, borderScale);
    }
}

}  // namespace engine
