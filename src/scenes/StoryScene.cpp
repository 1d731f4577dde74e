/*
 * Builds the dialogue panel, the tutorial and the loading screen as engine objects and connects
 * them to the game objects the caller passes in. The DialogueManager is made first, because the
 * panel's buttons call it and the panel builder fills in its narrator fields. The TutorialManager
 * and the loading screen then get a pointer to it. The loading screen comes last, so it lies above
 * the dialogue panel on the canvas. Game, side quest, map and level may each be null; the parts
 * that need them are then left out or set to null.
 */
#include "scenes/StoryScene.h"

#include <string>

#include "board/MapManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "quests/SideQuest.h"
#include "scenes/GameContent.h"
#include "scenes/UiKit.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "ui/DialogueManager.h"
#include "ui/Loading.h"
#include "ui/NarratorAnimator.h"
#include "ui/TutorialManager.h"

namespace kemet {

namespace {

using engine::LayoutEntry;
using engine::Object;

// Carries the pointers from MakeNarrator to BuildDialoguePanel, which copies them into the
// DialogueManager's separate fields for the woman and the man.
struct Narrator {
    Object* root = nullptr;
    engine::Label* text = nullptr;
    NarratorAnimator* animator = nullptr;
};

// One narrator with its bubble, name plate and portrait, whose mouth moves while the line types.
Narrator MakeNarrator(const engine::LayoutKit& kit, Object* panel, const LayoutEntry& look) {
    Narrator n;
    n.root = kit.MakeObject(panel, look);
    const LayoutEntry& bubbleLook = look["Bubble"];
    engine::Image* bubble = kit.MakeImage(n.root, bubbleLook);
    kit.MakeImage(n.root, look["Tail"]);
    n.text = kit.MakeLabel(bubble->gameObject, bubbleLook["DialogueText"]);
    kit.MakeLabel(bubble->gameObject, bubbleLook["TapHint"]);

    const LayoutEntry& portraitLook = look["Portrait"];
    engine::Image* portrait = kit.MakeImage(n.root, portraitLook);
    n.animator = portrait->gameObject->AddComponent<NarratorAnimator>();
    n.animator->image = portrait;
    n.animator->still = kit.Sprite(portraitLook.sprite);
    // Half open, open, half open: the mouth goes back through the middle.
    const engine::SpritePtr half = kit.Sprite(portraitLook.SpriteOf("halfOpen"));
    n.animator->speakingFrames = {half, kit.Sprite(portraitLook.SpriteOf("open")), half, n.animator->still};

    const LayoutEntry& plateLook = look["NamePlate"];
    engine::Image* plate = kit.MakeImage(n.root, plateLook);
    kit.MakeLabel(plate->gameObject, plateLook["Name"]);
    return n;
}

// Fills in the DialogueManager's narrator fields but returns the panel for the caller to store.
// Both listeners keep the bare dm pointer, so it has to stay valid for as long as the buttons can
// be pressed.
Object* BuildDialoguePanel(const engine::LayoutKit& kit, Object* canvas, const LayoutEntry& look,
                           DialogueManager* dm) {
    Object* panel = kit.MakeImage(canvas, look)->gameObject;
    const LayoutEntry& tapLook = look["ContinueDialogue"];
    // Later children lie above earlier ones, so the tap area is made first and stays beneath the
    // narrators and the skip button.
    engine::LayoutKit::AddButton(kit.MakeGroup(panel, tapLook), tapLook)->AddListener([dm] {
        dm->NextLine();
    });

    const Narrator woman = MakeNarrator(kit, panel, look["WomanNarrator"]);
    const Narrator man = MakeNarrator(kit, panel, look["ManNarrator"]);
    dm->womanNarrator = woman.root;
    dm->manNarrator = man.root;
    dm->bubbleText = woman.text;
    dm->bubbleTextMen = man.text;
    dm->womanAnim = woman.animator;
    dm->manAnim = man.animator;

    kit.MakeButton(panel, look["SkipDialogue"])->AddListener([dm] { dm->SkipDialogue(); });
    // The panel starts hidden, so building the story does not itself put a dialogue on the screen.
    panel->SetActive(false);
    return panel;
}

// The loading screen over the scene while the map finishes: the region's name and objective.
Loading* BuildLoadingScreen(engine::Engine& e, const engine::LayoutKit& kit, Object* canvas,
                            const LayoutEntry& look, const GameContent& content, const LevelTemplate* level) {
    Object* root = kit.MakeImage(canvas, look)->gameObject;
    const LayoutEntry& plateLook = look["TitlePlate"];
    engine::Image* plate = kit.MakeImage(root, plateLook);
    // Without a level there is no name or objective to show, and the plate stays without its
    // labels.
    if (level) {
        kit.MakeLabel(plate->gameObject, plateLook["RegionName"])->text = ui::Text(e, level->levelName);
        kit.MakeLabel(plate->gameObject, plateLook["RegionObjective"])->text =
            ui::Text(e, level->levelObjective);
    }
    const LayoutEntry& stripLook = look["LoadingStrip"];
    engine::Image* strip = kit.MakeImage(root, stripLook);
    auto* loading = root->AddComponent<Loading>();
    loading->loadingText = kit.MakeLabel(strip->gameObject, stripLook["LoadingText"]);
    loading->loadingScreen = root;
    loading->maxLoadingTime = content.dialogues.loadingSeconds;
    // The current sound manager is read once, here, so it must be set before the story is built; a
    // later change of SoundManager::current does not reach this object.
    loading->soundManager = SoundManager::current;
    return loading;
}

}  // namespace

StoryParts BuildStory(engine::Engine& e, Object* canvas, const GameContent& content,
                      const engine::SpriteLibrary& sprites, const SoundBank& sounds, const StoryWiring& w) {
    StoryParts parts;
    auto* dm = parts.dialogue = e.CreateObject("DialogueManager", canvas)->AddComponent<DialogueManager>();
    dm->game = w.game;
    dm->questDisplay = w.quests;
    dm->sideQuest = w.sideQuest;
    dm->level = w.level;
    dm->savedGame = w.savedGame;
    // A null story stands for a scene without a level.
    dm->story = w.level ? content.dialogues.Story(w.level->dialogue) : nullptr;
    dm->typeSound = sounds.Get("typing");
    dm->soundManager = SoundManager::current;
    dm->lettersPerSecond = content.dialogues.lettersPerSecond;
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    const engine::LayoutFile& layout = content.layouts["story"];
    dm->dialoguePanel = BuildDialoguePanel(kit, canvas, layout["DialoguePanel"], dm);

    auto* tm = parts.tutorial = e.CreateObject("TutorialManager")->AddComponent<TutorialManager>();
    tm->dialogueManager = dm;
    tm->tutorialDialogues = content.dialogues.TutorialSlots();
    // Derived from the slots assigned on the line before, so the two must stay in this order.
    tm->tutorialDone = TutorialManager::InitialDone(tm->tutorialDialogues);
    tm->game = w.game;
    tm->level = w.level;
    if (w.sideQuest) w.sideQuest->dialogues = tm;
    // The map reaches the tutorial through this callback and needs no pointer to it. The lambda
    // holds the bare tm pointer, so the tutorial manager must still exist when the map calls it.
    if (w.map) w.map->startTutorialDialogue = [tm](int32_t id) { tm->StartTutorialDialogue(id); };

    parts.loading = BuildLoadingScreen(e, kit, canvas, layout["LoadingScreen"], content, w.level);
    parts.loading->dialogueManager = dm;
    // The camera pointer is copied now, so the game controller must have its vfxCamera set before
    // BuildStory is called.
    parts.loading->vfxCamera = w.game ? w.game->vfxCamera : nullptr;
    return parts;
}

}  // namespace kemet
