/*
 * Turns frame time into game seconds, months and years. Each update drains the month's countdown
 * and adds to the elapsed total; once the countdown drops below zero the month turns, a twelfth
 * turn changes the year, and only then are the labels rewritten.
 */
#include "play/TimeSystem.h"

#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/GameYears.h"
#include "play/GameHooks.h"

namespace kemet {

TimeSystem* TimeSystem::current = nullptr;

void TimeSystem::Awake() {
    current = this;
}

void TimeSystem::OnDestroy() {
    if (current == this) current = nullptr;
}

void TimeSystem::Update(float dt) {
    const float speed = gameSpeedSource ? gameSpeedSource->GameSpeed() : 1.0f;
    timeCycle -= dt * speed;
    // The total keeps the overshoot the countdown loses: with 0.1 left, a step of 0.5 resets the
    // month to 3, not 2.6, yet adds 0.5 here.
    seconds += dt * speed;
    if (!(timeCycle < 0)) return;

    // What went below zero is dropped: one frame moves the calendar by one month at most.
    timeCycle = maxTimeCycle;
    timeCyclesCount += 1;
    months += 1;
    if (months >= 12) {
        years -= 1;
        months = 0;
        // Runs after years and months have moved, so the callback sees month 0 of the new year.
        if (onNewYear) onNewYear();
    }
    if (dateText) dateText->text = DateText();
    if (elapsedTimeText) elapsedTimeText->text = ElapsedText();
}

std::string TimeSystem::Localize(const std::string& key) const {
    const engine::Localization* loc = gameObject ? engine().services.localization : nullptr;
    return engine::Localize(loc, key);
}

std::string TimeSystem::DateText() const {
    // Year 0 still takes the earlier era; -1 shows as 1 of the later one.
    const bool beforeCommonEra = years >= 0;
    const int32_t yearNumber = beforeCommonEra ? years : -years;
    const std::string& monthKey = months >= 0 && months < 12 ? monthsName[static_cast<size_t>(months)] : "";
    return Localize(monthKey) + " " + std::to_string(yearNumber) + " " +
           Localize(beforeCommonEra ? "time.bc" : "time.ad");
}

std::string TimeSystem::ElapsedText() const {
    // A number with a decimal place takes its own plural form ("2.5 roku" in Czech).
    const engine::Localization* loc = gameObject ? engine().services.localization : nullptr;
    return FormatYears(seconds) + " " + (loc ? loc->GetCountedDecimal("time.year") : Localize("time.year"));
}

std::string TimeSystem::FormatYears(double gameSeconds) {
    return FormatGameYears(gameSeconds);
}

}  // namespace kemet
