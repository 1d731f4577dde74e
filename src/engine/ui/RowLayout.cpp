#include "engine/ui/RowLayout.h"

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

float Width(const Object* o) {
    const auto* w = o->GetComponent<Widget>();
    return w ? w->size.x : 0;
}

}  // namespace

void RowLayout::Layout() {
    // Two passes over the children rather than a list of the shown ones: this runs every frame.
    float total = 0;
    int shown = 0;
    for (Object* c : gameObject->children()) {
        if (!c->activeSelf()) continue;
        ++shown;
        total += Width(c);
    }
    if (shown == 0) return;
    total += spacing * static_cast<float>(shown - 1);
    float x = alignRight ? -total : -total / 2;
    for (Object* c : gameObject->children()) {
        if (!c->activeSelf()) continue;
        const float w = Width(c);
        c->transform.localPosition.x = x + w / 2;
        x += w + spacing;
    }
}

}  // namespace engine
