#pragma once
// A vertical scroll view: the widget's rectangle is the viewport (it clips its children); `content` is a
// child object whose active children are the entries, stacked top to bottom from the viewport's top
// edge. Scrolling moves the content's local y between 0 (the first entry at the top) and minus the
// height the entries overflow the viewport by; nothing scrolls past the ends.
//
// Entries may change height (a row that unfolds): with keepStacked set the entries are stacked again
// every frame, so the ones below move with it.
//
// A drag that moved more than the event system's threshold is taken from whatever was pressed under it
// (a button then does not click). The wheel follows a page: rolling away from the player shows what is
// above.
#include "engine/ui/Widget.h"

namespace engine {

class Object;

class VerticalScrollView : public Widget {
  public:
    VerticalScrollView() {
        raycastTarget = true;
        clipsChildren = true;
    }

    Object* content = nullptr;
    // Canvas units the content moves per wheel notch.
    float wheelSensitivity = 40;
    // Space above the first and below the last entry.
    float padding = 0;
    float spacing = 0;
    bool keepStacked = false;

    // Places the content's active children top to bottom from the viewport's top edge (after `padding`),
    // `spacing` apart and horizontally centred, then clamps the scroll position.
    void LayoutVertically();
    // Height from the first entry's top to the last one's bottom, plus padding.
    float ContentHeight() const;

    // Positive moves towards the bottom end (the content slides up).
    void ScrollBy(float units);
    // 0 = top, 1 = bottom; 0 when everything fits.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    bool CanScrollUp() const;
    bool CanScrollDown() const;
    bool isDragging() const { return dragging_; }

    void Update(float) override;
    bool OnPointerDown(PointerEventData&) override;
    bool WantsDrag(const PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData&, bool) override { dragging_ = false; }
    void OnCancelPress() override { dragging_ = false; }
    bool OnWheel(float amount) override;

  private:
    // The content's local y at the top end (0) and at the bottom end (0 or less).
    void Ends(float& topEnd, float& bottomEnd) const;
    void SetOffset(float y);
    bool Usable() const;

    bool dragging_ = false;
    float dragStartLocalY_ = 0;
    float dragStartOffset_ = 0;
};

}  // namespace engine
