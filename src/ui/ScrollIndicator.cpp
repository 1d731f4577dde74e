#include "ui/ScrollIndicator.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace kemet {

namespace {

engine::Vec2 WorldPosition(const engine::Object* o) {
    return o->WorldMatrix().Apply({0, 0});
}

float Width(const engine::Object* o) {
    const auto* w = o->GetComponent<engine::Widget>();
    return w ? w->size.x : 0;
}

}  // namespace

void ScrollIndicator::Update(float) {
    if (!content || !viewport) return;
    const engine::Vec2 c = WorldPosition(content);
    const engine::Vec2 v = WorldPosition(viewport);
    const float dx = c.x - v.x, dy = c.y - v.y;
    // Anything but the start position means there is something to the left.
    if (leftArrow) leftArrow->SetActive(dx * dx + dy * dy >= 9.9999994e-11f);
    if (rightArrow) {
        const float x = std::nearbyint(content->transform.localPosition.x);  // halves to even
        rightArrow->SetActive(Width(viewport) - Width(content) < x);
    }
}

void ScrollIndicator::RestartPosition() {
    if (!content || !viewport) return;
    // The content is a child of the viewport in this game's scroll views, so the viewport's world
    // position is the content's local origin; otherwise go through the parent's inverse.
    if (content->parent() == viewport) {
        content->transform.localPosition.x = 0;
        content->transform.localPosition.y = 0;
        return;
    }
    const engine::Vec2 target = WorldPosition(viewport);
    const engine::Vec2 local =
        content->parent() ? content->parent()->WorldMatrix().Inverse().Apply(target) : target;
    content->transform.localPosition.x = local.x;
    content->transform.localPosition.y = local.y;
}

}  // namespace kemet
