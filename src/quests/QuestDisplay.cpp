/*
 * Slides the quest panel in and out and keeps its text current. DisplayNewQuest opens it and
 * starts a timed hide, while ToggleQuestDisplay opens or closes it by hand. Both share displayed,
 * the state being slid towards, and hide_, the id of the pending hide.
 */
#include "quests/QuestDisplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Label.h"
#include "sound/SoundManager.h"

namespace kemet {

QuestDisplay* QuestDisplay::current = nullptr;

void QuestDisplay::Awake() {
    current = this;
}

void QuestDisplay::OnDestroy() {
    if (current == this) current = nullptr;
}

void QuestDisplay::Update(float) {
    // A null main quest or a tutorial step leaves the progress text as last set.
    if (!tutorialQuest && mainQuest) UpdateQuestCount(mainQuest->UpdateGoal(sources));
}

void QuestDisplay::DisplayNewQuest(const std::string& questName, const std::string& questProgress,
                                   bool tutorial) {
    tutorialQuest = tutorial;
    Slide(kShownX);
    displayed = true;
    if (nameText) nameText->text = questName;
    UpdateQuestCount(questProgress);
    // The latest show decides when the panel goes back in.
    StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

void QuestDisplay::UpdateQuestCount(const std::string& questProgress) {
    if (progressText) progressText->text = questProgress;
}

void QuestDisplay::ToggleQuestDisplay() {
    if (displayed) {
        Slide(kHiddenX);
        displayed = false;
        // Without this, the old timer could close a panel that was reopened by hand in the
        // meantime. Opening by hand starts no timer, so that panel stays out.
        StopRoutine(hide_);
        hide_ = {};
    } else {
        Slide(kShownX);
        displayed = true;
    }
    if (soundManager) soundManager->Play(clickSound);
}

void QuestDisplay::ShowMainQuest() {
    if (mainQuest) DisplayNewQuest(mainQuest->GetGoal(text, sources), mainQuest->UpdateGoal(sources), false);
}

bool QuestDisplay::HidePending() const {
    // hide_ keeps its id after the routine ends by itself, so the scheduler is asked as well.
    return hide_ && engine().scheduler().IsRunning(hide_);
}

engine::Routine QuestDisplay::HideLater() {
    co_await engine::Wait{kHideAfterSeconds};
    Slide(kHiddenX);
    displayed = false;
}

void QuestDisplay::Slide(float toX) {
    if (!questDescription) return;
    engine::TweenManager& tweens = engine().tweens();
    tweens.Kill(questDescription);  // a slide the other way stops where it is and turns round
    tweens.MoveLocalX(questDescription, toX, kSlideSeconds).SetEase(engine::Ease::OutSine);
}

}  // namespace kemet
