#pragma once
// The dialogues of content/dialogues/dialogues.json (format: content/dialogues/README.md): each
// level's story, the tutorial dialogues by slot, how fast lines are typed and how long the loading
// screen stays. Checked whole; a file with any fault is refused with the message.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/SingleDialogue.h"

namespace engine {
class Localization;
}

namespace kemet {

struct LevelRecord;

struct DialogueContent {
    float lettersPerSecond = 20;
    float loadingSeconds = 1.5f;
    std::vector<SingleDialogue> stories;
    // By slot, TutorialManager::kSlotCount of them; empty where no trigger plays the slot.
    std::vector<std::optional<SingleDialogue>> tutorial;

    // Null for an id no story has.
    const SingleDialogue* Story(const std::string& id) const;
    // The slots as the tutorial manager holds them: null where empty.
    std::vector<const SingleDialogue*> TutorialSlots() const;
};

struct DialogueContentResult {
    std::unique_ptr<DialogueContent> dialogues;
    std::string error;
    explicit operator bool() const { return dialogues != nullptr; }
};

// With a localization table every line key must be in it.
DialogueContentResult LoadDialogueFile(const std::filesystem::path& file, const engine::Localization* text);

// Leaves out the levels whose `dialogue` names no story, with one error each naming the level's file,
// as any other refused level.
void RefuseLevelsWithoutStory(std::vector<LevelRecord>& levels, const DialogueContent& dialogues,
                              const std::string& dialogueFile, std::vector<std::string>& errors);

}  // namespace kemet
