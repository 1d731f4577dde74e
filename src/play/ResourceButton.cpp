/*
 * Works out how much of one resource the built tiles yield per month and shows it in a dialog.
 * ShowAverageProduction has AverageProduction scan the whole map, turns the sum into text and
 * joins it with the resource's icon and the localized wording. Nothing is cached: the figure is
 * computed on each call, so an open dialog keeps its number until it is shown again.
 */
#include "play/ResourceButton.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"

namespace kemet {

namespace {

// Any other currency gives 0, which AverageProduction treats as not producing.
int32_t ProductionOf(const SingleTile& t, CurrencyType type) {
    switch (type) {
        case CurrencyType::population:
            return t.populationProduction;
        case CurrencyType::food:
            return t.foodProduction;
        case CurrencyType::wood:
            return t.woodProduction;
        case CurrencyType::stone:
            return t.stoneProduction;
        case CurrencyType::gold:
            return t.goldProduction;
        case CurrencyType::faith:
            return t.faithProduction;
        default:
            return 0;
    }
}

}  // namespace

std::string ResourceButton::IconOf(CurrencyType type) {
    switch (type) {
        case CurrencyType::population:
            return "<sprite name=\"pop\">";
        case CurrencyType::food:
            return "<sprite name=\"food\">";
        case CurrencyType::wood:
            return "<sprite name=\"wood\">";
        case CurrencyType::stone:
            return "<sprite name=\"stone\">";
        case CurrencyType::gold:
            return "<sprite name=\"gold\">";
        case CurrencyType::faith:
            return "<sprite name=\"faith\">";
        default:
            return {};
    }
}

float ResourceButton::AverageProduction() const {
    const MapManager* map = mapManager;
    if (!map) return 0;
    float sum = 0;
    for (int32_t x = 0; x < map->map.width(); ++x)
        for (int32_t y = 0; y < map->map.height(); ++y) {
            SingleTile* t = MapManager::TileOf(map->map(x, y));
            if (!t || !t->isBuild) continue;
            const int32_t base = ProductionOf(*t, currencyType);
            // Tested before the period, so buildings that do not make this resource are skipped
            // without a warning about their timer.
            if (base == 0) continue;
            // A producer without a period is broken content; it cannot give a rate per month.
            if (t->actionTimerMax <= 0) {
                engine::Log::Warning("Average production: " + t->tileName + " produces without a period");
                continue;
            }
            int32_t production = base;
            // If the range calculation throws, the assignment does not happen and production keeps
            // the base value, so one faulty tile does not stop the sum.
            if (t->rangeBonus > 0) {
                try {
                    production = t->CalculateRangeProduction();
                } catch (const std::logic_error& e) {
                    engine::Log::Error(e.what());
                }
            }
            // Three timer units count as one month, so the divisor is the period in months. A
            // building that yields 10 every 6 units has a period of 6 / 3 = 2 months and adds 5
            // per month.
            sum += static_cast<float>(production) / (t->actionTimerMax / 3);
        }
    return sum;
}

std::string ResourceButton::FormatAverage(float value) {
    // nearbyint rounds halves to even in the default rounding mode.
    double rounded = std::nearbyint(static_cast<double>(value) * 10.0) / 10.0;
    // A small negative such as -0.04 rounds to negative zero, which compares equal to 0 and is
    // replaced here by plain zero.
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[64];
    // Shortest round-trip form; to_chars ignores the locale, so the mark is always ".".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    // to_chars fails only when the text does not fit, and the shortest form of a double needs at
    // most 24 characters.
    if (result.ec != std::errc()) return "0";
    // to_chars writes no terminating null, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

void ResourceButton::ShowAverageProduction() {
    if (averageProductionDialog) averageProductionDialog->SetActive(true);
    const std::string number = FormatAverage(AverageProduction());
    const engine::Localization* loc = engine().services.localization;
    // Without a localization service the key itself is shown, as LevelManager does for the
    // objective.
    const std::string perMonth = loc ? loc->Get("game.perMonth") : std::string("game.perMonth");
    if (averageProductionText)
        averageProductionText->text = "+" + number + " " + IconOf(currencyType) + " " + perMonth;
    engine::Log::Info("Average production of " + std::string(CurrencyTypeName(currencyType)) + " is " +
                      number + " per month");
}

void ResourceButton::HideAverageProduction() {
    if (averageProductionDialog) averageProductionDialog->SetActive(false);
}

}  // namespace kemet
