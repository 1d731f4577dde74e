/*
 * Builds the rating card under its own root canvas and reports once when it is over. Both buttons
 * and the timeout in Update end in Answer, which reports through Done and then destroys the
 * canvas; destruction from outside reaches Done through OnDestroy. The done_ flag keeps these
 * paths down to one report.
 */
#include "desktop/ReviewDialog.h"

#include "desktop/DesktopWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace kemet {

ReviewDialog* ReviewDialog::Show(engine::Engine& e, const ReviewDialogLook& look, float seconds) {
    engine::Object* root = desktop::MakeRootCanvas(e, "ReviewDialog");
    auto* dialog = root->AddComponent<ReviewDialog>();
    dialog->secondsLeft = seconds;
    // Only the card takes taps: the rest of the screen stays the game's.
    engine::Image* card =
        desktop::MakeImage(root, "ReviewCard", {0, 372}, {500, 176}, engine::Color::White(), look.panel);
    card->raycastTarget = true;
    engine::Object* o = card->gameObject;
    desktop::MakeLabel(o, "ReviewTitle", {0, -54}, {460, 40}, desktop::Text(e, "review.title"), 30,
                       engine::Color::Hex(0xfde98a), engine::FontFace::Pixel);
    desktop::MakeLabel(o, "ReviewPrompt", {0, -12}, {460, 36}, desktop::Text(e, "review.prompt"), 20,
                       engine::Color::Hex(0xfbf4e1));
    desktop::MakeButton(o, "RateKemet", {-112, 46}, {204, 58}, desktop::Text(e, "review.rate"), look.button,
                        24)
        ->AddListener([dialog] { dialog->Answer(); });
    desktop::MakeButton(o, "NotNow", {112, 46}, {204, 58}, desktop::Text(e, "review.later"), look.button, 24)
        ->AddListener([dialog] { dialog->Answer(); });
    return dialog;
}

void ReviewDialog::Update(float) {
    // Counts unscaled time, so a slowed or paused game clock does not hold the card open.
    secondsLeft -= engine().time.unscaledDeltaTime;
    if (secondsLeft <= 0) Answer();
}

void ReviewDialog::Answer() {
    if (done_) return;
    Done();
    engine().Destroy(gameObject);
}

void ReviewDialog::OnDestroy() {
    Done();
}

void ReviewDialog::Done() {
    if (done_) return;
    // Set before the callback runs, so a callback that leads back here finds the work done and
    // cannot report twice.
    done_ = true;
    if (onDone) onDone();
}

}  // namespace kemet
