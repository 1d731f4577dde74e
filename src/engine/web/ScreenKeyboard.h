#pragma once
// The phone's keyboard for the game's text fields. A page gets a keyboard only for a focused element
// that takes text, so while one of the game's fields has the focus a hidden input on the page
// (kemet-pre.js) has it too, and what is typed there reaches the game as typing does on the desktop:
// text, Backspace, Enter, and Escape as the back key.
namespace engine {

class Engine;

class ScreenKeyboard {
  public:
    explicit ScreenKeyboard(Engine& engine);
    ~ScreenKeyboard();
    ScreenKeyboard(const ScreenKeyboard&) = delete;
    ScreenKeyboard& operator=(const ScreenKeyboard&) = delete;

    // After each wake: raises the keyboard when a field took the focus, lowers it when none has it.
    // `where` is the focused field's box in the page's CSS pixels (x, y, width, height): a browser that
    // raises a keyboard only inside a touch's own handler (Safari) raises it for a touch there.
    void Follow(bool fieldFocused, const float where[4]);

  private:
    bool raised_ = false;
};

}  // namespace engine
