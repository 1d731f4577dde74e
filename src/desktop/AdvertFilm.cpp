/*
 * Builds the advert's widgets on a root canvas of its own and runs the countdown that ends it.
 * Show creates everything and returns the film, and the caller then sets the callbacks and, if
 * wanted, skipAfter. Update counts the time and Close answers the button; both finish through End,
 * which reports the result and destroys the root. OnDestroy covers a film removed by other means,
 * with ended_ deciding which of the two reports is made.
 */
#include "desktop/AdvertFilm.h"

#include <cmath>
#include <string>

#include "desktop/DesktopWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRenderer.h"

namespace kemet {

namespace {

const engine::Color kGold = engine::Color::Hex(0xfde98a);
const engine::Color kSand = engine::Color::Hex(0xfbf4e1);

// Pictures sit in a frame a little larger than themselves.
constexpr float kFramePad = 24;

}  // namespace

AdvertFilm* AdvertFilm::Show(engine::Engine& e, const AdvertCard& card, const AdvertLook& look,
                             float seconds) {
    engine::Object* root = desktop::MakeRootCanvas(e, "LocalAdvert");
    engine::Image* shade =
        desktop::MakeImage(root, "AdvertShade", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight},
                           engine::Color::Hex(0x140c07));
    shade->raycastTarget = true;  // a video covers the game: nothing under it takes a tap
    auto* film = root->AddComponent<AdvertFilm>();
    film->secondsLeft = seconds;

    desktop::MakeImage(root, "AdvertTagBack", {-190, -440}, {140, 44}, engine::Color::White(), look.badge);
    desktop::MakeLabel(root, "AdvertTag", {-190, -442}, {128, 36}, desktop::Text(e, "ads.tag"), 22, kSand);
    engine::Button* close =
        desktop::MakeButton(root, "CloseAdvert", {224, -436}, {64, 64}, "", look.close, 20);
    close->AddListener([film] { film->Close(); });

    desktop::MakeLabel(root, "AdvertTitle", {0, -370}, {500, 64}, desktop::Text(e, card.titleKey), 44, kGold,
                       engine::FontFace::Pixel);
    const engine::Vec2 framed{card.pictureSize.x + kFramePad, card.pictureSize.y + kFramePad};
    const float pictureY = -40;
    desktop::MakeImage(root, "AdvertFrame", {0, pictureY}, framed, engine::Color::White(), look.frame);
    engine::Image* picture = desktop::MakeImage(root, "AdvertPicture", {0, pictureY}, card.pictureSize,
                                                engine::Color::White(), card.picture);
    auto* tap = picture->gameObject->AddComponent<engine::Button>();
    tap->size = card.pictureSize;
    tap->targetGraphic = picture;
    // onClick is looked up at the tap, so it can be set after Show has returned; a tap before that
    // does nothing.
    tap->AddListener([film] {
        if (film->onClick) film->onClick();
    });
    if (card.marker) {
        // Turns a 0..1 place into an offset from the picture's centre: {0.75, 0.25} on a 448 by
        // 512 picture gives {112, -128}, which is right of the centre and above it, as y grows
        // downwards.
        const engine::Vec2 at{(card.markerAt.x - 0.5f) * card.pictureSize.x,
                              (card.markerAt.y - 0.5f) * card.pictureSize.y};
        film->marker = desktop::MakeImage(picture->gameObject, "AdvertMarker", at, card.markerSize,
                                          engine::Color::White(), card.marker)
                           ->gameObject;
        film->markerY_ = at.y;
    }
    // The lower edge of the frame: a picture 512 high has a frame of 536, so this is -40 + 268 =
    // 228 and the line is centred at 284.
    const float below = pictureY + framed.y / 2;
    std::string text = desktop::Text(e, card.lineKey);
    if (!card.lineArgKey.empty()) text = engine::FillArgument(text, "{0}", desktop::Text(e, card.lineArgKey));
    engine::Label* line = desktop::MakeLabel(root, "AdvertLine", {0, below + 56}, {480, 80}, text, 24, kSand);
    line->autoSize = true;
    desktop::MakeImage(root, "AdvertCountdownBack", {0, 418}, {300, 56}, engine::Color::White(), look.badge);
    film->countdownText = desktop::MakeLabel(root, "AdvertCountdown", {0, 416}, {280, 44}, "", 26, kGold);
    film->countdownFormat = desktop::Text(e, "ads.countdown");
    // Fills the label now, so it is not empty before the first Update.
    film->ShowCountdown();
    return film;
}

void AdvertFilm::ShowCountdown() {
    if (!countdownText) return;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is over; the lower
    // bound keeps a late frame from showing a negative number.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f))));
    countdownText->text = engine::FillArgument(countdownFormat, "{0}", seconds);
}

void AdvertFilm::Update(float) {
    if (ended_) return;
    const float dt = engine().time.unscaledDeltaTime;
    played_ += dt;
    secondsLeft -= dt;
    // The absolute sine lifts the marker by 0 to 6 units from its resting place and never lets it
    // sink below it; one bounce takes about 0.8 seconds.
    if (marker) marker->transform.localPosition.y = markerY_ - 6 * std::fabs(std::sin(played_ * 4));
    ShowCountdown();
    // Tested before the countdown, so a frame that passes both limits ends the film as skipped.
    if (skipAfter >= 0 && played_ >= skipAfter) {
        End(engine::AdCompletion::Skipped);
    } else if (secondsLeft <= 0) {
        End(engine::AdCompletion::Completed);
    }
}

void AdvertFilm::Close() {
    if (!ended_) End(secondsLeft > 0 ? engine::AdCompletion::Skipped : engine::AdCompletion::Completed);
}

void AdvertFilm::End(engine::AdCompletion state) {
    // Set before the callback and Destroy, so that OnDestroy does not report an interruption after
    // a normal end, and a Close from within onEnd has no effect.
    ended_ = true;
    if (onEnd) onEnd(state);
    engine().Destroy(gameObject);
}

void AdvertFilm::OnDestroy() {
    if (ended_) return;
    ended_ = true;
    if (onInterrupted) onInterrupted();
}

}  // namespace kemet
