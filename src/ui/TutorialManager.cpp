/*
 * Plays tutorial dialogues by slot number, asked for either by its own polling in Update or by an
 * outside trigger. The dialogue and done lists are parallel, and a slot marked done does not play
 * again. A refused request is not queued: polled slots are retried on the next update, while the
 * others need their trigger to fire again.
 */
#include "ui/TutorialManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "model/SettingsKeys.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "ui/DialogueManager.h"

namespace kemet {

TutorialManager* TutorialManager::current = nullptr;

std::vector<bool> TutorialManager::InitialDone(const std::vector<const SingleDialogue*>& dialogues) {
    std::vector<bool> done;
    done.reserve(dialogues.size());
    for (const SingleDialogue* d : dialogues)
        done.push_back(d == nullptr);
    return done;
}

void TutorialManager::Awake() {
    current = this;
}

void TutorialManager::OnDestroy() {
    // Checked so that destroying an old instance does not unregister a newer one.
    if (current == this) current = nullptr;
}

void TutorialManager::Start() {
    const engine::ISettings* settings = engine().services.settings;
    tutorial = !settings || settings::Get(*settings, settings::tutorial) != 0;
}

void TutorialManager::Update(float) {
    for (int id : kEveryFrame)
        StartTutorialDialogue(id);
}

void TutorialManager::StartTutorialDialogue(int id) {
    // Both lists are public and filled separately, so the id is checked against each.
    if (id < 0 || id >= static_cast<int>(tutorialDialogues.size()) ||
        id >= static_cast<int>(tutorialDone.size()))
        return;
    const SingleDialogue* d = tutorialDialogues[id];
    const bool won = game && game->isCompleted;
    if (dialogueManager && dialogueManager->storyDialogueDone && tutorial && !won && !tutorialDone[id] && d &&
        level && d->levelID == level->levelID) {
        dialogueManager->SetNewDialogue(*d);
        dialogueManager->NextLine();
        tutorialDone[id] = true;
    }
    // Once the last slot has played the tutorial is over for later games: stored once, not every frame.
    if (!switchedOff_ && !tutorialDone.empty() && tutorialDone.back()) {
        // Only the stored value changes; the tutorial flag stays as Start read it, so other slots
        // can still play in this game.
        switchedOff_ = true;
        if (engine::ISettings* settings = engine().services.settings)
            settings::Set(*settings, settings::tutorial, 0);
        engine::Log::Info("Tutorial done");
    }
}

}  // namespace kemet
