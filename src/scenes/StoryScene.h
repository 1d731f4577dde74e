#pragma once
// The storytelling layer of the game scene: the loading screen, the dialogue panel with the two
// narrators and their speech bubbles, and the tutorial, wired to the game controller (whose gameSpeed a
// dialogue holds at 0), the quest panel and the tutorial chain.
#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

struct GameContent;
class DialogueManager;
class GameManager;
class LevelTemplate;
class Loading;
class MapManager;
class QuestDisplay;
class SideQuest;
class SoundBank;
class TutorialManager;

struct StoryWiring {
    GameManager* game = nullptr;
    QuestDisplay* quests = nullptr;
    SideQuest* sideQuest = nullptr;
    MapManager* map = nullptr;  // its sacred ground starts a tutorial dialogue when selected
    const LevelTemplate* level = nullptr;
    bool savedGame = false;
};

struct StoryParts {
    Loading* loading = nullptr;
    DialogueManager* dialogue = nullptr;
    TutorialManager* tutorial = nullptr;
};

// Built over everything on the canvas so far; the scene puts its full-screen panels above it after.
StoryParts BuildStory(engine::Engine& e, engine::Object* canvas, const GameContent& content,
                      const engine::SpriteLibrary& sprites, const SoundBank& sounds,
                      const StoryWiring& wiring);

}  // namespace kemet
