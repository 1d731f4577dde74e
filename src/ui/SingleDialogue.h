#pragma once
// One dialogue: the localization keys of its lines in order, the level it belongs to (tutorial
// dialogues play only there) and who speaks it. Content (content/dialogues), read by the scene.
#include <cstdint>
#include <string>
#include <vector>

namespace kemet {

struct SingleDialogue {
    std::string id;  // a story's name ("saqqara"), or "tutorial.N" for tutorial slot N
    std::vector<std::string> dialogueLines;
    int32_t levelID = 0;
    bool tutorial = false;  // spoken by the male narrator (the overseer); else the female (the scribe)
};

}  // namespace kemet
