#include "ui/ScrollIndicator.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace kemet {

namespace {

engine::Vec2 WorldPosition(const engine::Object* o) {
    return o->WorldMatrix().Apply({0, 0});
}

void Enable(engine::Object* arrow, bool can) {
    if (!arrow) return;
    if (auto* b = arrow->GetComponent<engine::Button>()) b->interactable = can;
}

}  // namespace

void ScrollIndicator::Update(float) {
    if (!view) return;
    Enable(leftArrow, view->CanScrollLeft());
    Enable(rightArrow, view->CanScrollRight());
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
