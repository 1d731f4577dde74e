#pragma once
// The weekly quest's prize, which the wheel pays: a claim stores it as owed and opens the wheel, the
// wheel marks it paid the moment it grants the prize, and a menu start that finds one still owed (the
// game ended between the claim and the spin) offers the spin again, also when a new week drew the same
// quest again and its claim flag started over (the prize is then counted in "weeklyPrizeOwed").
#include "engine/core/Component.h"

namespace kemet {

class QuestManager;

class WeeklyPrize : public engine::Component {
  public:
    // Wired by the scene.
    QuestManager* questManager = nullptr;

    void Start() override;
    // Whether a weekly quest of the pool waits for its spin.
    bool Owed() const;
    // The first owed prize is paid: a quest's flag first, then the carried-over count.
    void MarkPaid();
};

}  // namespace kemet
