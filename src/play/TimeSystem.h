#pragma once
// The game's own calendar, in game time. Not the frame loop's times (engine::Time) nor the local date
// (engine::Clock, engine::DateTime).
//
// The game clock: frame time times the game speed becomes game seconds, months and calendar years.
// Years count down before the common era and go on as negative numbers after it (-n is year n).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Label;
}

namespace kemet {

class GameSpeedSource;

class TimeSystem : public engine::Component {
  public:
    static TimeSystem* current;

    engine::Label* dateText = nullptr;
    engine::Label* elapsedTimeText = nullptr;
    std::array<std::string, 12> monthsName;  // localization keys
    int32_t timeCyclesCount = 0;             // months since the level began
    int32_t years = 0;
    int32_t months = 0;  // 0..11
    // Game seconds since the level began. Summed in a double: a float's sum of 1/60 s frames falls
    // behind by seconds an hour, and scores are these seconds. Saves keep it as before.
    double seconds = 0;
    float timeCycle = 0;  // game seconds left in this month
    float maxTimeCycle = 3;

    // Null: the clock runs at speed 1.
    const GameSpeedSource* gameSpeedSource = nullptr;
    // The yearly save; filled in by the saves.
    std::function<void()> onNewYear;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // "<month> <year> <era>", localized, for the current months and years.
    std::string DateText() const;
    // Elapsed years with one decimal and a "." in every locale, then " " and the localized "time.year".
    std::string ElapsedText() const;
    // FormatGameYears: seconds / 36 with one decimal and "."; also the victory screen's format.
    static std::string FormatYears(double gameSeconds);

  private:
    std::string Localize(const std::string& key) const;
};

}  // namespace kemet
