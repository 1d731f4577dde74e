#pragma once
// The question before a new game takes the place of a saved one ("Your Abu Rawash game, 9 years in,
// will be lost"). The map, the boards and the challenge panel can be looked at with a save kept; it is
// lost only when another level starts, so the campaign's and the challenge's Start ask first.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"

namespace engine {
class Label;
class Localization;
class Object;
}  // namespace engine

namespace kemet {

class SaveManager;
struct SaveData;

class SaveLossQuestion : public engine::Component {
  public:
    engine::Object* panel = nullptr;
    engine::Label* questionText = nullptr;
    SaveManager* saveManager = nullptr;
    engine::AudioClipPtr clickSound;

    // With a save of that kind to lose, shows the question and returns true; goOn runs if the player
    // lets the save go. Without one (or with one that cannot be read) returns false and runs nothing.
    bool Ask(bool campaign, std::function<void()> goOn);
    // The panel's two answers.
    void LetGo();
    void Keep();
    bool showing() const;

    // The question's text. thisWeek is the week a challenge save of an older game (without its week)
    // was started in.
    static std::string Question(const SaveData& save, bool campaign, int32_t thisWeek,
                                const engine::Localization* text);

  private:
    void Click() const;
    std::function<void()> goOn_;
};

}  // namespace kemet
