#pragma once
// A horizontal value from 0 to 1 set by pressing or dragging along the widget's width. Draws a track,
// the filled part up to the value and a handle, each a colour or a sprite.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Render.h"
#include "engine/ui/Widget.h"

namespace engine {

class Slider : public Widget {
  public:
    Slider() { raycastTarget = true; }

    bool interactable = true;
    // 0..1. Writing the field directly neither clamps nor notifies; SetValue does both.
    float value = 0;
    // Clamped to 0..1; the listeners hear of it only when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    Listeners<float> onValueChanged;
    int AddListener(std::function<void(float)> f) { return onValueChanged.AddListener(std::move(f)); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }
    size_t ListenerCount() const { return onValueChanged.ListenerCount(); }
    // Called when the pointer that was dragging the slider lets go (the click sound).
    std::function<void()> onRelease;

    // The look. Track and fill are `trackHeight` tall, centred; the handle is centred on the fill's end.
    float trackHeight = 12;
    Vec2 handleSize{28, 28};
    Color trackColor = Color::Hex(0x3a2a1a);
    Color fillColor = Color::Hex(0xd8a845);
    Color handleColor = Color::White();
    SpritePtr trackSprite, fillSprite, handleSprite;
    float borderScale = 3.0f;

    // The value a pointer at local x would set.
    float ValueAt(float localX) const;
    bool isDragging() const { return dragging_; }

    void Draw(DrawContext& ctx) override;
    bool OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e, bool inside) override;
    bool WantsDrag(const PointerEventData&) override { return dragging_; }
    void OnCancelPress() override { dragging_ = false; }

  private:
    bool CanTake() const;
    bool dragging_ = false;
};

}  // namespace engine
