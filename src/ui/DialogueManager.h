#pragma once
// The story teller of the game scene: a dialogue's lines in the narrators' speech bubbles, typed out
// letter by letter with a sound while the narrator speaks, advanced by taps, with the game clock
// stopped (gameSpeed 0) from the moment a dialogue is loaded until its last line is dismissed. The end
// of a dialogue hands over to the quest panel: the level's main quest, or in the first level during the
// tutorial the next tutorial objective.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/services/Audio.h"
#include "ui/SingleDialogue.h"

namespace engine {
class Label;
class Object;
}  // namespace engine

namespace kemet {

class GameManager;
class LevelTemplate;
class NarratorAnimator;
class QuestDisplay;
class SideQuest;
class SoundManager;

class DialogueManager : public engine::Component {
  public:
    static constexpr float kDefaultLettersPerSecond = 20;
    // A line is written out at most this often, the letters due since the last write together: the
    // eye reads the same speed, and at 30 letters a second the window redraws 15 times, not 30.
    static constexpr float kTypingWritesPerSecond = 20;

    // Every line is written into both bubbles; only the speaking narrator's shows.
    engine::Label* bubbleText = nullptr;     // the female narrator's (the scribe)
    engine::Label* bubbleTextMen = nullptr;  // the male narrator's (the overseer)
    engine::Object* dialoguePanel = nullptr;
    int32_t dialogueCount = -1;  // the line on show; -1 before the first
    std::vector<std::string> dialogueLines;
    bool typingOn = false;
    // No dialogue is in progress and the last one has ended.
    bool storyDialogueDone = false;
    // A dialogue has ended at least once in this scene.
    bool introDialogueDone = false;
    NarratorAnimator* womanAnim = nullptr;
    NarratorAnimator* manAnim = nullptr;
    engine::AudioClipPtr typeSound;
    SideQuest* sideQuest = nullptr;

    // Wired by the scene. Each may be null; what it serves is then left out.
    engine::Object* womanNarrator = nullptr;  // shown for a dialogue that is not a tutorial's
    engine::Object* manNarrator = nullptr;
    GameManager* game = nullptr;  // whose gameSpeed the dialogue holds at 0
    QuestDisplay* questDisplay = nullptr;
    const LevelTemplate* level = nullptr;
    // The level's story dialogue (the template's `dialogue` as content resolved it).
    const SingleDialogue* story = nullptr;
    bool savedGame = false;  // the level is a continued save: no story plays
    SoundManager* soundManager = nullptr;
    float lettersPerSecond = kDefaultLettersPerSecond;

    void Start() override;

    // The level's story dialogue; nothing in a continued game.
    void StartDialogue();
    // Loads a dialogue and stops the game clock.
    void SetNewDialogue(const SingleDialogue& singleDialogue);
    // A tap: completes the line being typed, shows the next one, or ends the dialogue.
    void NextLine();
    // Ends the dialogue at once, as a tap on its last line would.
    void SkipDialogue();
    engine::Routine TextTyping(std::string line, engine::Label* textField);

    // What the player sees now, for the headless driver: empty id when no dialogue is in progress.
    const std::string& dialogueId() const { return dialogueId_; }
    const std::string& shownText() const;

  private:
    void EndDialogue();
    void SetSpeaking(bool speaking);
    std::string Localized(const std::string& key) const;
    bool TutorialStored() const;
    int32_t LevelID() const;

    std::string dialogueId_;
};

}  // namespace kemet
