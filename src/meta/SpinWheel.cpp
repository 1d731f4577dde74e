/*
 * Draws a sector, stores its prize, and only then animates the wheel toward it, so the animation
 * never decides the outcome. The callbacks follow that order: onResolved inside the settings
 * transaction, onKept after the commit, onStopped when the spin time is over. Ready undoes what a
 * spin leaves behind and has to run before the button can be pressed again.
 */
#include "meta/SpinWheel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "meta/SingleWheelReward.h"
#include "sound/SoundManager.h"

namespace kemet {

void SpinWheel::Play(const engine::AudioClipPtr& clip) const {
    if (SoundManager::current && clip) SoundManager::current->Play(clip);
}

// The clip is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
engine::Routine SpinWheel::DelaySound(float waitTime, engine::AudioClipPtr sound) {
    // Unscaled: over the paused game no scaled time passes.
    const double due = engine().time.unscaledTime + waitTime;
    engine::Engine* e = &engine();
    // The small tolerance absorbs rounding in the sum, so a frame that lands on the due time is
    // not missed.
    co_await engine::WaitUntil{[e, due] { return e->time.unscaledTime >= due - 1e-9; }};
    Play(sound);
}

engine::Routine SpinWheel::TellStopped(float waitTime) {
    const double due = engine().time.unscaledTime + waitTime;
    engine::Engine* e = &engine();
    co_await engine::WaitUntil{[e, due] { return e->time.unscaledTime >= due - 1e-9; }};
    if (onStopped && selectedReward) onStopped(*selectedReward);
}

void SpinWheel::Spin() {
    if (rewardList.empty()) {
        engine::Log::Warning("SpinWheel: the wheel has no sectors, there is nothing to spin");
        return;
    }
    auto* button = gameObject->GetComponent<engine::Button>();
    if (button && !button->interactable) return;

    engine::Random& random = engine().metaRandom();
    SingleWheelReward* drawn =
        rewardList[static_cast<size_t>(random.Range(0, static_cast<int>(rewardList.size())))];
    // The upper end of Range is exclusive, as the index draw above relies on, so the +1 makes the
    // offset run evenly from -kMaxOffset to kMaxOffset.
    const int offset = random.Range(-kMaxOffset, kMaxOffset + 1);
    {
        // The prize and what it settles (a weekly quest's prize marked paid) are kept together or not
        // at all: a kill in between would pay it again at the next start, or lose it.
        engine::SettingsTransaction prize(engine().services.settings, "the wheel's prize");
        bool granted = prize.ok() && drawn->Resolve();
        if (granted && onResolved) onResolved();
        // Commit is tried only after a grant. Nothing of the wheel has changed yet, so on failure
        // the button stays pressable and selectedReward keeps its former value.
        if (!granted || !prize.Commit()) {
            engine::Log::Warning("SpinWheel: the prize could not be kept, the wheel is not spun");
            return;
        }
    }
    selectedReward = drawn;
    targetAngle_ = selectedReward->degree + static_cast<float>(offset);
    if (onKept) onKept();
    Play(clickSound);
    Play(spinSound);
    StartRoutine(DelaySound(kSpinSeconds, winSound));
    StartRoutine(TellStopped(kSpinSeconds));
    // From here until Ready, another press ends at the interactable test above.
    if (button) button->interactable = false;

    engine::TweenManager& tweens = engine().tweens();
    if (wheel) {
        tweens.Kill(wheel);
        wheel->transform.rotationZ = -3600;  // ten turns back
        // The tween covers the ten turns plus the target: for a target of 90 degrees it turns
        // through 3690.
        tweens.RotateZ(wheel, targetAngle_, kSpinSeconds).SetEase(engine::Ease::OutQuart).SetUnscaled();
    }

    tweens.Scale(gameObject, {0, 0, 0}, 0.6f).SetUnscaled();
    // Delayed by the whole spin, or the growing sector would give the prize away while the wheel
    // still turns.
    tweens.Scale(selectedReward->gameObject, {1.3f, 1.3f, 1}, 1)
        .SetDelay(kSpinSeconds)
        .SetEase(engine::Ease::OutElastic)
        .SetUnscaled();
    if (claimButton) {
        // A tween dies with its target, so the button is still there when this runs.
        engine::Button* claim = claimButton;
        tweens.Scale(claim->gameObject, {1, 1, 1}, kClaimSeconds)
            .SetDelay(kClaimDelay)
            .SetEase(engine::Ease::OutElastic)
            .SetUnscaled()
            .OnComplete([claim] { claim->interactable = true; });
    }
}

void SpinWheel::Ready() {
    // Pending routines are stopped first, or an earlier spin's win sound and stop report could
    // still arrive. Tweens are likewise killed before their targets are reset, since a running one
    // would overwrite the scale.
    StopAllRoutines();
    engine::TweenManager& tweens = engine().tweens();
    tweens.Kill(gameObject);
    gameObject->transform.localScale = {1, 1, 1};
    if (auto* button = gameObject->GetComponent<engine::Button>()) button->interactable = true;
    if (wheel) tweens.Kill(wheel);
    for (SingleWheelReward* sector : rewardList) {
        tweens.Kill(sector->gameObject);
        sector->gameObject->transform.localScale = {1, 1, 1};
    }
    if (claimButton) {
        tweens.Kill(claimButton->gameObject);
        claimButton->gameObject->transform.localScale = {0, 0, 0};
        claimButton->interactable = false;
    }
    if (onReady) onReady();
}

}  // namespace kemet
