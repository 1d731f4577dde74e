/*
 * Slides a content object sideways under a fixed viewport and keeps it between two end positions.
 * Each move, whether from a drag, the wheel, paging or the per-frame Clamp, goes through
 * SetOffset, which works the ends out afresh from the entries' current positions and sizes. A drag
 * runs from WantsDrag, which stores the starting point, through OnDrag to OnPointerUp, which
 * settles it on an entry when itemPitch is set. Paging relies on the spacing remembered by
 * LayoutHorizontally.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace engine {

namespace {

Widget* EntryWidget(const Object* o) {
    return o->GetComponent<Widget>();
}

}  // namespace

bool ScrollView::Usable() const {
    return enabled && content && gameObject && gameObject->activeInHierarchy() && !content->destroyPending();
}

ScrollView::Extent ScrollView::Measure() const {
    Extent e;
    if (!content) return e;
    for (const Object* child : content->children()) {
        if (!child->activeSelf()) continue;
        const Widget* w = EntryWidget(child);
        if (!w) continue;
        // The absolute scale keeps a mirrored entry's width positive, so its left and right edges
        // do not swap.
        float half = w->size.x * std::fabs(child->transform.localScale.x) / 2;
        float x = child->transform.localPosition.x;
        if (!e.any) {
            e.left = x - half;
            e.right = x + half;
            e.any = true;
        } else {
            e.left = std::min(e.left, x - half);
            e.right = std::max(e.right, x + half);
        }
    }
    if (e.any) {
        e.left -= padding;
        e.right += padding;
    }
    return e;
}

float ScrollView::ContentWidth() const {
    Extent e = Measure();
    return e.any ? e.right - e.left : 0;
}

void ScrollView::Ends(float& leftEnd, float& rightEnd) const {
    Extent e = Measure();
    // With no entries to measure both ends are 0, so SetOffset puts the content back at x 0.
    if (!e.any || !content) {
        leftEnd = rightEnd = 0;
        return;
    }
    float s = std::fabs(content->transform.localScale.x);
    float vw = size.x;
    // Each end is the content x that brings an outer edge of the entries onto the matching
    // viewport edge. With a view 300 wide, scale 1 and entries from -150 to 450, leftEnd is 0 and
    // rightEnd is -300.
    leftEnd = -vw / 2 - s * e.left;
    rightEnd = vw / 2 - s * e.right;
    // Everything fits: the list rests at its left end.
    if (rightEnd > leftEnd) rightEnd = leftEnd;
}

void ScrollView::SetOffset(float x) {
    // NaN has to be stopped here, because std::clamp would pass it on into the transform.
    if (!content || std::isnan(x)) return;
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    // The low bound comes first: rightEnd is the smaller value, and Ends guarantees it never
    // exceeds leftEnd, as std::clamp requires.
    content->transform.localPosition.x = std::clamp(x, rightEnd, leftEnd);
}

void ScrollView::Clamp() {
    if (content) SetOffset(content->transform.localPosition.x);
}

void ScrollView::LayoutHorizontally(float spacing) {
    if (!content) return;
    spacing_ = spacing;
    // Starting half a view left of the content's origin makes the left end fall at content x 0
    // when the content's scale is 1.
    float x = -size.x / 2 + padding;
    bool first = true;
    for (Object* child : content->children()) {
        if (!child->activeSelf()) continue;
        const Widget* w = EntryWidget(child);
        float width = w ? w->size.x * std::fabs(child->transform.localScale.x) : 0;
        if (!first) x += spacing;
        first = false;
        child->transform.localPosition.x = x + width / 2;
        child->transform.localPosition.y = 0;
        x += width;
    }
    // This must follow the loop, since ContentWidth measures the positions just written.
    if (auto* cw = content->GetComponent<Widget>()) cw->size.x = ContentWidth();
    Clamp();
}

void ScrollView::ScrollBy(float units) {
    if (!content) return;
    SetOffset(content->transform.localPosition.x - units);
}

float ScrollView::Step() const {
    if (!content || itemPitch <= 0) return 0;
    return itemPitch * std::fabs(content->transform.localScale.x);
}

float ScrollView::EntriesBefore() const {
    const float step = Step();
    if (step <= 0) return 0;
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    // With leftEnd 0, a step of 100 and the content at -250, this gives 2.5: two entries and half
    // of the third are past the left edge.
    return (leftEnd - content->transform.localPosition.x) / step;
}

int ScrollView::EntriesPerPage() const {
    const float step = Step();
    if (step <= 0) return 1;
    // The last entry of a page needs no spacing after it.
    const float spacing = spacing_ * std::fabs(content->transform.localScale.x);
    // A view 290 wide with spacing 10 and step 100 holds three entries, (290 + 10) / 100, where
    // 290 / 100 would give two. The 0.01 keeps rounding error from losing an entry that just fits.
    return std::max(1, static_cast<int>(std::floor((size.x + spacing + 0.01f) / step)));
}

void ScrollView::ScrollPages(int pages) {
    if (!content || pages == 0) return;
    const float step = Step();
    if (step <= 0) {
        ScrollBy(static_cast<float>(pages) * size.x);
        return;
    }
    ScrollEntries(pages * EntriesPerPage());
}

void ScrollView::ScrollEntries(int entries) {
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    // Between two entries (after a drag, or at a right end off the grid) the move counts from the entry
    // it goes towards.
    constexpr float kNear = 0.01f;
    const float before = EntriesBefore();
    // From 2.5, one entry forward counts from 2 and lands on 3, while one back counts from 3 and
    // lands on 2. kNear makes 2.995 count as 3 already, so a forward step goes to 4 instead of
    // barely moving.
    const float from = entries > 0 ? std::floor(before + kNear) : std::ceil(before - kNear);
    SetOffset(leftEnd - (from + static_cast<float>(entries)) * Step());
}

void ScrollView::OnPointerUp(PointerEventData&, bool) {
    const bool dragged = dragging_;
    // Cleared before the early return, so a free or no longer usable view also stops dragging.
    dragging_ = false;
    const float step = Step();
    if (!dragged || step <= 0 || !Usable()) return;
    // A drag comes to rest on the nearest entry's edge, or at the right end when that is nearer.
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    const float x = content->transform.localPosition.x;
    float rest = leftEnd - std::round(EntriesBefore()) * step;
    // With leftEnd 0, step 100 and rightEnd -250, a release at -230 rounds to -200, but the right
    // end is only 20 away against 30, so it wins.
    if (std::fabs(x - rightEnd) < std::fabs(x - rest)) rest = rightEnd;
    SetOffset(rest);
}

float ScrollView::horizontalNormalizedPosition() const {
    if (!content) return 0;
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    float range = leftEnd - rightEnd;
    if (range <= 0) return 0;
    return Clamp01((leftEnd - content->transform.localPosition.x) / range);
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
    if (!content || std::isnan(t)) return;
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    SetOffset(Lerp(leftEnd, rightEnd, Clamp01(t)));
}

bool ScrollView::CanScrollLeft() const {
    if (!content) return false;
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    return content->transform.localPosition.x < leftEnd - 0.01f;
}

bool ScrollView::CanScrollRight() const {
    if (!content) return false;
    float leftEnd, rightEnd;
    Ends(leftEnd, rightEnd);
    return content->transform.localPosition.x > rightEnd + 0.01f;
}

bool ScrollView::OnPointerDown(PointerEventData&) {
    return Usable();
}

bool ScrollView::WantsDrag(const PointerEventData& e) {
    if (!Usable()) return false;
    dragging_ = true;
    dragStartLocalX_ = e.local.x;
    dragStartOffset_ = content->transform.localPosition.x;
    return true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    if (!dragging_ || !Usable()) return;
    // Measured from the start of the drag, not added up per event: a pointer that overshot an end
    // must come back by the overshoot before the content moves again.
    SetOffset(dragStartOffset_ + (e.local.x - dragStartLocalX_));
}

bool ScrollView::OnWheel(float amount) {
    if (!Usable() || amount == 0 || std::isnan(amount)) return false;
    // The sensitivity is in canvas units; the content moves in this widget's local units.
    Affine2 m = gameObject->WorldMatrix();
    float scale = std::sqrt(m.a * m.a + m.b * m.b);
    if (scale <= 1e-6f) return false;
    if (Step() > 0) {
        // A notch moves a whole entry, so the wheel leaves none cut either.
        ScrollEntries(amount > 0 ? 1 : -1);
        return true;
    }
    // At a scale of 2, a notch of 1 with sensitivity 40 moves the content 20 local units.
    ScrollBy(amount * wheelSensitivity / scale);
    return true;
}

}  // namespace engine
