/*
 * Turns a Move into the HUD button that carries it out and into the text shown for it. Describe
 * and DescribeAmounts are independent helpers that keep no state. A new MoveKind needs both a case
 * in ActionButton and a verb in Describe.
 */
#include "balance/Move.h"

namespace kemet::balance {

const char* ActionButton(MoveKind kind) {
    switch (kind) {
        case MoveKind::kExplore:
            return "discoverButton";
        case MoveKind::kBuild:
            return "buildButton";
        case MoveKind::kUpgrade:
            return "upgradeButton";
        case MoveKind::kChop:
            return "chopButton";
        case MoveKind::kHarvest:
            return "harvestButton";
        case MoveKind::kButcher:
            return "butcherButton";
        case MoveKind::kRecruit:
            return "recruitButton";
        case MoveKind::kExtinguish:
            return "extinguishButton";
        case MoveKind::kCure:
            return "cureButton";
        case MoveKind::kDemolish:
            return "demolishButton";
    }
    return "";
}

std::string Describe(const Move& m) {
    static const char* const verbs[] = {"explore", "build",   "upgrade to", "chop", "harvest",
                                        "butcher", "recruit", "put out",    "cure", "demolish"};
    // The enum value is the index, so the verbs must stay in MoveKind's order: kExtinguish is 7
    // and gives "put out".
    std::string s = verbs[static_cast<int>(m.kind)];
    if (m.kind == MoveKind::kBuild || m.kind == MoveKind::kUpgrade)
        s += " " + std::string(TileTypeName(m.building));
    return s + " at (" + std::to_string(m.cell.x) + ", " + std::to_string(m.cell.y) + ")";
}

std::string DescribeAmounts(const Amounts& a) {
    std::string s;
    for (int r = 0; r < kResourceCount; ++r) {
        // Zero amounts are left out; negative ones are printed. Food 20 and wood 5 give "20 food,
        // 5 wood".
        if (!a[r]) continue;
        if (!s.empty()) s += ", ";
        s += std::to_string(a[r]) + " " + ResourceName(r);
    }
    return s.empty() ? "nothing" : s;
}

}  // namespace kemet::balance
