#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && enabled && gameObject && gameObject->activeInHierarchy() &&
           !gameObject->destroyPending();
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    // Nothing of this button is touched after the listeners ran: they may destroy it.
    onClick.Invoke();
    return true;
}

namespace {

bool Holds(const Object* o, const Component* c) {
    for (const auto& own : o->components())
        if (own.get() == c) return true;
    for (const Object* k : o->children())
        if (Holds(k, c)) return true;
    return false;
}

}  // namespace

// The graphic is a plain pointer wired by the scene builder; it is looked up before being written to,
// in case it was destroyed on its own. Usually it sits on this object, so the look-up is short.
bool Button::TargetAlive() const {
    if (!gameObject) return false;
    if (Holds(gameObject, targetGraphic)) return true;
    for (const Object* root : engine().roots())
        if (Holds(root, targetGraphic)) return true;
    return false;
}

void Button::ApplyTint() {
    if (!targetGraphic) return;
    Look look = !interactable || greyed ? Look::Disabled : (pressed_ ? Look::Pressed : Look::Normal);
    if (look == applied_ && targetGraphic == appliedTo_) return;
    if (!TargetAlive()) {
        targetGraphic = nullptr;
        return;
    }
    applied_ = look;
    appliedTo_ = targetGraphic;
    targetGraphic->tint =
        look == Look::Disabled ? disabledColor : (look == Look::Pressed ? pressedColor : normalColor);
}

bool Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return false;
    pressed_ = true;
    ApplyTint();
    return true;
}

void Button::OnPointerUp(PointerEventData&, bool inside) {
    bool wasPressed = pressed_;
    pressed_ = false;
    ApplyTint();
    if (wasPressed && inside) Press();
}

void Button::OnCancelPress() {
    pressed_ = false;
    ApplyTint();
}

}  // namespace engine
