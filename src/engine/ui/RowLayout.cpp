/*
 * Writes the local x of the active children so that they stand side by side, using widgets cached
 * in members_. Layout rebuilds that cache through Collect once the child list's version or a
 * child's component count differs.
 */
#include "engine/ui/RowLayout.h"

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

void RowLayout::Collect() {
    members_.clear();
    for (Object* c : gameObject->children())
        if (c->activeSelf()) members_.push_back({c, c->GetComponent<Widget>(), c->components().size()});
    version_ = gameObject->childrenVersion();
}

void RowLayout::Layout() {
    bool stale = version_ != gameObject->childrenVersion();
    for (size_t i = 0; i < members_.size() && !stale; ++i)
        stale = members_[i].object->components().size() != members_[i].components;
    if (stale) Collect();
    if (members_.empty()) return;
    float total = spacing * static_cast<float>(members_.size() - 1);
    for (const Member& m : members_)
        total += m.widget ? m.widget->size.x : 0;
    // Widths 40 and 60 with spacing 8 total 108: the row starts at -54 and the centres land at -34
    // and 24.
    float x = alignRight ? -total : -total / 2;
    for (const Member& m : members_) {
        const float w = m.widget ? m.widget->size.x : 0;
        m.object->transform.localPosition.x = x + w / 2;
        x += w + spacing;
    }
}

}  // namespace engine
