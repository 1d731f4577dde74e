#pragma once
// Not the disaster engine (that is EventManager in play/): this routes input to widgets.
//
// Turns the engine's pointer, wheel, key and text events into widget calls.
//
// A press goes to the topmost widget under the pointer (front to back, the reverse of draw order,
// skipping inactive objects and points outside a clipping ancestor) and then up its ancestors until
// one takes it; that widget gets the drags and the release. Once the pointer has moved more than
// dragThreshold, the drag is offered up the same chain, so a scroll view can take it from a button.
// An open overlay (a drop-down list) is asked first; a press outside it only closes it.
// The wheel goes to the first widget under the pointer that scrolls; text and keys to the focused
// text input. A press anywhere but on the focused text input ends its editing.
//
// Widgets are held by object id as well as by pointer, so a widget destroyed mid-press is dropped
// instead of being called.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class Button;
class Engine;
class IOverlay;
class Object;
class TextInput;
class Widget;

class EventSystem : public IInputHandler {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    float dragThreshold = 10;  // canvas units

    void HandleInput(const InputEvent& e) override;

    // The widget a press at this canvas point would reach first (an open overlay before the tree).
    Widget* HitTest(Vec2 canvasPoint) const;
    // The widgets a press at this canvas point is offered, in order: an open overlay's widget alone, or
    // the widget hit, the other widgets of its object and then its ancestors'. Empty where it meets
    // nothing, or outside every open overlay (which hides the whole tree).
    std::vector<Widget*> PressChain(Vec2 canvasPoint) const { return ChainAt(canvasPoint); }
    // The first active, enabled, interactable button on an object of that name, at any depth.
    static Button* FindButton(Engine& engine, std::string_view objectName);

    // The widget holding the current press, if any (and still alive).
    Widget* pressed() const;
    // The active text input that is being edited, if any.
    TextInput* FocusedInput() const;

  private:
    struct Ref {
        Widget* widget = nullptr;
        uint64_t objectId = 0;
    };
    struct OverlayHit {
        Widget* widget;
        IOverlay* overlay;
        Affine2 world;
    };
    struct Press {
        bool active = false;
        Ref receiver;
        std::vector<Ref> chain;  // from the hit widget up to the root
        Vec2 pressPosition{};
        Vec2 lastPosition{};
        bool dragOffered = false;
    };

    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    void Wheel(Vec2 p, float amount);
    void CancelPress();

    Ref MakeRef(Widget* w) const;
    // The widget if its object still exists and still holds it, else null.
    Widget* Resolve(const Ref& r) const;
    static bool Live(const Widget* w);
    static Vec2 LocalPoint(const Widget* w, Vec2 canvasPoint);

    std::vector<OverlayHit> OpenOverlays() const;
    Widget* HitTree(Vec2 p) const;
    Widget* HitObject(Object* o, const Affine2& parentWorld, Vec2 p) const;
    // The hit widget, the other widgets of its object and then those of each ancestor.
    static std::vector<Widget*> ChainFrom(Widget* hit);
    // What a press at p would be offered: an overlay's widget alone, or the chain of the tree hit.
    std::vector<Widget*> ChainAt(Vec2 p) const;
    void EndEditingExcept(const Widget* keep);

    Engine& engine_;
    Press press_;
};

}  // namespace engine
