#pragma once
// The weekly quest's prize, which the wheel pays: a claim stores it as owed and opens the wheel, the
// wheel marks it paid the moment it grants the prize, and a menu start that finds one still owed (the
// game ended between the claim and the spin) offers the spin again.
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
    // The first owed prize is paid.
    void MarkPaid();
};

}  // namespace kemet
