#pragma once
// A one-line text field. A tap focuses it; while focused it takes the typed text and the editing keys
// from the event system. Enter (or the back key) ends editing, and so does a press anywhere else.
// Lengths count code points, not bytes, so Czech and Russian names get the same limit as English ones.
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Render.h"
#include "engine/ui/Widget.h"

namespace engine {

class TextInput : public Widget {
  public:
    TextInput() { raycastTarget = true; }

    // Writing the field directly notifies nobody; SetText does, and applies the limit.
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // code points; 0 = no limit
    bool interactable = true;

    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    // The look.
    TextStyle textStyle;
    Color placeholderColor = {0.6f, 0.6f, 0.6f, 1};
    Color color = Color::White();  // background
    SpritePtr sprite;
    float borderScale = 3.0f;
    float padding = 10;
    float caretWidth = 2;
    float caretBlinkSeconds = 0.5f;  // on for this long, then off for as long

    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    // Code points in `text`.
    int Length() const;
    // Caret position in code points from the start.
    int caret() const;

    // Starts editing with the caret at the end. False when not interactable or not active.
    bool Focus();
    // Stops editing and tells the onEndEdit listeners. Nothing happens when not focused.
    void EndEdit();
    bool isFocused() const { return focused_; }
    // Typed UTF-8: control characters and broken sequences are dropped, the limit is kept.
    bool HandleText(std::string_view utf8);
    bool HandleKey(Key key);
    // The caret is drawn at this unscaled time.
    bool CaretVisibleAt(double unscaledTime) const;

    void Update(float) override;
    void Draw(DrawContext& ctx) override;
    bool OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&, bool inside) override;
    void OnCancelPress() override { pressed_ = false; }

  private:
    bool CanEdit() const;
    size_t CaretByte() const;
    void Changed();
    double Now() const;

    bool focused_ = false;
    bool pressed_ = false;
    int caret_ = 0;
    double blinkStart_ = 0;
};

}  // namespace engine
