/*
 * Plays a dialogue line by line and holds the game clock while it lasts. SetNewDialogue only loads
 * the lines and stops the clock; a call to NextLine must follow to open the panel and type the
 * first line. From then on NextLine completes, advances or ends, depending on typingOn and
 * dialogueCount, while TextTyping writes the letters as a routine. NextLine and SkipDialogue both
 * finish through EndDialogue, which restarts the clock and passes on to the quests.
 */
#include "ui/DialogueManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "quests/QuestDisplay.h"
#include "quests/SideQuest.h"
#include "sound/SoundManager.h"
#include "ui/NarratorAnimator.h"
#include "ui/TypingSteps.h"

namespace kemet {

namespace {

void Show(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}

void Write(engine::Label* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void DialogueManager::Start() {
    storyDialogueDone = false;
}

std::string DialogueManager::Localized(const std::string& key) const {
    const engine::Localization* text = engine().services.localization;
    return engine::Localize(text, key);
}

// Without settings the tutorial counts as on, the same as a stored 1.
bool DialogueManager::TutorialStored() const {
    const engine::ISettings* settings = engine().services.settings;
    return !settings || settings::Get(*settings, settings::tutorial) == 1;
}

// Without a level this is -1, so it cannot be mistaken for level 0, the one EndDialogue treats as
// the tutorial level.
int32_t DialogueManager::LevelID() const {
    return level ? level->levelID : -1;
}

void DialogueManager::SetSpeaking(bool speaking) {
    if (womanAnim) womanAnim->speaking = speaking;
    if (manAnim) manAnim->speaking = speaking;
}

// Returns a reference, so the empty result is a static string that outlives the call. Either
// bubble will do, since both receive the same text.
const std::string& DialogueManager::shownText() const {
    static const std::string kNothing;
    if (dialogueId_.empty()) return kNothing;
    const engine::Label* label = bubbleText ? bubbleText : bubbleTextMen;
    return label ? label->text : kNothing;
}

void DialogueManager::StartDialogue() {
    if (savedGame) {
        engine::Log::Info("Game was loaded, start dialog won't be played");
        return;
    }
    if (!story) {
        // Content names a story for every level; without one the level starts as if it had ended.
        engine::Log::Warning("The level has no story dialogue");
        SetNewDialogue(SingleDialogue{});
    } else {
        SetNewDialogue(*story);
    }
    NextLine();
}

void DialogueManager::SetNewDialogue(const SingleDialogue& d) {
    storyDialogueDone = false;
    if (game) game->gameSpeed = 0;
    dialogueLines = d.dialogueLines;
    dialogueCount = -1;
    dialogueId_ = d.id.empty() ? "dialogue" : d.id;
    Show(manNarrator, d.tutorial);
    Show(womanNarrator, !d.tutorial);
    engine::Log::Info("Dialogue " + dialogueId_ + " started");
}

void DialogueManager::NextLine() {
    Show(dialoguePanel, true);
    if (typingOn) {
        // A tap while typing completes the line.
        StopAllRoutines();
        const std::string line = Localized(dialogueLines[dialogueCount]);
        Write(bubbleText, line);
        Write(bubbleTextMen, line);
        // The stopped routines never reach their own last lines, so the speaking state and
        // typingOn are reset here. If typingOn stayed set, the next tap would complete this line
        // again instead of advancing.
        SetSpeaking(false);
        typingOn = false;
        return;
    }
    // The cast keeps the arithmetic signed: with no lines the test is -1 < -1 and the dialogue
    // ends at once, where an unsigned 0 - 1 would wrap to a huge number. With three lines the
    // count runs 0, 1, 2 and the next tap ends.
    if (dialogueCount < static_cast<int32_t>(dialogueLines.size()) - 1) {
        ++dialogueCount;
        const std::string line = Localized(dialogueLines[dialogueCount]);
        StartRoutine(TextTyping(line, bubbleText));
        StartRoutine(TextTyping(line, bubbleTextMen));
        return;
    }
    EndDialogue();
}

void DialogueManager::SkipDialogue() {
    if (dialogueId_.empty()) return;
    StopAllRoutines();
    typingOn = false;
    SetSpeaking(false);
    // Moves the count to the last line, as if the lines had been tapped through; without lines it
    // stays -1.
    dialogueCount = std::max(dialogueCount, static_cast<int32_t>(dialogueLines.size()) - 1);
    EndDialogue();
}

void DialogueManager::EndDialogue() {
    Show(dialoguePanel, false);
    engine::Log::Info("Dialogue " + dialogueId_ + " ended");
    dialogueId_.clear();
    // A level won while the dialogue was up stays stopped.
    if (game && !game->isCompleted) game->gameSpeed = 1;
    const bool tutorialLevel = LevelID() == 0 && TutorialStored();
    // Tested before introDialogueDone is set below, so the first dialogue to end in the scene does
    // not advance the tutorial objective, while later ones do.
    if (introDialogueDone && tutorialLevel && sideQuest) sideQuest->NextTutorialObjective();
    if (storyDialogueDone) return;
    storyDialogueDone = true;
    introDialogueDone = true;
    if (!tutorialLevel && questDisplay) questDisplay->ShowMainQuest();
}

// The line is taken by value because the routine outlives the caller's local string across its
// waits.
engine::Routine DialogueManager::TextTyping(std::string line, engine::Label* textField) {
    typingOn = true;
    SetSpeaking(true);
    const double rate = lettersPerSecond > 0 ? lettersPerSecond : kDefaultLettersPerSecond;
    // Letters per write, rounded up: 20 a second gives 1 with a wait of 0.05 s, 30 gives 2 with a
    // wait of about 0.067 s. The small subtraction keeps a quotient just above a whole number from
    // rounding up to the next.
    const std::size_t perWrite =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(rate / kTypingWritesPerSecond - 1e-6)));
    const double wait = static_cast<double>(perWrite) / rate;
    const std::vector<std::size_t> steps = TypingSteps(line);
    // Each step is the length of the text to show up to that letter. With 5 steps and 2 per write,
    // the writes use steps 1, 3 and 4, counted from 0.
    for (std::size_t i = 0; i < steps.size(); i += perWrite) {
        // The last write of a line shows it whole, however many letters it has left.
        Write(textField, line.substr(0, steps[std::min(i + perWrite, steps.size()) - 1]));
        if (soundManager) soundManager->Play(typeSound);
        co_await engine::Wait{wait};
    }
    typingOn = false;
    SetSpeaking(false);
}

}  // namespace kemet
