#pragma once
// A small game scene for the storytelling layer: the game controller whose gameSpeed a dialogue holds,
// a level template, the quest panel, the tutorial chain, the dialogue manager with both bubbles and
// narrators, and the tutorial manager, on in-memory settings and a silent audio device that keeps a
// list of what it played. Nothing of the map: the dialogues never look at it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/StatsManager.h"
#include "quests/MainQuest.h"
#include "quests/QuestDisplay.h"
#include "quests/SideQuest.h"
#include "sound/SoundManager.h"
#include "ui/DialogueManager.h"
#include "ui/NarratorAnimator.h"
#include "ui/TutorialManager.h"

namespace kemet::fixtures {

struct StoryFixture {
    static constexpr float kFrame = 1.0f / 60;

    engine::Engine e;
    engine::MemorySettings settings;
    engine::NullAudio audio;
    std::shared_ptr<engine::AudioClip> typing = std::make_shared<engine::AudioClip>();
    std::unique_ptr<MainQuest> mainQuest = MakeMainQuest({"FoodQuest", "quest.food", 0});
    LevelTemplate* level = nullptr;
    StatsManager* stats = nullptr;
    GameManager* game = nullptr;
    QuestDisplay* quests = nullptr;
    SideQuest* chain = nullptr;
    DialogueManager* dm = nullptr;
    TutorialManager* tutorial = nullptr;
    std::vector<SingleDialogue> tutorialDialogues;

    // The tutorial's slots, one line each: in level 0 but for the other levels' lessons (9, 11 and 13,
    // tried every frame), which are in level 3. Change them before Begin.
    explicit StoryFixture(int32_t levelID) {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        e.services.settings = &settings;
        e.services.audio = &audio;
        typing->name = "typing";
        typing->samples.assign(441, 0);
        e.CreateObject("SoundManager")->AddComponent<SoundManager>();
        level = e.CreateObject("Level")->AddComponent<LevelTemplate>();
        level->levelID = levelID;
        level->foodGoal = 150;
        level->mainQuest = mainQuest.get();
        stats = e.CreateObject("StatsManager")->AddComponent<StatsManager>();
        game = e.CreateObject("GameManager")->AddComponent<GameManager>();
        game->statsManager = stats;
        game->soundManager = SoundManager::current;
        game->foodGoal = 150;
        engine::Object* panel = e.CreateObject("QuestPanel");
        quests = panel->AddComponent<QuestDisplay>();
        quests->nameText = e.CreateObject("nameText", panel)->AddComponent<engine::Label>();
        quests->progressText = e.CreateObject("progressText", panel)->AddComponent<engine::Label>();
        quests->mainQuest = mainQuest.get();
        quests->sources = {stats, game};
        chain = e.CreateObject("SideQuest")->AddComponent<SideQuest>();
        chain->tutorialQuests = SideQuest::MakeSteps({3, 2, 1, 1, 1});
        chain->stats = stats;
        chain->questDisplay = quests;
        MakeDialogueManager();
        for (int slot = 0; slot < TutorialManager::kSlotCount; ++slot) {
            const bool otherLevel = slot == 9 || slot == 11 || slot == 13;
            tutorialDialogues.push_back(
                {"tutorial." + std::to_string(slot), {"tutorial.line"}, otherLevel ? 3 : 0, true});
        }
    }

    void MakeDialogueManager() {
        engine::Object* o = e.CreateObject("DialogueManager");
        dm = o->AddComponent<DialogueManager>();
        dm->dialoguePanel = e.CreateObject("DialoguePanel", o);
        dm->dialoguePanel->SetActive(false);
        dm->womanNarrator = e.CreateObject("WomanNarrator", dm->dialoguePanel);
        dm->manNarrator = e.CreateObject("ManNarrator", dm->dialoguePanel);
        dm->bubbleText = e.CreateObject("Bubble", dm->womanNarrator)->AddComponent<engine::Label>();
        dm->bubbleTextMen = e.CreateObject("Bubble", dm->manNarrator)->AddComponent<engine::Label>();
        dm->womanAnim = dm->womanNarrator->AddComponent<NarratorAnimator>();
        dm->manAnim = dm->manNarrator->AddComponent<NarratorAnimator>();
        dm->typeSound = typing;
        dm->soundManager = SoundManager::current;
        dm->game = game;
        dm->questDisplay = quests;
        dm->sideQuest = chain;
        dm->level = level;
        dm->lettersPerSecond = 20;
    }

    // Adds the tutorial manager over the slots as they are now, and starts everything.
    void Begin() {
        tutorial = e.CreateObject("TutorialManager")->AddComponent<TutorialManager>();
        tutorial->dialogueManager = dm;
        for (const SingleDialogue& d : tutorialDialogues)
            tutorial->tutorialDialogues.push_back(&d);
        tutorial->tutorialDone = TutorialManager::InitialDone(tutorial->tutorialDialogues);
        tutorial->game = game;
        tutorial->level = level;
        chain->dialogues = tutorial;
        e.Step(0);
        audio.ClearEvents();
    }

    void Frame() { e.Step(kFrame); }
    // Typed out at 20 letters a second: enough frames for any line of the tests.
    void TypeOut(double seconds = 10) { e.Advance(seconds, kFrame); }
    // A tap that finishes the line being typed, or goes on when it is typed out.
    void Tap() { dm->NextLine(); }
    int TypingSounds() const {
        int n = 0;
        for (const engine::AudioEvent& ev : audio.events())
            if (ev.action == "oneshot" && ev.clip == "typing") ++n;
        return n;
    }
    void SetTutorialStored(int value) { settings::Set(settings, settings::tutorial, value); }
};

}  // namespace kemet::fixtures
