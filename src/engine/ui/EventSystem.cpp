/*
 * Routes input events to widgets through one shared piece of state, the current press. A press
 * gathers candidates from the open overlays or, if there are none, from a hit test of the object
 * tree, then offers itself to them in turn. The taker and the whole candidate chain are kept in
 * press_, which later moves and the release work from. Widget callbacks may change the tree, so
 * widgets are stored as references and looked up again before they are called. Keys and text
 * bypass the press and go to the focused input.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// Depth first in draw order over active objects; f returns false to stop.
template <class F>
bool WalkActive(Object* o, F& f) {
    // True here means "carry on": an inactive object hides its own subtree, but its siblings are
    // still walked.
    if (!o->activeInHierarchy()) return true;
    if (!f(o)) return false;
    const auto& kids = o->children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (!WalkActive(kids[i], f)) return false;
    return true;
}

// Walks the roots in order with one copy of f, passed down by reference, so a stop asked for at
// any depth ends the whole walk.
template <class F>
void WalkActive(const Engine& engine, F f) {
    const auto& roots = engine.roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (!WalkActive(roots[i], f)) return;
}

// Any object, active or not, by id.
Object* FindById(Object* o, uint64_t id) {
    // Inactive objects are searched too, so a widget whose object was switched off mid-press can
    // still be found and told that its press is cancelled.
    if (o->id() == id) return o;
    for (Object* k : o->children())
        if (Object* f = FindById(k, id)) return f;
    return nullptr;
}

// Looks at one object only and skips disabled widgets; whether the object is active is left to the
// caller.
template <class F>
void ForEachWidget(const Object* o, F&& f) {
    for (const auto& c : o->components())
        if (Widget* w = AsWidget(c.get()); w && w->enabled) f(w);
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// --- references ---

EventSystem::Ref EventSystem::MakeRef(Widget* w) const {
    // A null widget, or one without an object, gets id 0.
    return {w, w && w->gameObject ? w->gameObject->id() : 0};
}

// The stored pointer is only compared with the components of the object found by id, never
// dereferenced, so it may dangle. The result can still be disabled or inactive, which is why
// callers also ask Live.
Widget* EventSystem::Resolve(const Ref& r) const {
    if (!r.widget) return nullptr;
    for (Object* root : engine_.roots()) {
        Object* o = FindById(root, r.objectId);
        if (!o) continue;
        for (const auto& c : o->components())
            if (c.get() == r.widget) return r.widget;
        // The object exists but no longer holds the widget, so the other roots need no search.
        return nullptr;
    }
    return nullptr;
}

// Dereferences w, so a stored reference has to go through Resolve first.
bool EventSystem::Live(const Widget* w) {
    return w && w->enabled && w->gameObject && w->gameObject->activeInHierarchy() &&
           !w->gameObject->destroyPending();
}

Vec2 EventSystem::LocalPoint(const Widget* w, Vec2 p) {
    Affine2 m = w->gameObject->WorldMatrix();
    // A collapsed object has no inverse matrix, so the point falls back to a default Vec2.
    if (!m.Invertible()) return {};
    return m.Inverse().Apply(p);
}

// --- hit-testing ---

std::vector<EventSystem::OverlayHit> EventSystem::OpenOverlays() const {
    // Filled in draw order, which is why callers read it backwards to ask the topmost overlay
    // first.
    std::vector<OverlayHit> out;
    WalkActive(engine_, [&](Object* o) {
        ForEachWidget(o, [&](Widget* w) {
            if (IOverlay* ov = w->overlay(); ov && ov->OverlayVisible())
                out.push_back({w, ov, o->WorldMatrix()});
        });
        return true;
    });
    return out;
}

// The world matrix is built up on the way down, one multiplication per object. Children are tried
// before the object's own widgets, and both from last to first, because what is drawn later lies
// on top.
Widget* EventSystem::HitObject(Object* o, const Affine2& parentWorld, Vec2 p) const {
    if (!o->activeInHierarchy() || o->destroyPending()) return nullptr;
    Affine2 world = parentWorld * o->LocalMatrix();
    // A zero scale collapses the object and everything under it.
    if (!world.Invertible()) return nullptr;
    Vec2 local = world.Inverse().Apply(p);

    // No allocation here: a tap walks every tile of the map.
    const auto& comps = o->components();
    // A clipping widget that does not contain the point rules out the children only; the object's
    // own widgets are still tested below.
    bool insideClip = true;
    for (const auto& c : comps)
        if (Widget* w = AsWidget(c.get()); w && w->enabled && w->clipsChildren)
            insideClip = insideClip && w->LocalRect().Contains(local);
    if (insideClip) {
        const auto& kids = o->children();
        // The test reads i before lowering it, so the unsigned index ends cleanly at 0: three
        // children are visited as 2, 1, 0.
        for (size_t i = kids.size(); i-- > 0;)
            if (Widget* hit = HitObject(kids[i], world, p)) return hit;
    }
    for (size_t i = comps.size(); i-- > 0;)
        if (Widget* w = AsWidget(comps[i].get());
            w && w->enabled && w->raycastTarget && w->LocalRect().Contains(local))
            return w;
    return nullptr;
}

Widget* EventSystem::HitTree(Vec2 p) const {
    const auto& roots = engine_.roots();
    for (size_t i = roots.size(); i-- > 0;)
        if (Widget* hit = HitObject(roots[i], Affine2{}, p)) return hit;
    return nullptr;
}

// With components A, B and C on one object and B hit, the chain starts B, C, A and goes on with
// the parent's widgets, last component first. Only the hit widget was tested for raycastTarget and
// for containing the point; the others merely have to be enabled.
std::vector<Widget*> EventSystem::ChainFrom(Widget* hit) {
    std::vector<Widget*> chain;
    if (!hit) return chain;
    chain.push_back(hit);
    for (const Object* o = hit->gameObject; o; o = o->parent()) {
        std::vector<Widget*> own;
        ForEachWidget(o, [&](Widget* w) {
            if (w != hit) own.push_back(w);
        });
        chain.insert(chain.end(), own.rbegin(), own.rend());
    }
    return chain;
}

// An empty result can mean that nothing was hit or that the point is outside an open overlay.
// PointerDown has to tell these apart, so it runs the overlay search itself.
std::vector<Widget*> EventSystem::ChainAt(Vec2 p) const {
    std::vector<OverlayHit> overlays = OpenOverlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        if (it->overlay->OverlayContains(it->world, p)) return {it->widget};
    // An open overlay hides the whole tree from the pointer.
    if (!overlays.empty()) return {};
    return ChainFrom(HitTree(p));
}

Widget* EventSystem::HitTest(Vec2 p) const {
    std::vector<Widget*> chain = ChainAt(p);
    return chain.empty() ? nullptr : chain.front();
}

Button* EventSystem::FindButton(Engine& engine, std::string_view objectName) {
    Button* found = nullptr;
    WalkActive(engine, [&](Object* o) {
        // A matching name alone does not end the search: if that object has no interactable
        // button, later objects of the same name are tried.
        if (o->name != objectName) return true;
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->IsInteractable()) {
                found = b;
                return false;
            }
        return true;
    });
    return found;
}

// Goes through Resolve alone, so a widget that was disabled during its press is still returned.
Widget* EventSystem::pressed() const {
    return press_.active ? Resolve(press_.receiver) : nullptr;
}

TextInput* EventSystem::FocusedInput() const {
    TextInput* found = nullptr;
    WalkActive(engine_, [&](Object* o) {
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<TextInput*>(c.get()); t && t->enabled && t->isFocused()) {
                found = t;
                return false;
            }
        return true;
    });
    return found;
}

// Unlike FocusedInput this also catches disabled inputs that still have the focus. They are
// gathered first and ended afterwards, so the tree does not change under the walk.
void EventSystem::EndEditingExcept(const Widget* keep) {
    std::vector<Ref> editing;
    WalkActive(engine_, [&](Object* o) {
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<TextInput*>(c.get()); t && t->isFocused() && t != keep)
                editing.push_back(MakeRef(t));
        return true;
    });
    // Each onEndEdit may change the tree, so every one is looked up again.
    for (const Ref& r : editing)
        if (auto* t = dynamic_cast<TextInput*>(Resolve(r))) t->EndEdit();
}

// --- events ---

void EventSystem::HandleInput(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            PointerDown(e.position);
            break;
        case InputEvent::Type::PointerMove:
            PointerMove(e.position);
            break;
        case InputEvent::Type::PointerUp:
            PointerUp(e.position);
            break;
        case InputEvent::Type::Wheel:
            Wheel(e.position, e.wheel);
            break;
        case InputEvent::Type::KeyDown:
            if (TextInput* t = FocusedInput()) t->HandleKey(e.key);
            break;
        case InputEvent::Type::Text:
            if (TextInput* t = FocusedInput()) t->HandleText(e.text);
            break;
    }
}

void EventSystem::CancelPress() {
    if (!press_.active) return;
    Widget* w = Resolve(press_.receiver);
    // Cleared before the callback, so code run by OnCancelPress already sees no press and a nested
    // CancelPress returns at once.
    press_ = {};
    if (w) w->OnCancelPress();
}

void EventSystem::PointerDown(Vec2 p) {
    // A second press without a release (a lost event): the first one is abandoned.
    CancelPress();

    std::vector<OverlayHit> overlays = OpenOverlays();
    std::vector<Widget*> chain;
    for (auto it = overlays.rbegin(); it != overlays.rend() && chain.empty(); ++it)
        if (it->overlay->OverlayContains(it->world, p)) chain.push_back(it->widget);
    if (!overlays.empty() && chain.empty()) {
        // Outside every open overlay: the press only closes them.
        std::vector<Ref> refs;
        // The references are made before editing ends, because after that the raw pointers in
        // overlays may be stale. No press is started here, so the moves and the release that
        // follow are ignored.
        for (const OverlayHit& o : overlays)
            refs.push_back(MakeRef(o.widget));
        EndEditingExcept(nullptr);
        for (const Ref& r : refs)
            if (Widget* w = Resolve(r); w && w->overlay()) w->overlay()->OnPressOutsideOverlay();
        return;
    }
    if (overlays.empty()) chain = ChainFrom(HitTree(p));

    std::vector<Ref> refs;
    // The first text input in the chain keeps its focus, even when the press landed on another
    // widget of the same object or on a descendant.
    const Widget* tappedInput = nullptr;
    for (Widget* w : chain) {
        refs.push_back(MakeRef(w));
        if (!tappedInput && dynamic_cast<TextInput*>(w)) tappedInput = w;
    }
    EndEditingExcept(tappedInput);

    // Widgets are asked from the hit outwards until one returns true. If none does, press_ stays
    // inactive and the rest of the gesture goes nowhere.
    for (const Ref& r : refs) {
        Widget* w = Resolve(r);
        if (!Live(w)) continue;
        PointerEventData data{p, p, {}, LocalPoint(w, p)};
        if (w->OnPointerDown(data)) {
            press_.active = true;
            press_.receiver = r;
            // The whole chain is kept, including widgets that declined the press, since each of
            // them may still claim the drag.
            press_.chain = refs;
            press_.pressPosition = p;
            press_.lastPosition = p;
            press_.dragOffered = false;
            return;
        }
    }
}

void EventSystem::PointerMove(Vec2 p) {
    if (!press_.active) return;
    Widget* receiver = Resolve(press_.receiver);
    if (!Live(receiver)) {
        CancelPress();
        return;
    }
    // The delta runs from the previous event, not from the press: from (10, 0) to (14, 0) it is
    // (4, 0). It must be computed before lastPosition is overwritten.
    PointerEventData data{p, press_.pressPosition, p - press_.lastPosition, {}};
    press_.lastPosition = p;
    // The distance is the straight line from the press point. With a threshold of 10, an offset of
    // (6, 8) is exactly 10 and offers nothing, while (6, 9) does. The flag is set first, so the
    // chain is asked once per press.
    if (!press_.dragOffered && Distance(p, press_.pressPosition) > dragThreshold) {
        press_.dragOffered = true;
        for (const Ref& r : press_.chain) {
            Widget* w = Resolve(r);
            if (!Live(w)) continue;
            data.local = LocalPoint(w, p);
            if (!w->WantsDrag(data)) continue;
            // The old receiver is told of the cancel before the new one takes over, so two widgets
            // never hold the press at once. If the receiver itself wants the drag, nothing changes
            // hands.
            if (w != receiver) {
                receiver->OnCancelPress();
                press_.receiver = r;
                receiver = w;
            }
            break;
        }
    }
    // The receiver gets every move, also those below the threshold and those after a drag nobody
    // claimed.
    data.local = LocalPoint(receiver, p);
    receiver->OnDrag(data);
}

void EventSystem::PointerUp(Vec2 p) {
    if (!press_.active) return;
    // A release away from the last move is a move first, so a drag is still recognised.
    if (p != press_.lastPosition) PointerMove(p);
    // The move above may have cancelled the press because its receiver was gone or no longer live.
    if (!press_.active) return;
    // The press is taken out of press_ before any callback, so a callback finds the system idle.
    Press done = std::move(press_);
    press_ = {};
    Widget* receiver = Resolve(done.receiver);
    if (!receiver) return;
    if (!Live(receiver)) {
        receiver->OnCancelPress();
        return;
    }
    // The receiver may be anywhere in the chain, so a release over a child of a button still
    // counts as inside the button.
    std::vector<Widget*> under = ChainAt(p);
    bool inside = std::find(under.begin(), under.end(), receiver) != under.end();
    PointerEventData data{p, done.pressPosition, p - done.lastPosition, LocalPoint(receiver, p)};
    // Last call: the release may click a button whose listeners tear the scene down.
    receiver->OnPointerUp(data, inside);
}

// Independent of the press: the widgets under the pointer are asked in turn until one returns
// true.
void EventSystem::Wheel(Vec2 p, float amount) {
    // An open overlay swallows the wheel along with everything else outside it.
    std::vector<Widget*> chain = ChainAt(p);
    std::vector<Ref> refs;
    for (Widget* w : chain)
        refs.push_back(MakeRef(w));
    for (const Ref& r : refs) {
        Widget* w = Resolve(r);
        if (Live(w) && w->OnWheel(amount)) return;
    }
}

}  // namespace engine
