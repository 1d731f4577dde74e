#pragma once
// A horizontal scroll view. The widget's rectangle is the viewport (it clips its children); `content` is
// a child object whose children are the entries. At the left end the content sits at the viewport's
// centre (local x 0) with its first entry at the viewport's left edge; scrolling moves the content's
// local x between 0 and viewport width - content width.
//
// A drag that moved more than the event system's threshold is taken from whatever was pressed under
// it (a button then does not click). The wheel and ScrollBy move it too; nothing scrolls past the ends.
// Entries of one width can be paged: with `itemPitch` set, ScrollPages moves by the entries that fit
// and a wheel notch by one entry, and a released drag comes to rest on an entry's edge, so no entry
// stays cut by the view's edges.
#include "engine/ui/Widget.h"

namespace engine {

class Object;

class ScrollView : public Widget {
  public:
    ScrollView() {
        raycastTarget = true;
        clipsChildren = true;
    }

    Object* content = nullptr;
    // Canvas units the content moves per wheel notch.
    float wheelSensitivity = 40;
    // Space before the first and after the last entry, counted in the content's width.
    float padding = 0;
    // The distance from one entry to the next (width plus spacing) when all are alike; 0 = free.
    float itemPitch = 0;

    // Places the content's active children left to right from the viewport's left edge (after
    // `padding`), `spacing` apart and vertically centred, then writes the total width into the
    // content's widget, if it has one.
    void LayoutHorizontally(float spacing);
    // Width of the entries from the first one's left edge to the last one's right edge, plus padding.
    float ContentWidth() const;

    // Positive moves towards the right end (the content slides left).
    void ScrollBy(float units);
    // The entries that fit wholly in the view (at least one; one without an itemPitch).
    int EntriesPerPage() const;
    // By whole pages, positive towards the right end: the first entry of the new page at the left
    // edge, or the last entry at the right edge on the last page. Without an itemPitch, by view widths.
    void ScrollPages(int pages);
    // 0 = left end, 1 = right end; 0 when everything fits.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    bool CanScrollLeft() const;
    bool CanScrollRight() const;
    bool isDragging() const { return dragging_; }

    void Update(float) override { Clamp(); }
    bool OnPointerDown(PointerEventData&) override;
    bool WantsDrag(const PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData&, bool) override;
    void OnCancelPress() override { dragging_ = false; }
    bool OnWheel(float amount) override;

  private:
    struct Extent {
        float left = 0, right = 0;  // in the content's local units
        bool any = false;
    };
    Extent Measure() const;
    // Content local x at each end (leftEnd >= rightEnd).
    void Ends(float& leftEnd, float& rightEnd) const;
    void SetOffset(float x);
    // Moves by whole entries from the entry nearest in that direction (needs Step() > 0).
    void ScrollEntries(int entries);
    void Clamp();
    bool Usable() const;
    // Content units per entry step, or 0 when the view is free.
    float Step() const;
    // How many entries lie left of the view's left edge (fractional between two).
    float EntriesBefore() const;

    bool dragging_ = false;
    float spacing_ = 0;  // of the last layout
    float dragStartLocalX_ = 0;
    float dragStartOffset_ = 0;
};

}  // namespace engine
