#pragma once
// A drop-down list. A tap on it unfolds the options below it (above, when they would leave the
// canvas); the unfolded list is an overlay, so it is drawn over everything and takes the next press
// before anything else. A tap on an option picks it, a tap anywhere else just folds the list.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Render.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widget.h"

namespace engine {

class Dropdown : public Widget, public IOverlay {
  public:
    Dropdown() { raycastTarget = true; }
    IOverlay* overlay() override { return this; }

    std::vector<std::string> options;
    // Index into options. Writing the field directly notifies nobody; SetValue does.
    int value = 0;
    bool interactable = true;

    // Clamped to the options; the listeners hear of it only when the value changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    Listeners<int> onValueChanged;
    int AddListener(std::function<void(int)> f) { return onValueChanged.AddListener(std::move(f)); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }
    size_t ListenerCount() const { return onValueChanged.ListenerCount(); }

    // Unfolds the list (only with options, while interactable and active).
    void Show();
    void Hide();
    bool IsExpanded() const { return expanded_; }

    // The look.
    TextStyle textStyle;
    Color color = Color::White();  // the folded box
    Color listColor = Color::White();
    Color highlightColor = Color::Hex(0xd8a845);  // the current option in the list
    SpritePtr sprite, listSprite, arrowSprite;
    float borderScale = 3.0f;
    float itemHeight = 0;  // 0 = the widget's height
    float padding = 12;

    float ItemHeight() const { return itemHeight > 0 ? itemHeight : size.y; }
    // The unfolded list in local units.
    Rect ListRect() const;
    // The option under a local point of the unfolded list, or -1.
    int OptionAt(Vec2 local) const;

    void Update(float) override;
    void Draw(DrawContext& ctx) override;
    bool OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e, bool inside) override;
    void OnCancelPress() override { pressed_ = kNone; }

    bool OverlayVisible() const override;
    void DrawOverlay(DrawContext& ctx) override;
    bool OverlayContains(const Affine2& world, Vec2 canvasPoint) const override;
    void OnPressOutsideOverlay() override { Hide(); }

  private:
    static constexpr int kNone = -2;
    static constexpr int kBox = -1;
    bool Usable() const;
    int Clamped(int v) const;
    int PartAt(Vec2 local) const;  // an option, kBox or kNone
    void DrawCaption(DrawContext& ctx, std::string_view text, Rect row) const;

    bool expanded_ = false;
    int pressed_ = kNone;
};

}  // namespace engine
