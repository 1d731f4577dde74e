/*
 * Holds a price of six costs against the counters of a StatsManager and repaints the label and
 * build button to match. Refresh takes one verdict from Affordable for the label's base colour and
 * the button's sprite, then the text from PriceLine. The two depend on each other: PriceLine
 * leaves a short cost untagged, so it shows in the base colour Refresh has set.
 */
#include "ui/AffordableIndicator.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/StatsManager.h"

namespace kemet {

namespace {

// Adding 0.5 before the cast rounds instead of truncating: a channel of 0.56078434 gives 143.5, so
// 143, written 8F. Alpha is dropped.
std::string ColorTag(engine::Color c) {
    auto byte = [](float channel) { return static_cast<int>(engine::Clamp01(channel) * 255.0f + 0.5f); };
    char tag[32];
    std::snprintf(tag, sizeof tag, "<color=#%02X%02X%02X>", byte(c.r), byte(c.g), byte(c.b));
    return tag;
}

}  // namespace

void AffordableIndicator::ApplyCost(int32_t pop, int32_t food, int32_t wood, int32_t stone, int32_t gold,
                                    int32_t faith) {
    populationCost = pop;
    foodCost = food;
    woodCost = wood;
    stoneCost = stone;
    goldCost = gold;
    faithCost = faith;
}

bool AffordableIndicator::Affordable() const {
    const StatsManager* s = statsManager;
    if (!s) return true;
    return s->Covers({populationCost, foodCost, woodCost, stoneCost, goldCost, faithCost});
}

std::string AffordableIndicator::PriceLine(const StatsManager* s) const {
    const struct {
        int32_t cost;
        int32_t have;
        const char* tag;
    } costs[] = {{populationCost, s ? s->population : 0, "pop"},
                 {foodCost, s ? s->food : 0, "food"},
                 {woodCost, s ? s->wood : 0, "wood"},
                 {stoneCost, s ? s->stone : 0, "stone"},
                 {goldCost, s ? s->gold : 0, "gold"},
                 {faithCost, s ? s->faith : 0, "faith"}};
    // An unpaid price is drawn in red as a whole (the label's base colour), so the covered costs are
    // tagged back to the paid colour and only the short ones stay red.
    bool anyShort = false;
    // A first pass, because a covered cost may come before the short one and still needs its tag.
    // With food 5 of 10 held and wood 8 of 3 held, food is tagged and wood stays bare.
    for (const auto& c : costs)
        if (s && c.cost > 0 && c.have < c.cost) anyShort = true;
    std::string line;
    for (const auto& c : costs) {
        if (c.cost <= 0) continue;
        const std::string item = "-" + std::to_string(c.cost) + " <sprite name=\"" + c.tag + "\">";
        if (anyShort && c.have >= c.cost)
            line += ColorTag(paidColor) + item + "</color> ";
        else
            line += item + " ";
    }
    return line;
}

void AffordableIndicator::Refresh() {
    const bool affordable = Affordable();
    if (auto* label = gameObject->GetComponent<engine::Label>()) {
        label->style.color = affordable ? paidColor : kUnaffordable;
        std::string line = PriceLine(statsManager);
        // This runs on every FixedUpdate, so the text is replaced only when the line differs.
        if (label->text != line) label->text = std::move(line);
    }
    if (buildButton) buildButton->sprite = affordable ? buyButton : noBuyButton;
}

}  // namespace kemet
