/*
 * Builds the dialogue panel, the tutorial and the loading screen of the game scene and links them
 * by plain pointers and lambdas. BuildStory creates the DialogueManager first, because the panel's
 * buttons capture it and the panel builder fills in its narrator fields. The TutorialManager and
 * the loading screen come after and are handed that same manager. Objects are made through the
 * engine and not deleted here; StoryParts only passes out pointers to them.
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

using engine::Color;
using engine::Object;

const Color kInk = Color::Hex(0x2a170c);
const Color kBrown = Color::Hex(0x5c3317);
const Color kLight = Color::Hex(0xfbf4e1);

// The narrators are 32 x 40 pixel portraits drawn at five times their size, low on the screen, with
// the bubble above them across the canvas.
constexpr float kPortraitScale = 5;
// Positions are centres measured from the middle of the canvas, with y growing downwards. A
// portrait is 200 units high, so its top is at 272, 19 below the bubble's bottom edge at 253.
constexpr float kPortraitX = 172, kPortraitY = 372;
constexpr float kBubbleY = 128, kBubbleWidth = 510, kBubbleHeight = 250;
// The tail's top row lies over the bubble's bottom border (three pixels at three units each).
constexpr float kTailSize = 40;
// 128 + 125 - 9 + 20 = 264, so the tail runs from 244 to 284 and covers the last 9 units of the
// bubble.
constexpr float kTailY = kBubbleY + kBubbleHeight / 2 - 9 + kTailSize / 2;

struct Narrator {
    Object* root = nullptr;
    engine::Label* text = nullptr;
    NarratorAnimator* animator = nullptr;
};

// One narrator with its bubble: side -1 stands on the left, +1 on the right.
Narrator MakeNarrator(engine::Engine& e, Object* panel, const engine::SpriteLibrary& sprites,
                      const char* name, const char* sprite, const char* captionKey, float side) {
    Narrator n;
    n.root = e.CreateObject(name, panel);
    // The bubble has the same place for both sides; only the tail, portrait and name plate are
    // moved by side.
    engine::Image* bubble = ui::MakeImage(n.root, "Bubble", {0, kBubbleY}, {kBubbleWidth, kBubbleHeight},
                                          Color::White(), sprites.Get("bubble"));
    ui::MakeImage(n.root, "Tail", {side * (kPortraitX - 30), kTailY}, {kTailSize, kTailSize}, Color::White(),
                  sprites.Get(side < 0 ? "bubble_tail" : "bubble_tail_right"));
    // The text box is 186 high and centred 12 above the bubble's middle, so it ends at 81 from
    // that middle. The tap hint starts at 84, which keeps a full page of text off it; changing one
    // of these sizes means checking the other.
    n.text = ui::MakeLabel(bubble->gameObject, "DialogueText", {0, -12},
                           {kBubbleWidth - 48, kBubbleHeight - 64}, "", 25, kInk, engine::Label::Align::Left);
    n.text->verticalAlign = engine::Label::VerticalAlign::Top;
    n.text->autoSize = true;
    n.text->minSize = 17;
    n.text->lineSpacing = 3;
    ui::MakeLabel(bubble->gameObject, "TapHint", {kBubbleWidth / 2 - 120, kBubbleHeight / 2 - 28}, {210, 26},
                  ui::Text(e, "dialogue.tap"), 18, kBrown, engine::Label::Align::Right);

    // Frame 0 is both the picture shown at first and the animator's resting one, for example
    // scribe_0.
    const std::string still = std::string(sprite) + "_0";
    engine::Image* portrait =
        ui::MakeImage(n.root, "Portrait", {side * kPortraitX, kPortraitY},
                      {32 * kPortraitScale, 40 * kPortraitScale}, Color::White(), sprites.Get(still));
    n.animator = portrait->gameObject->AddComponent<NarratorAnimator>();
    n.animator->image = portrait;
    n.animator->still = sprites.Get(still);
    // Half open, open, half open: the mouth goes back through the middle.
    for (const char* frame : {"_1", "_2", "_1", "_0"})
        n.animator->speakingFrames.push_back(sprites.Get(std::string(sprite) + frame));

    // Beside the portrait, towards the middle of the screen.
    engine::Image* plate = ui::MakeImage(n.root, "NamePlate", {-side * 40, kPortraitY + 30}, {280, 44},
                                         Color::White(), sprites.Get("panel_blue"));
    // For the left narrator the plate runs from -100 to 180 and the portrait ends at -92, so the
    // plate overlaps it by 8 units. The right side mirrors this.
    engine::Label* caption =
        ui::MakeLabel(plate->gameObject, "Name", {0, 0}, {264, 36}, ui::Text(e, captionKey), 21, kLight);
    caption->autoSize = true;
    caption->minSize = 14;
    return n;
}

// Besides building the panel this fills in the narrator fields of dm. Both button lambdas keep the
// raw pointer, so dm must live as long as the buttons can be pressed.
Object* BuildDialoguePanel(engine::Engine& e, Object* canvas, const engine::SpriteLibrary& sprites,
                           DialogueManager* dm) {
    // A tap anywhere goes on; the map under the shade takes none.
    engine::Image* shade =
        ui::MakeImage(canvas, "DialoguePanel", {0, 0}, {ui::kCanvasWidth, ui::kCanvasHeight},
                      Color{0.05f, 0.03f, 0.02f, 0.5f});
    shade->raycastTarget = true;
    Object* panel = shade->gameObject;
    engine::Object* tapArea = e.CreateObject("ContinueDialogue", panel);
    auto* tap = tapArea->AddComponent<engine::Button>();
    tap->size = {ui::kCanvasWidth, ui::kCanvasHeight};
    tap->AddListener([dm] { dm->NextLine(); });

    const Narrator woman = MakeNarrator(e, panel, sprites, "WomanNarrator", "scribe", "dialogue.scribe", -1);
    const Narrator man = MakeNarrator(e, panel, sprites, "ManNarrator", "overseer", "dialogue.overseer", 1);
    dm->womanNarrator = woman.root;
    dm->manNarrator = man.root;
    dm->bubbleText = woman.text;
    dm->bubbleTextMen = man.text;
    dm->womanAnim = woman.animator;
    dm->manAnim = man.animator;

    // Created after the full-canvas tap area, so it lies over it and can take its own taps. Its
    // bottom edge is at -5, 8 units above the bubble's top at 3.
    engine::Button* skip =
        ui::MakeButton(panel, "SkipDialogue", {kBubbleWidth / 2 - 70, kBubbleY - kBubbleHeight / 2 - 34},
                       {130, 52}, ui::Text(e, "dialogue.skip"), sprites.Get("button"), 22);
    skip->AddListener([dm] { dm->SkipDialogue(); });
    panel->SetActive(false);
    return panel;
}

// The valley of the menu behind the region's name and objective while the map finishes.
Loading* BuildLoadingScreen(engine::Engine& e, Object* canvas, const engine::SpriteLibrary& sprites,
                            const GameContent& content, const LevelTemplate* level) {
    engine::Image* screen =
        ui::MakeImage(canvas, "LoadingScreen", {0, 0}, {ui::kCanvasWidth, ui::kCanvasHeight}, Color::White(),
                      sprites.Get("menu_backdrop"));
    screen->raycastTarget = true;
    Object* root = screen->gameObject;
    engine::Image* plate =
        ui::MakeImage(root, "TitlePlate", {0, -40}, {460, 190}, Color::White(), sprites.Get("panel"));
    // Without a level the plate stays blank, since there is no name or objective to look up.
    if (level) {
        ui::MakeLabel(plate->gameObject, "RegionName", {0, -40}, {420, 60}, ui::Text(e, level->levelName), 44,
                      kInk, engine::Label::Align::Center, engine::FontFace::Pixel);
        engine::Label* objective = ui::MakeLabel(plate->gameObject, "RegionObjective", {0, 38}, {420, 70},
                                                 ui::Text(e, level->levelObjective), 22, kBrown);
        objective->autoSize = true;
        objective->minSize = 14;
    }
    engine::Image* strip =
        ui::MakeImage(root, "LoadingStrip", {0, 330}, {300, 64}, Color::White(), sprites.Get("panel_blue"));
    auto* loading = root->AddComponent<Loading>();
    loading->loadingText = ui::MakeLabel(strip->gameObject, "LoadingText", {0, 0}, {280, 48}, "", 30, kLight,
                                         engine::Label::Align::Center, engine::FontFace::Pixel);
    loading->loadingScreen = root;
    loading->maxLoadingTime = content.dialogues.loadingSeconds;
    // The current sound manager is read once, here, so it has to be set before the scene is built;
    // a later change does not reach this screen.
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
    // With no level there is no dialogue to look up, and story is null.
    dm->story = w.level ? content.dialogues.Story(w.level->dialogue) : nullptr;
    dm->typeSound = sounds.Get("typing");
    dm->soundManager = SoundManager::current;
    dm->lettersPerSecond = content.dialogues.lettersPerSecond;
    dm->dialoguePanel = BuildDialoguePanel(e, canvas, sprites, dm);

    auto* tm = parts.tutorial = e.CreateObject("TutorialManager")->AddComponent<TutorialManager>();
    tm->dialogueManager = dm;
    tm->tutorialDialogues = content.dialogues.TutorialSlots();
    // Worked out from the slots assigned in the line above, so the two lines must keep this order.
    tm->tutorialDone = TutorialManager::InitialDone(tm->tutorialDialogues);
    tm->game = w.game;
    tm->level = w.level;
    // The side quest and the map are optional. When present, both reach the tutorial through a raw
    // pointer, so it must outlive their use of it.
    if (w.sideQuest) w.sideQuest->dialogues = tm;
    if (w.map) w.map->startTutorialDialogue = [tm](int32_t id) { tm->StartTutorialDialogue(id); };

    // Built after the dialogue panel, so it covers that panel while loading.
    parts.loading = BuildLoadingScreen(e, canvas, sprites, content, w.level);
    parts.loading->dialogueManager = dm;
    // Copied now, so the game controller must already have its camera when BuildStory is called.
    parts.loading->vfxCamera = w.game ? w.game->vfxCamera : nullptr;
    return parts;
}

}  // namespace kemet
