/*
 * Runs a small card from being built to its single report. Show builds a root that carries the
 * dialog component, with the card and its two buttons below it. Each Update first looks for game
 * controls in the card's place and only then counts down. A button or the end of the countdown
 * leads to Answer, which reports and then destroys the root; OnDestroy reports too, and the shared
 * done_ flag lets only the first of them through.
 */
#include "desktop/ReviewDialog.h"

#include <algorithm>
#include <vector>

#include "desktop/DesktopWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/VerticalScrollView.h"

namespace kemet {

namespace {

// Where the card sits: between the main menu's title and its first row of buttons.
constexpr engine::Vec2 kCardAt{0, -92};
constexpr engine::Vec2 kCardSize{500, 160};

// The widget's rectangle on the canvas (the bounds of its corners, whatever turns it).
engine::Rect Drawn(const engine::Widget& w) {
    const engine::Affine2 world = w.gameObject->WorldMatrix();
    const engine::Vec2 half = w.size * 0.5f;
    // The bounds start inside out, so the first corner replaces all four. A 100 by 40 widget given
    // a quarter turn comes out as 40 by 100.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const engine::Vec2 corner : {engine::Vec2{-half.x, -half.y}, engine::Vec2{half.x, -half.y},
                                      engine::Vec2{-half.x, half.y}, engine::Vec2{half.x, half.y}}) {
        const engine::Vec2 p = world.Apply(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// A widget a finger can use: shown, drawn at some size, and taking presses or drags.
bool IsControl(const engine::Widget& w) {
    // A widget scaled to nothing has a matrix that can't be inverted; it covers no area, so it
    // doesn't count.
    if (!w.enabled || !w.gameObject->activeInHierarchy() || !w.gameObject->WorldMatrix().Invertible())
        return false;
    // Buttons and text fields answer for themselves, so a disabled one doesn't push the card away.
    // The kinds below count whenever they are shown.
    if (const auto* b = dynamic_cast<const engine::Button*>(&w)) return b->IsInteractable();
    if (const auto* t = dynamic_cast<const engine::TextInput*>(&w)) return t->interactable;
    return dynamic_cast<const engine::Slider*>(&w) || dynamic_cast<const engine::Dropdown*>(&w) ||
           dynamic_cast<const engine::ScrollView*>(&w) || dynamic_cast<const engine::VerticalScrollView*>(&w);
}

}  // namespace

bool ReviewDialog::ControlUnder(const engine::Engine& e, const engine::Object* own, engine::Rect area) {
    std::vector<engine::Widget*> widgets;
    // Without skipping `own`, the dialog's buttons would count as being in the way of their own
    // card. The comparison is with roots only, so `own` has to be a root object.
    for (engine::Object* root : e.roots())
        if (root != own && root->activeInHierarchy()) root->GetComponentsInChildren(widgets);
    for (const engine::Widget* w : widgets)
        if (IsControl(*w) && Drawn(*w).Overlaps(area)) return true;
    return false;
}

// No callback is passed in, so onDone has to be set on the returned dialog.
ReviewDialog* ReviewDialog::Show(engine::Engine& e, const ReviewDialogLook& look, float seconds) {
    engine::Object* root = desktop::MakeRootCanvas(e, "ReviewDialog");
    auto* dialog = root->AddComponent<ReviewDialog>();
    dialog->secondsLeft = seconds;
    // Only the card takes taps: the rest of the screen stays the game's.
    engine::Image* card =
        desktop::MakeImage(root, "ReviewCard", kCardAt, kCardSize, engine::Color::White(), look.panel);
    card->raycastTarget = true;
    engine::Object* o = dialog->card_ = card->gameObject;
    desktop::MakeLabel(o, "ReviewTitle", {0, -54}, {460, 36}, desktop::Text(e, "review.title"), 28,
                       engine::Color::Hex(0xfde98a), engine::FontFace::Pixel);
    desktop::MakeLabel(o, "ReviewPrompt", {0, -12}, {470, 44}, desktop::Text(e, "review.prompt"), 18,
                       engine::Color::Hex(0xfbf4e1));
    desktop::MakeButton(o, "RateKemet", {-112, 44}, {204, 52}, desktop::Text(e, "review.rate"), look.button,
                        22)
        ->AddListener([dialog] { dialog->Answer(); });
    desktop::MakeButton(o, "NotNow", {112, 44}, {204, 52}, desktop::Text(e, "review.later"), look.button, 22)
        ->AddListener([dialog] { dialog->Answer(); });
    dialog->StandAsideIfInTheWay();  // from its first frame
    return dialog;
}

bool ReviewDialog::StandAsideIfInTheWay() {
    if (!card_) return true;
    const engine::Vec2 centre{engine::kCanvasWidth / 2 + kCardAt.x, engine::kCanvasHeight / 2 + kCardAt.y};
    // Worked out from the constants, so it holds while the card is hidden too. It relies on the
    // card being a direct child of the centred root: 250 to either side of the middle, and from
    // 172 to 12 above it.
    const engine::Rect area{centre.x - kCardSize.x / 2, centre.y - kCardSize.y / 2, kCardSize.x, kCardSize.y};
    const bool aside = ControlUnder(engine(), gameObject, area);
    // Equal values mean the card is in the wrong state: out while it should stand aside, or hidden
    // while the place is clear. Only the card is switched, not the root with this component, so
    // Update can bring it back.
    if (card_->activeSelf() == aside) card_->SetActive(!aside);
    return aside;
}

void ReviewDialog::Update(float) {
    if (StandAsideIfInTheWay()) return;  // its time runs only while it can be seen
    // Unscaled, so slowing or stopping game time doesn't hold the card. With 20 seconds to run and
    // 5 spent aside, it goes after 25.
    secondsLeft -= engine().time.unscaledDeltaTime;
    if (secondsLeft <= 0) Answer();
}

bool ReviewDialog::showing() const {
    return card_ && card_->activeInHierarchy();
}

void ReviewDialog::Answer() {
    // A second press before the root is gone neither reports nor destroys again.
    if (done_) return;
    Done();
    engine().Destroy(gameObject);
}

void ReviewDialog::OnDestroy() {
    Done();
}

void ReviewDialog::Done() {
    if (done_) return;
    // Set before the callback runs, so a callback that leads back to Answer or Done finds the work
    // finished.
    done_ = true;
    if (onDone) onDone();
}

}  // namespace kemet
