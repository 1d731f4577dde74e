/*
 * Stacks entries inside a content object and scrolls by moving that object's local y. Dragging,
 * the wheel and the normalized setter all end in SetOffset, which clamps to the range Ends works
 * out from the current ContentHeight. That height is measured afresh on each call, so the clamp in
 * Update follows entries that change height or are switched off.
 */
#include "engine/ui/VerticalScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace engine {

namespace {

// fabs keeps a vertically flipped entry's height positive. An entry with no widget counts as 0
// high but still gets its spacing.
float EntryHeight(const Object* o) {
    const Widget* w = o->GetComponent<Widget>();
    return w ? w->size.y * std::fabs(o->transform.localScale.y) : 0;
}

}  // namespace

bool VerticalScrollView::Usable() const {
    return enabled && content && gameObject && gameObject->activeInHierarchy() && !content->destroyPending();
}

float VerticalScrollView::ContentHeight() const {
    if (!content) return 0;
    float height = 0;
    bool first = true;
    for (const Object* child : content->children()) {
        if (!child->activeSelf()) continue;
        if (!first) height += spacing;
        first = false;
        height += EntryHeight(child);
    }
    return first ? 0 : height + 2 * padding;
}

void VerticalScrollView::Ends(float& topEnd, float& bottomEnd) const {
    topEnd = 0;
    // A 400 high viewport with 1000 of content gives -600; with 300 of content min gives 0, so
    // both ends meet and SetOffset's clamp gets its bounds in order.
    bottomEnd = std::min(0.0f, size.y - ContentHeight());
}

void VerticalScrollView::SetOffset(float y) {
    // std::clamp would pass a NaN straight into the position.
    if (!content || std::isnan(y)) return;
    float topEnd, bottomEnd;
    Ends(topEnd, bottomEnd);
    content->transform.localPosition.y = std::clamp(y, bottomEnd, topEnd);
}

void VerticalScrollView::LayoutVertically() {
    if (!content) return;
    float y = -size.y / 2 + padding;
    bool first = true;
    for (Object* child : content->children()) {
        if (!child->activeSelf()) continue;
        if (!first) y += spacing;
        first = false;
        const float height = EntryHeight(child);
        child->transform.localPosition.x = 0;
        // Positions are centres and y grows downwards: viewport height 400, padding 10 and a 50
        // high first entry give -200 + 10 + 25 = -165.
        child->transform.localPosition.y = y + height / 2;
        y += height;
    }
    SetOffset(content->transform.localPosition.y);
}

void VerticalScrollView::Update(float) {
    if (keepStacked)
        LayoutVertically();
    else if (content)
        SetOffset(content->transform.localPosition.y);
}

void VerticalScrollView::ScrollBy(float units) {
    if (content) SetOffset(content->transform.localPosition.y - units);
}

float VerticalScrollView::verticalNormalizedPosition() const {
    if (!content) return 0;
    float topEnd, bottomEnd;
    Ends(topEnd, bottomEnd);
    const float range = topEnd - bottomEnd;
    if (range <= 0) return 0;
    return Clamp01((topEnd - content->transform.localPosition.y) / range);
}

void VerticalScrollView::SetVerticalNormalizedPosition(float t) {
    if (!content || std::isnan(t)) return;
    float topEnd, bottomEnd;
    Ends(topEnd, bottomEnd);
    SetOffset(Lerp(topEnd, bottomEnd, Clamp01(t)));
}

bool VerticalScrollView::CanScrollUp() const {
    return content && content->transform.localPosition.y < -0.01f;
}

bool VerticalScrollView::CanScrollDown() const {
    if (!content) return false;
    float topEnd, bottomEnd;
    Ends(topEnd, bottomEnd);
    return content->transform.localPosition.y > bottomEnd + 0.01f;
}

bool VerticalScrollView::OnPointerDown(PointerEventData&) {
    return Usable();
}

bool VerticalScrollView::WantsDrag(const PointerEventData& e) {
    if (!Usable()) return false;
    dragging_ = true;
    dragStartLocalY_ = e.local.y;
    dragStartOffset_ = content->transform.localPosition.y;
    return true;
}

void VerticalScrollView::OnDrag(PointerEventData& e) {
    if (!dragging_ || !Usable()) return;
    // Measured from the drag's start, not the last event, so a pointer that overshot an end has to
    // come back before the content moves again.
    SetOffset(dragStartOffset_ + (e.local.y - dragStartLocalY_));
}

bool VerticalScrollView::OnWheel(float amount) {
    if (!Usable() || amount == 0 || std::isnan(amount)) return false;
    // The sensitivity is in canvas units; the content moves in this widget's local units.
    Affine2 m = gameObject->WorldMatrix();
    // Length of the local y axis on the canvas: at scale 2, a notch of 40 canvas units is 20 local
    // ones. A scale near 0 would blow up the division.
    const float scale = std::sqrt(m.c * m.c + m.d * m.d);
    if (scale <= 1e-6f) return false;
    ScrollBy(-amount * wheelSensitivity / scale);
    return true;
}

}  // namespace engine
