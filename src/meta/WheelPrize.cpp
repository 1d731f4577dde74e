/*
 * Announces a won prize and then hides the announcement again. Show fills the prize line, lets it
 * pop up and asks counterOf for a target; with a counter, Fly sends an icon there, and without one
 * the second line says where the prize went. The landing callback reports through onArrived before
 * the counter bumps. Fly, that callback and Hide share flying_, which holds the one icon in flight
 * or null.
 */
#include "meta/WheelPrize.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "meta/SingleWheelReward.h"

namespace kemet {

namespace {

std::string Localize(const engine::Localization* text, const std::string& key) {
    return text ? text->Get(key) : key;
}

// A point of `from`'s space in `to`'s.
engine::Vec2 Into(const engine::Object* to, const engine::Object* from, engine::Vec2 p) {
    // The point goes up to world space through `from`, then down through the inverse of `to`. With
    // plain offsets, `from` at (100, 50) and `to` at (40, 20), the origin comes out as (60, 30).
    return to->WorldMatrix().Inverse().Apply(from->WorldMatrix().Apply(p));
}

}  // namespace

std::string WheelPrize::PrizeLine(Reward reward, int32_t quantity, const std::string& icon,
                                  const engine::Localization* text) {
    const std::string key = "wheel.won." + std::string(RewardName(reward));
    const std::string words = text ? text->GetCounted(key, quantity) : key;
    return "<sprite name=\"" + icon + "\"> " + engine::FillArgument(words, "{0}", std::to_string(quantity));
}

// Each kind other than scarabs and tickets is said to have gone to the boxes, so a new kind kept
// elsewhere needs its own case.
std::string WheelPrize::WhereLine(Reward reward, const engine::Localization* text) {
    switch (reward) {
        case Reward::Scarab:
            return Localize(text, "wheel.wentToScarabs");
        case Reward::Ticket:
            return Localize(text, "wheel.wentToTickets");
        default:
            return Localize(text, "wheel.wentToBoxes");
    }
}

void WheelPrize::Show(const SingleWheelReward& won) {
    const engine::Localization* text = engine().services.localization;
    engine::TweenManager& tweens = engine().tweens();
    if (prizeText) {
        prizeText->text = PrizeLine(won.reward, won.quantity, won.icon, text);
        engine::Object* line = prizeText->gameObject;
        // Fly reads this line's position while its scale is still 0. That works because it
        // converts only the line's origin, which scaling does not move.
        line->transform.localScale = {0, 0, 1};
        tweens.Scale(line, {1, 1, 1}, kPopSeconds).SetEase(engine::Ease::OutElastic).SetUnscaled();
    }
    // A prize with its counter on the screen is seen going there; any other is told where it went.
    engine::Object* counter = counterOf ? counterOf(won.reward) : nullptr;
    if (whereText) whereText->text = counter ? std::string() : WhereLine(won.reward, text);
    Fly(won.reward, won.iconSprite, counter);
}

void WheelPrize::Fly(Reward reward, engine::SpritePtr sprite, engine::Object* counter) {
    if (!counter || !flightParent || !prizeText) return;
    // A new flight replaces one still under way, so flying_ never has to track two icons.
    if (flying_) engine().DestroyImmediate(flying_);
    // From the icon at the start of the prize line to the counter's own icon.
    const engine::Object* line = prizeText->gameObject;
    const float size = prizeText->style.size;
    const engine::Vec2 from = Into(flightParent, line, {0, 0});
    const engine::Vec2 to = Into(flightParent, counter, {0, 0});
    engine::Object* icon = flying_ = engine().CreateObject("WheelPrizeFlight", flightParent);
    icon->transform.localPosition = {from.x, from.y, 0};
    auto* image = icon->AddComponent<engine::Image>();
    image->size = {size * 1.4f, size * 1.4f};
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    engine::TweenManager& tweens = engine().tweens();
    tweens.MoveLocalX(icon, to.x, kFlightSeconds)
        .SetDelay(kFlightDelay)
        .SetEase(engine::Ease::InOutCubic)
        .SetUnscaled();
    tweens.MoveLocalY(icon, to.y, kFlightSeconds)
        .SetDelay(kFlightDelay)
        .SetEase(engine::Ease::InOutCubic)
        .SetUnscaled();
    // Delay and duration match the two moves, so this tween's completion marks the landing, 0.6 +
    // 0.8 = 1.4 seconds after the start. The callback holds plain pointers to the component and
    // the counter, so both must outlive the flight.
    tweens.Scale(icon, {0.7f, 0.7f, 1}, kFlightSeconds)
        .SetDelay(kFlightDelay)
        .SetUnscaled()
        .OnComplete([this, reward, icon, counter] {
            // Clear the field only if it still means this icon; a later flight may have taken it
            // over.
            if (flying_ == icon) flying_ = nullptr;
            engine().Destroy(icon);
            if (onArrived) onArrived(reward);
            // The counter takes it in with a small bump.
            engine::TweenManager& t = engine().tweens();
            counter->transform.localScale = {1.3f, 1.3f, 1};
            t.Scale(counter, {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutElastic).SetUnscaled();
        });
}

void WheelPrize::Hide() {
    if (prizeText) {
        // Stop the pop before resetting the scale, or a tween still running would overwrite the
        // full size set below.
        engine().tweens().Kill(prizeText->gameObject);
        prizeText->text.clear();
        prizeText->gameObject->transform.localScale = {1, 1, 1};
    }
    if (whereText) whereText->text.clear();
    if (flying_) {
        engine().DestroyImmediate(flying_);
        flying_ = nullptr;
    }
}

}  // namespace kemet
