#include "engine/ui/RowLayout.h"

#include <vector>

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
    std::vector<Object*> shown;
    float total = 0;
    for (Object* c : gameObject->children()) {
        if (!c->activeSelf()) continue;
        shown.push_back(c);
        total += Width(c);
    }
    if (shown.empty()) return;
    total += spacing * static_cast<float>(shown.size() - 1);
    float x = alignRight ? -total : -total / 2;
    for (Object* c : shown) {
        const float w = Width(c);
        c->transform.localPosition.x = x + w / 2;
        x += w + spacing;
    }
}

}  // namespace engine
