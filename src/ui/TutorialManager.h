#pragma once
// The tutorial: further dialogues that play once each when their trigger fires, while the stored
// "tutorial" setting is on and no other dialogue is in progress, and only in the level each belongs
// to. Slots 0, 9, 11 and 13 are tried every frame (each plays once the first dialogue of its level has
// ended); the tutorial chain and the selection of sacred ground trigger the others. When the last slot
// has played, the tutorial switches itself off for later games.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "quests/TutorialDialogues.h"
#include "ui/SingleDialogue.h"

namespace kemet {

class DialogueManager;
class GameManager;
class LevelTemplate;

class TutorialManager : public engine::Component, public ITutorialDialogues {
  public:
    static TutorialManager* current;

    // The slots tried every frame, in this order.
    static constexpr std::array<int, 4> kEveryFrame = {0, 9, 11, 13};
    // Every slot a trigger plays: those above, 2, 3, 5, 4 and 6 for the tutorial chain's five steps,
    // and 8 for explored sacred ground selected. The others up to the last stay empty.
    static constexpr std::array<int, 10> kTriggeredSlots = {0, 2, 3, 4, 5, 6, 8, 9, 11, 13};
    static constexpr int kSlotCount = 14;

    DialogueManager* dialogueManager = nullptr;
    // By tutorial number; null where no trigger plays the slot.
    std::vector<const SingleDialogue*> tutorialDialogues;
    // Same indexing: the slot has played (an empty slot starts done).
    std::vector<bool> tutorialDone;
    bool tutorial = true;  // the stored setting, read once when the component starts

    // Wired by the scene.
    GameManager* game = nullptr;  // a won level starts no tutorial
    const LevelTemplate* level = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // Plays tutorial dialogue `tutorialID` if it applies now.
    void StartTutorialDialogue(int tutorialID) override;

    // Empty slots start done, the others not.
    static std::vector<bool> InitialDone(const std::vector<const SingleDialogue*>& dialogues);

  private:
    bool switchedOff_ = false;
};

}  // namespace kemet
