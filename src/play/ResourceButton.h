#pragma once
// Sits on one of the six resource counters and shows the average production of its resource per month
// over the whole map.
#include <string>

#include "engine/core/Component.h"
#include "model/CurrencyType.h"

namespace engine {
class Label;
class Object;
}  // namespace engine

namespace kemet {

class MapManager;

class ResourceButton : public engine::Component {
  public:
    CurrencyType currencyType = CurrencyType::population;
    engine::Label* averageProductionText = nullptr;
    engine::Object* averageProductionDialog = nullptr;
    // The board to sum over; wired by the scene (no board: nothing is produced).
    MapManager* mapManager = nullptr;

    void ShowAverageProduction();
    void HideAverageProduction();

    // Per month over every built cell that produces this resource.
    float AverageProduction() const;
    // One decimal, halves to even, shortest form, "." separator: 12.5, 3, 0.3.
    static std::string FormatAverage(float value);
    // The inline icon tag of a resource; empty for currencies that are no resource.
    static std::string IconOf(CurrencyType type);
};

}  // namespace kemet
