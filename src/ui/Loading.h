#pragma once
// The game scene's loading screen: up for maxLoadingTime seconds while the map finishes, its text
// counting dots; when it ends the game music starts and the level's story begins.
#include "engine/core/Component.h"

namespace engine {
class Label;
class Object;
}  // namespace engine

namespace kemet {

class DialogueManager;
class SoundManager;

class Loading : public engine::Component {
  public:
    DialogueManager* dialogueManager = nullptr;
    float loadingTime = 0;
    float maxLoadingTime = 1.5f;
    engine::Label* loadingText = nullptr;
    engine::Object* loadingScreen = nullptr;
    engine::Object* vfxCamera = nullptr;  // moved behind the screen while it shows
    SoundManager* soundManager = nullptr;

    void Start() override;
    void Update(float dt) override;

    bool done() const { return done_; }

  private:
    void SetText(const char* dots);
    void Finish();

    bool done_ = false;
};

}  // namespace kemet
