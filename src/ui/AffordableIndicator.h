#pragma once
// Watches one price against the six counters: in the rich-text label on the same object each cost the
// counters cannot cover turns brick red while the covered ones keep the paid colour (white on the dark
// cost strips), and the optional build button shows its "can't buy" look.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}  // namespace engine

namespace kemet {

class StatsManager;

class AffordableIndicator : public engine::Component {
  public:
    // RGB (255, 143, 115): the colour of a price the player cannot pay yet, light enough to read on the
    // dark cost strips and the blue detail panel.
    static constexpr engine::Color kUnaffordable{1.0f, 0.56078434f, 0.4509804f, 1};

    int32_t populationCost = 0;
    int32_t foodCost = 0;
    int32_t woodCost = 0;
    int32_t stoneCost = 0;
    int32_t goldCost = 0;
    int32_t faithCost = 0;
    engine::Image* buildButton = nullptr;  // may be absent
    engine::SpritePtr buyButton;
    engine::SpritePtr noBuyButton;
    // The colour of the costs that can be paid; a price on a light button is written in ink.
    engine::Color paidColor = engine::Color::White();
    // The counts the price is held against, handed in by whoever shows the price; without them
    // nothing is short.
    const StatsManager* statsManager = nullptr;

    void ApplyCost(int32_t pop, int32_t food, int32_t wood, int32_t stone, int32_t gold, int32_t faith);
    // True when every count covers its cost (also without counts, since then nothing can be short).
    bool Affordable() const;
    // The price as rich text, "-5 <sprite name="wood"> " per priced resource in counter order; with
    // stats, each cost they cannot cover is marked (see Refresh).
    std::string PriceLine(const StatsManager* stats) const;
    // The look for the counters as they are now; FixedUpdate runs it.
    void Refresh();
    void FixedUpdate() override { Refresh(); }
};

}  // namespace kemet
