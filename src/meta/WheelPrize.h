#pragma once
// What a spin of a prize wheel won, said when the wheel stops: the prize named with its icon under the
// disc ("30 scarabs!"), then its icon flying into the counter it joins (the scarabs or the tickets),
// which shows the new count as it lands. A prize without a counter on the screen (a box never has one)
// gets a line under it saying where it went.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"
#include "meta/Reward.h"

namespace engine {
class Image;
class Label;
class Localization;
class Object;
}  // namespace engine

namespace kemet {

class SingleWheelReward;

class WheelPrize : public engine::Component {
  public:
    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kFlightDelay = 0.6f;  // after the prize is named
    static constexpr float kFlightSeconds = 0.8f;

    engine::Label* prizeText = nullptr;      // "30 scarabs!" with the prize's icon
    engine::Label* whereText = nullptr;      // where a prize without a counter on the screen went
    engine::Object* flightParent = nullptr;  // the panel the flying icon crosses
    // The counter a prize of that kind joins (the object its icon flies to), or null when none is on
    // the screen.
    std::function<engine::Object*(Reward)> counterOf;
    // The flying prize has reached its counter, which is to show the new count now.
    std::function<void(Reward)> onArrived;

    // Names the prize and sends it on its way.
    void Show(const SingleWheelReward& won);
    // Back to a wheel not spun yet: no prize named, nothing in flight.
    void Hide();

    // The prize line, in the plural form its quantity takes: the icon, the number and the prize's words.
    static std::string PrizeLine(Reward reward, int32_t quantity, const std::string& icon,
                                 const engine::Localization* text);
    // Where a prize went, said when its counter is not on the screen (a box never has one).
    static std::string WhereLine(Reward reward, const engine::Localization* text);

    // The icon in flight, while it flies.
    engine::Object* flying() const { return flying_; }

  private:
    void Fly(Reward reward, engine::SpritePtr sprite, engine::Object* counter);
    engine::Object* flying_ = nullptr;
};

}  // namespace kemet
