#pragma once
// The local advert network's full-screen "video": one of the game's regions or the weekly challenge
// shown for a few seconds with a countdown to the reward. Closing it early skips it; the countdown
// reaching 0 completes it. It measures unscaled time, as a video plays whatever the game does.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Render.h"

namespace engine {
class Engine;
class Label;
class Object;
}  // namespace engine

namespace kemet {

// What one advert shows. Texts are localization keys, read in the player's language when it plays.
struct AdvertCard {
    std::string titleKey;
    std::string lineKey;
    std::string lineArgKey;  // its text stands for "{0}" in the line; may be empty
    engine::SpritePtr picture;
    engine::Vec2 pictureSize{448, 512};
    engine::SpritePtr marker;           // drawn over the picture, bobbing; may be null
    engine::Vec2 markerAt{0.5f, 0.5f};  // in 0..1 of the picture
    engine::Vec2 markerSize{40, 56};
};

// The sprites every advert shares.
struct AdvertLook {
    engine::SpritePtr frame;  // sliced, around the picture
    engine::SpritePtr close;
    engine::SpritePtr badge;  // sliced, behind the "Advert" tag and the countdown
};

class AdvertFilm : public engine::Component {
  public:
    engine::Label* countdownText = nullptr;
    engine::Object* marker = nullptr;
    std::string countdownFormat = "{0}";  // "{0}" is the whole seconds left
    float secondsLeft = 5;
    float skipAfter = -1;  // >= 0: the film closes itself as skipped after this long (a forced path)
    // Told once, when the film ends by itself or by the close button; not when it is destroyed
    // otherwise (onInterrupted then).
    std::function<void(engine::AdCompletion)> onEnd;
    std::function<void()> onClick;
    std::function<void()> onInterrupted;

    // Builds the film over the running scene; null without an engine to build it in.
    static AdvertFilm* Show(engine::Engine& e, const AdvertCard& card, const AdvertLook& look, float seconds);

    void Update(float dt) override;
    void OnDestroy() override;
    // The close button: skipped while the countdown runs, completed once it is over.
    void Close();
    bool ended() const { return ended_; }

  private:
    void End(engine::AdCompletion state);
    void ShowCountdown();
    float played_ = 0;
    float markerY_ = 0;
    bool ended_ = false;
};

}  // namespace kemet
