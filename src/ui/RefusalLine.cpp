/*
 * Turns a refusal into a line of text and stands it beside the object that was refused. Describe
 * builds the text; Show sizes the plate and label, records the anchor and the selection, and
 * starts the clock; Update counts down, follows the anchor and hides the line when its time,
 * anchor or selection is gone. Place works wholly in the area's space, so anchor and obstacles are
 * converted into it first, and the result goes into the parent's space last.
 */
#include "ui/RefusalLine.h"

#include <algorithm>

#include "board/SingleTile.h"
#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Render.h"
#include "engine/ui/UiRenderer.h"
#include "play/GameManager.h"

namespace kemet {

namespace {

using engine::Rect;
using engine::Vec2;

std::string Lookup(const engine::Localization* loc, const char* key) {
    return engine::Localize(loc, key);
}

// Null for a resource that has no phrase; Describe leaves such an amount out.
const char* AmountKey(CurrencyType resource) {
    switch (resource) {
        case CurrencyType::population:
            return "refusal.population";
        case CurrencyType::food:
            return "refusal.food";
        case CurrencyType::wood:
            return "refusal.wood";
        case CurrencyType::stone:
            return "refusal.stone";
        case CurrencyType::gold:
            return "refusal.gold";
        case CurrencyType::faith:
            return "refusal.faith";
        default:
            return nullptr;
    }
}

}  // namespace

std::string RefusalLine::Describe(const Refusal& why, const engine::Localization* loc) {
    switch (why.reason) {
        case RefusalReason::Shortfall: {
            std::string amounts;
            for (const Shortfall& s : why.missing) {
                const char* key = AmountKey(s.resource);
                if (!key || s.amount <= 0) continue;
                if (!amounts.empty()) amounts += ", ";
                // "2 obyvatelé" but "5 obyvatel": the amount's plural form of its words.
                amounts += engine::FillArgument(loc ? loc->GetCounted(key, s.amount) : std::string(key),
                                                "{0}", std::to_string(s.amount));
            }
            // The amounts are joined first and then put as one piece into the sentence. With none
            // worth naming the result is empty, which Show takes as a call to hide.
            return amounts.empty() ? std::string()
                                   : engine::FillArgument(Lookup(loc, "refusal.need"), "{0}", amounts);
        }
        case RefusalReason::FogOutOfReach:
            return Lookup(loc, "refusal.fogOutOfReach");
        case RefusalReason::NotRipe:
            return Lookup(loc, "refusal.notRipe");
        case RefusalReason::NotOffered:
            return Lookup(loc, "refusal.notOffered");
        case RefusalReason::NoTile:
            return Lookup(loc, "refusal.noTile");
    }
    return {};
}

Vec2 RefusalLine::Place(Rect anchor, Vec2 size, Rect bounds, const std::vector<Rect>& avoid) {
    const float minX = bounds.x + kMargin + size.x / 2;
    const float maxX = bounds.x + bounds.w - kMargin - size.x / 2;
    // A line too wide for the bounds is centred in them, because clamp needs its low limit not to
    // exceed its high one.
    const float x = minX > maxX ? bounds.x + bounds.w / 2 : std::clamp(anchor.x + anchor.w / 2, minX, maxX);
    const float top = bounds.y + kMargin, bottom = bounds.y + bounds.h - kMargin;
    for (const bool above : {true, false}) {
        float edge = above ? anchor.y : anchor.y + anchor.h;
        // Each step moves past the button in the way; the canvas edge ends the search.
        for (size_t step = 0; step <= avoid.size(); ++step) {
            const Rect r{x - size.x / 2, above ? edge - kGap - size.y : edge + kGap, size.x, size.y};
            if (r.y < top || r.y + r.h > bottom) break;
            const Rect* hit = nullptr;
            for (const Rect& a : avoid)
                if (r.Overlaps(a)) hit = &a;
            if (!hit) return {x, r.y + r.h / 2};
            // The edge moves beyond the rectangle that was hit, so the same one cannot be hit
            // again in this direction. That is why one try more than there are rectangles is
            // enough.
            edge = above ? std::min(edge, hit->y) : std::max(edge, hit->y + hit->h);
        }
    }
    // Neither side had room: the line goes just above the anchor, held inside the margins, and the
    // rectangles to avoid are ignored.
    const float y = std::clamp(anchor.y - kGap - size.y / 2, top + size.y / 2, bottom - size.y / 2);
    return {x, y};
}

Rect RefusalLine::RectInArea(const engine::Object& o) const {
    const engine::Widget* w = o.GetComponent<engine::Widget>();
    const Rect local = w ? w->LocalRect() : Rect{};
    engine::Affine2 toArea = o.WorldMatrix();
    // Object to world, then world to area. Without an area the rectangle stays in world space.
    if (area) toArea = area->WorldMatrix().Inverse() * toArea;
    return engine::CanvasBounds(toArea, local);
}

std::vector<Rect> RefusalLine::Obstacles() const {
    std::vector<Rect> rects;
    for (const engine::Object* panel : keepClear)
        if (panel && panel->activeInHierarchy()) rects.push_back(RectInArea(*panel));
    if (!area) return rects;
    std::vector<engine::Button*> buttons;
    area->GetComponentsInChildren(buttons);
    // Buttons that are hidden or cannot be pressed may be covered, and so may the map's cells,
    // which are told by their SingleTile.
    for (const engine::Button* b : buttons)
        if (b->gameObject->activeInHierarchy() && b->IsInteractable() &&
            !b->gameObject->GetComponent<SingleTile>())
            rects.push_back(RectInArea(*b->gameObject));
    return rects;
}

void RefusalLine::Show(const std::string& line, engine::Object* near) {
    // A button off screen has no place for the line (a plagued house pulled down without the food to
    // cure it refuses the cure on the way).
    if (line.empty() || !plate || !text || (near && !near->activeInHierarchy())) {
        Hide();
        return;
    }
    text->text = line;
    // Sized for the line without the fonts (they live with the window); the label shrinks what the
    // real font draws wider.
    engine::ApproxTextMeasurer measure;
    const Rect box = AreaRect();
    // On a canvas 540 wide the widest line is 524. A natural width of 600 gives 524 and the
    // two-line height; one of 80 is raised to the minimum of 120.
    const float natural = measure.Width(line, text->style) + kPadding, widest = box.w - 2 * kMargin;
    const float width = std::clamp(natural, kHeight * 3, widest);
    // Too long for the screen's width: two lines, which the label breaks between words.
    const float height = natural > widest ? kTwoLineHeight : kHeight;
    plate->size = {width, height};
    text->size = {width - kPadding / 2, height - 6};
    // The id is kept instead of the pointer, so Update can look the anchor up again after it may
    // have been destroyed. Zero stands for no anchor.
    anchorId_ = near ? near->id() : 0;
    // Only compared with the later selection, never followed, so it does not matter if that tile
    // goes away.
    selection_ = game ? game->selectedTile : nullptr;
    // Must come after the sizing above, since the placement reads the plate's size.
    Reposition(near);
    left_ = kShowTime;
    // Undoes the fade a previous line may have left behind.
    SetAlpha(1);
    gameObject->SetAsLastSibling();  // over whatever the HUD opened since
    gameObject->SetActive(true);
}

Rect RefusalLine::AreaRect() const {
    const engine::Widget* w = area ? area->GetComponent<engine::Widget>() : nullptr;
    return w ? w->LocalRect() : Rect{-270, -480, 540, 960};  // the canvas
}

void RefusalLine::Reposition(const engine::Object* near) {
    const Rect box = AreaRect();
    const Rect anchor = near ? RectInArea(*near) : Rect{box.x + box.w / 2, box.y + box.h / 2, 0, 0};
    const Vec2 at = Place(anchor, plate->size, box, Obstacles());
    // From the area's space into the space of the line's own parent.
    engine::Affine2 toParent;
    // Area to world, then world to parent. Lacking either object, the position is used as it is.
    if (const engine::Object* parent = gameObject->parent(); parent && area)
        toParent = parent->WorldMatrix().Inverse() * area->WorldMatrix();
    const Vec2 local = toParent.Apply(at);
    transform().localPosition = {local.x, local.y, 0};
}

void RefusalLine::Hide() {
    left_ = 0;
    anchorId_ = 0;
    gameObject->SetActive(false);
}

bool RefusalLine::shown() const {
    return gameObject->activeSelf() && left_ > 0;
}

std::string RefusalLine::shownText() const {
    return shown() && text ? text->text : std::string();
}

void RefusalLine::Update(float dt) {
    if (!shown()) return;
    left_ -= dt;
    const engine::Object* anchor = anchorId_ ? engine().FindById(anchorId_) : nullptr;
    // A line shown without an anchor has id 0 and so cannot end this way; it lasts until its time
    // runs out or the selection changes.
    const bool anchorGone =
        anchorId_ && (!anchor || anchor->destroyPending() || !anchor->activeInHierarchy());
    const bool leftTile = game && game->selectedTile != selection_;
    if (left_ <= 0 || anchorGone || leftTile) {
        Hide();
        return;
    }
    // Rows lay their buttons out in their own update: the line follows where they are now.
    Reposition(anchor);
    // Falls evenly to nothing: with 0.2 of the last 0.4 seconds left, alpha is 0.5.
    if (left_ < kFadeTime) SetAlpha(left_ / kFadeTime);
}

void RefusalLine::SetAlpha(float alpha) {
    if (plate) plate->color.a = alpha;
    if (text) text->style.color.a = alpha;
}

}  // namespace kemet
