/*
 * Turns a press and release on the same part into either folding or unfolding the list or picking
 * an option. The pointer handlers, hit tests and overlay drawing all take the list's place from
 * ListRect, so what is drawn and what is hit agree. One int names the pressed part: an option
 * index from 0 up, or a negative constant for the box or nothing. A pick ends in SetValue, which
 * clamps, stores and then notifies.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace engine {

bool Dropdown::Usable() const {
    return interactable && enabled && gameObject && gameObject->activeInHierarchy();
}

// The empty case returns early because std::clamp needs its lower bound not to exceed the upper,
// and here the upper would be -1.
int Dropdown::Clamped(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    int c = Clamped(v);
    if (c == value) return;
    value = c;
    onValueChanged.Invoke(c);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value = Clamped(v);
}

void Dropdown::Show() {
    if (!Usable() || options.empty()) return;
    expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
    pressed_ = kNone;
}

Rect Dropdown::ListRect() const {
    float h = ItemHeight() * static_cast<float>(options.size());
    // Local y grows downwards from the widget's centre: with size 200 by 40 and five 40-high rows,
    // below spans y 20 to 220 and above spans -220 to -20.
    Rect below{-size.x / 2, size.y / 2, size.x, h};
    Rect above{-size.x / 2, -size.y / 2 - h, size.x, h};
    if (!gameObject) return below;
    // Unfold upwards when the list would run off the bottom of the canvas and less would be lost above.
    Affine2 world = gameObject->WorldMatrix();
    Rect b = CanvasBounds(world, below);
    float lostBelow = b.y + b.h - kCanvasHeight;
    if (lostBelow <= 0) return below;
    // A negative result means room to spare above. Losing 50 below and 30 above unfolds upwards; a
    // tie stays below.
    float lostAbove = -CanvasBounds(world, above).y;
    return lostAbove < lostBelow ? above : below;
}

int Dropdown::OptionAt(Vec2 local) const {
    Rect list = ListRect();
    if (!list.Contains(local) || options.empty()) return -1;
    // With list.y 20 and rows of 40, local y 105 gives 85 / 40, cut to row 2. The clamp keeps a
    // point on the bottom edge in the last row.
    int i = static_cast<int>((local.y - list.y) / ItemHeight());
    return std::clamp(i, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::PartAt(Vec2 local) const {
    if (LocalRect().Contains(local)) return kBox;
    if (expanded_) {
        int i = OptionAt(local);
        if (i >= 0) return i;
    }
    return kNone;
}

void Dropdown::Update(float) {
    // Options and interactable are public fields that can change while the list is open, so this
    // is checked each update.
    if (expanded_ && (!interactable || options.empty())) Hide();
}

bool Dropdown::OnPointerDown(PointerEventData& e) {
    if (!Usable()) return false;
    pressed_ = PartAt(e.local);
    // A press on the unfolded list's frame is still taken, so nothing under it reacts.
    return true;
}

void Dropdown::OnPointerUp(PointerEventData& e, bool inside) {
    int was = pressed_;
    pressed_ = kNone;
    // Pressing option 2 and releasing over option 3 picks nothing.
    if (!inside || was == kNone || PartAt(e.local) != was || !Usable()) return;
    if (was == kBox) {
        if (expanded_)
            Hide();
        else
            Show();
        return;
    }
    Hide();
    SetValue(was);  // last: a listener may destroy this widget
}

bool Dropdown::OverlayVisible() const {
    return expanded_ && enabled && gameObject && gameObject->activeInHierarchy();
}

bool Dropdown::OverlayContains(const Affine2& world, Vec2 canvasPoint) const {
    if (!world.Invertible()) return false;
    Vec2 local = world.Inverse().Apply(canvasPoint);
    return LocalRect().Contains(local) || ListRect().Contains(local);
}

void Dropdown::DrawCaption(DrawContext& ctx, std::string_view text, Rect row) const {
    float lineHeight = ctx.renderer.measurer().LineHeight(textStyle);
    ctx.renderer.DrawText(text, textStyle, ctx.world, {row.x + padding, row.y + (row.h - lineHeight) / 2});
}

void Dropdown::Draw(DrawContext& ctx) {
    Rect r = LocalRect();
    DrawSpriteRect(ctx.renderer, ctx.world, r, sprite.get(), color, 1.0f, borderScale);
    // The value can be out of range after a direct write or after options shrink; then no caption
    // is drawn.
    if (!options.empty() && value >= 0 && value < static_cast<int>(options.size()))
        DrawCaption(ctx, options[value], r);
    if (arrowSprite) {
        float s = r.h * 0.5f;
        Rect arrow{r.x + r.w - padding - s, -s / 2, s, s};
        DrawSpriteRect(ctx.renderer, ctx.world, arrow, arrowSprite.get(), textStyle.color, 1.0f, borderScale);
    }
}

void Dropdown::DrawOverlay(DrawContext& ctx) {
    Rect list = ListRect();
    DrawSpriteRect(ctx.renderer, ctx.world, list, listSprite.get(), listColor, 1.0f, borderScale);
    float ih = ItemHeight();
    for (size_t i = 0; i < options.size(); ++i) {
        Rect row{list.x, list.y + ih * static_cast<float>(i), list.w, ih};
        if (static_cast<int>(i) == value) ctx.renderer.FillRect(ctx.world, row, highlightColor);
        DrawCaption(ctx, options[i], row);
    }
}

}  // namespace engine
