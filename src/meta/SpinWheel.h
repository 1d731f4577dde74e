#pragma once
// The spin button of a prize wheel. One press draws a sector, grants its prize at once and shows it with
// an eight-second spin that ends on that sector, a win sound, a pop of the sector and the claim button.
// Everything it animates runs on unscaled time, so the wheel also turns over the paused game.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

namespace kemet {

class SingleWheelReward;

class SpinWheel : public engine::Component {
  public:
    static constexpr float kSpinSeconds = 8;
    static constexpr float kClaimDelay = 8.5f;
    static constexpr float kClaimSeconds = 0.8f;
    static constexpr int kMaxOffset = 18;  // the pointer stops within this many degrees of the centre

    engine::Object* wheel = nullptr;  // the disc that turns
    std::vector<SingleWheelReward*> rewardList;
    SingleWheelReward* selectedReward = nullptr;
    engine::Button* claimButton = nullptr;  // at scale 0 and not pressable until the spin has ended
    engine::AudioClipPtr clickSound, spinSound, winSound;

    // Wired by the scene: told right after the prize was granted, in the same stored-settings
    // transaction (the menu's wheel marks the weekly quest's prize paid there), and once the prize is
    // kept (the game scene's wheel marks its level's one spin used).
    std::function<void()> onResolved;
    std::function<void()> onKept;
    // Told when the disc has stopped on the drawn sector (the prize can be named), and when the wheel
    // is readied again.
    std::function<void(const SingleWheelReward&)> onStopped;
    std::function<void()> onReady;

    // Draws and grants a prize and plays the spin. A prize that cannot be kept (the stored settings
    // refused it) plays nothing: the wheel stays ready, with a warning.
    void Spin();
    engine::Routine DelaySound(float waitTime, engine::AudioClipPtr sound);
    // Waits out the spin (unscaled), then tells onStopped.
    engine::Routine TellStopped(float waitTime);
    // Back to the look of a wheel just shown: spin button pressable at full size, claim button gone,
    // sectors at rest. The disc keeps its angle.
    void Ready();

    // The angle the last spin ends on (the sector's degree plus the drawn offset).
    float targetAngle() const { return targetAngle_; }

  private:
    void Play(const engine::AudioClipPtr& clip) const;
    float targetAngle_ = 0;
};

}  // namespace kemet
