#pragma once
// A tappable widget. A click is a press and a release inside the same button; a drag that a scroll view
// takes cancels it. The target graphic shows the state through its tint.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine {

class Image;

// A list of callbacks. Invoke works on a copy, so a callback may add or remove callbacks, or destroy
// the widget that owns the list, while it runs.
template <class... Args>
class Listeners {
  public:
    int AddListener(std::function<void(Args...)> f) {
        int id = nextId_++;
        if (f) entries_.push_back({id, std::move(f)});
        return id;
    }
    bool RemoveListener(int id) {
        return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t ListenerCount() const { return entries_.size(); }
    void Invoke(Args... args) const {
        std::vector<Entry> copy = entries_;
        for (const Entry& e : copy)
            e.f(args...);
    }

  private:
    struct Entry {
        int id;
        std::function<void(Args...)> f;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

class Button : public Widget {
  public:
    Button() { raycastTarget = true; }

    bool interactable = true;
    // Drawn as disabled while it still takes taps: a greyed control that says why when tapped.
    bool greyed = false;
    Image* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};

    Listeners<> onClick;
    int AddListener(std::function<void()> f) { return onClick.AddListener(std::move(f)); }
    bool RemoveListener(int id) { return onClick.RemoveListener(id); }
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }
    size_t ListenerCount() const { return onClick.ListenerCount(); }

    // Whether a tap would be taken now: active in the hierarchy, enabled and interactable.
    bool IsInteractable() const;
    // A click without a pointer (the headless driver): the same checks as a tap. False when refused.
    bool Press();
    bool isPressed() const { return pressed_; }

    // Writes the state colour into the target graphic's tint when the state or the target changed.
    void ApplyTint();

    void Start() override { ApplyTint(); }
    // Only what is drawn needs its tint: a map of button tiles costs nothing per frame.
    void BeforeDraw() override { ApplyTint(); }
    bool OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&, bool inside) override;
    void OnCancelPress() override;

  private:
    enum class Look { None, Normal, Pressed, Disabled };
    bool TargetAlive() const;
    bool pressed_ = false;
    Look applied_ = Look::None;
    const Image* appliedTo_ = nullptr;
};

}  // namespace engine
