/*
 * Drives one gauge from two sides: DisplayRisk sets text, fill and sprite from the numbers the
 * caller passes in, while Update runs the timers of the detail panel and the warning flicker.
 * IndicateDisaster only loads the flicker timers; UpdateFlicker spends them frame by frame and
 * puts the colours back at the end. The flicker changes the images' colour and DisplayRisk their
 * sprite, so the two can run together without undoing each other.
 */
#include "play/DisasterManipulator.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/GameManager.h"

namespace kemet {

void DisasterManipulator::DisplayRisk(int risk, int raging) {
    // riskShown_ lets the first call through even for risk 0 and count 0, which equal the
    // remembered defaults.
    if (riskShown_ && risk == shownRisk_ && raging == shownRaging_) return;
    riskShown_ = true;
    shownRisk_ = risk;
    shownRaging_ = raging;
    const bool underWay = raging > 0 && !ragingKey.empty();
    if (percentage) percentage->text = underWay ? RagingLine(raging) : std::to_string(risk) + "%";
    const float fill = underWay ? 1.0f : static_cast<float>(risk) / 100.0f;
    // Risk 33 is still green, 34 to 66 yellow, 67 and up red.
    const bool red = underWay || risk > 66;
    const bool yellow = !red && risk > 33;
    if (smallFillIndicator) {
        smallFillIndicator->fillAmount = fill;
        smallFillIndicator->sprite = red ? smallRed : yellow ? smallYellow : smallGreen;
    }
    if (bigFillIndicator) {
        bigFillIndicator->fillAmount = fill;
        bigFillIndicator->sprite = red ? bigRed : yellow ? bigYellow : bigGreen;
    }
}

std::string DisasterManipulator::RagingLine(int raging) const {
    const engine::Localization* loc = engine().services.localization;
    return engine::FillArgument(loc ? loc->Get(ragingKey) : ragingKey, "{0}", std::to_string(raging));
}

void DisasterManipulator::IndicateDisaster() {
    isFlickering = true;
    flickTime = 10;
    // The first flash comes after 0.4 s; the next waits 0.765 s, and the waits then shrink by
    // 0.035 s a flash down to 0.2 s.
    timeBetween = 0.4f;
    maxTimeBetween = 0.8f;
    wiggleTime = 0;
}

void DisasterManipulator::Update(float dt) {
    if (isToggle) {
        detailTimeLeft -= dt;
        if (detailTimeLeft <= 0) SetDetailOpen(false);
    }
    UpdateFlicker(dt);
}

void DisasterManipulator::UpdateFlicker(float dt) {
    if (!isFlickering) return;
    flickTime -= dt;
    timeBetween -= dt;
    wiggleTime -= dt;
    if (flickTime > 0) {
        if (timeBetween < 0) {
            // The button's colour is the blink state, and the fill copies it.
            const bool white = !indicatorButton || indicatorButton->color == engine::Color::White();
            const engine::Color next = white ? kWarningColor : engine::Color::White();
            if (indicatorButton) indicatorButton->color = next;
            if (smallFillIndicator) smallFillIndicator->color = next;
            // The flashes quicken as the strike comes closer.
            maxTimeBetween -= 0.035f;
            timeBetween = std::max(maxTimeBetween, 0.2f);
        }
        if (wiggleTime < 0) {
            Wiggle();
            // As long as one Wiggle, whose last tweens end at 0.45 + 0.15 s.
            wiggleTime = 0.6f;
        }
        return;
    }
    // The time may run out on a warning-coloured flash, so white is restored here.
    if (indicatorButton) indicatorButton->color = engine::Color::White();
    if (smallFillIndicator) smallFillIndicator->color = engine::Color::White();
    isFlickering = false;
}

void DisasterManipulator::Wiggle() {
    if (!indicatorButton) return;
    engine::Object* button = indicatorButton->gameObject;
    engine::TweenManager& tweens = engine().tweens();
    tweens.RotateZ(button, -6, 0.15f);
    tweens.RotateZ(button, 6, 0.3f).SetDelay(0.15f);
    tweens.RotateZ(button, 0, 0.15f).SetDelay(0.45f);
    tweens.Scale(button, {1.1f, 1.1f, 1.1f}, 0.15f);
    tweens.Scale(button, {1, 1, 1}, 0.15f).SetDelay(0.45f);
}

void DisasterManipulator::SetDetailOpen(bool open) {
    // A repeated request must not restart the slide or refill the open time.
    if (open == isToggle) return;
    isToggle = open;
    detailTimeLeft = open ? kDetailOpenSeconds : 0;
    if (!bigIndicator) return;
    bigIndicator->SetActive(open);
    engine().tweens().MoveLocalX(bigIndicator, open ? -17.01f : 26.0f, 0.4f).SetEase(engine::Ease::OutSine);
}

void DisasterManipulator::ToggleRiskInfo() {
    const bool open = !isToggle;
    if (open && gameObject && gameObject->parent())
        for (engine::Object* sibling : gameObject->parent()->children())
            if (auto* other = sibling->GetComponent<DisasterManipulator>(); other && other != this)
                other->SetDetailOpen(false);
    SetDetailOpen(open);
    // The click is played here and not in SetDetailOpen, so panels closed by the timer or by
    // another gauge stay silent.
    if (GameManager::current) GameManager::current->PlaySound(GameManager::current->clickSound);
}

}  // namespace kemet
