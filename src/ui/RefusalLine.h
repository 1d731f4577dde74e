#pragma once
// The one short line that says why the game refused: "Need 5 stone", or the rule in the way. It stands
// beside the refused button (or the tapped cell) for a couple of seconds; a new refusal replaces it,
// and it goes when the player leaves that tile or the button goes. It never takes a tap, so whatever
// it covers still answers, and it keeps clear of the HUD's buttons where the canvas leaves room.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "model/Refusal.h"

namespace engine {
class Image;
class Label;
class Localization;
class Object;
}  // namespace engine

namespace kemet {

class GameManager;
class SingleTile;

class RefusalLine : public engine::Component {
  public:
    static constexpr float kShowTime = 2.5f;
    static constexpr float kFadeTime = 0.4f;  // the end of kShowTime, fading out
    static constexpr float kGap = 6;          // between the line and what it stands beside
    static constexpr float kMargin = 8;       // kept from the canvas edges
    static constexpr float kHeight = 40;
    static constexpr float kTwoLineHeight = 62;  // a line longer than the screen is wide (a dear price)
    static constexpr float kPadding = 28;        // around the text, left and right together

    // The plate on this object and its text; both sized by Show.
    engine::Image* plate = nullptr;
    engine::Label* text = nullptr;
    // The buttons under this object (the canvas) are kept clear of, but the map's cells: the line may
    // stand over the board, which it lets the taps through to. Its rectangle bounds the line.
    engine::Object* area = nullptr;
    // Widgets kept clear of as a whole while they show (the building in detail, whose price and Build
    // button the player reads next; the level's goal).
    std::vector<engine::Object*> keepClear;
    // The selection the line speaks about: a new selection ends it. May be null.
    GameManager* game = nullptr;

    // Shows the line beside `near` (a button or a cell); an empty line, or a `near` that is not on
    // screen, hides the one on show instead.
    void Show(const std::string& line, engine::Object* near);
    void Hide();
    bool shown() const;
    // The text on show, empty when none is.
    std::string shownText() const;

    void Update(float dt) override;

    // The reason in the current language ("Need 5 stone, 2 wood"); empty when there is nothing to say.
    static std::string Describe(const Refusal& why, const engine::Localization* localization);

    // The centre of a line of `size` beside `anchor`, all in the area's space: above it where it fits
    // in `bounds` clear of every rectangle in `avoid`, else below it, else just above it as it may.
    // Across it is centred on the anchor and kept inside bounds.
    static engine::Vec2 Place(engine::Rect anchor, engine::Vec2 size, engine::Rect bounds,
                              const std::vector<engine::Rect>& avoid);

  private:
    // The rectangle of an object's widget in the area's space (a point for an object without one).
    engine::Rect RectInArea(const engine::Object& o) const;
    // The rectangles the line keeps clear of: the area's buttons and the shown keepClear panels.
    std::vector<engine::Rect> Obstacles() const;
    engine::Rect AreaRect() const;
    // Beside the anchor as the HUD is laid out now (the area's centre without an anchor).
    void Reposition(const engine::Object* near);
    void SetAlpha(float alpha);

    float left_ = 0;
    uint64_t anchorId_ = 0;
    const SingleTile* selection_ = nullptr;
};

}  // namespace kemet
