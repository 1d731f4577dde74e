#pragma once
// Base of every on-screen element. A widget is a rectangle of `size` centred on its object's position;
// positions are relative to the parent's centre (a scene's root canvas object sits at the canvas centre).
// The UI renderer draws widgets in tree order (parents first, children in child order), so later
// siblings are on top; the event system hit-tests front to back, the reverse of that order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class IOverlay;
class IRenderer;
class SpriteLibrary;

struct DrawContext {
    IRenderer& renderer;
    Affine2 world;           // local units of this widget -> canvas units
    SpriteLibrary* sprites;  // may be null
    double unscaledTime;     // for caret blinks and the like
};

struct PointerEventData {
    Vec2 position{};       // canvas units
    Vec2 pressPosition{};  // where the press began
    Vec2 delta{};          // movement since the last event
    Vec2 local{};          // position in the receiving widget's local space
};

class Widget : public Component {
  public:
    Widget() { isWidget_ = true; }

    Vec2 size{100, 100};
    // Takes part in hit-testing; an image on top with this set blocks what is under it.
    bool raycastTarget = false;
    // Children are drawn and hit-tested only inside this widget's rectangle (scroll views).
    bool clipsChildren = false;

    Rect LocalRect() const { return {-size.x / 2, -size.y / 2, size.x, size.y}; }

    // Before a frame is drawn, on every enabled widget of the active tree and before any of them draws:
    // a view copies what it shows from the game here, once a drawn frame instead of every frame.
    virtual void BeforeDraw() {}
    virtual void Draw(DrawContext&) {}
    // After the children: for drawing on top of them (a scroll view's edges, a caret).
    virtual void DrawAfterChildren(DrawContext&) {}

    // Pointer handling. The event system offers a press to the topmost hit widget and then to its
    // ancestors until one returns true; that widget then gets the drags and the release.
    virtual bool OnPointerDown(PointerEventData&) { return false; }
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&, bool /*inside*/) {}
    // A drag that moved far enough is offered up the chain; a scroll view takes it from a button.
    virtual bool WantsDrag(const PointerEventData&) { return false; }
    virtual void OnCancelPress() {}
    virtual bool OnWheel(float /*amount*/) { return false; }
    // This widget as an overlay (UiRenderer.h), if it is one.
    virtual IOverlay* overlay() { return nullptr; }
};

// The widget c is, or null.
inline Widget* AsWidget(Component* c) {
    return c && c->isWidget() ? static_cast<Widget*>(c) : nullptr;
}

}  // namespace engine
