#pragma once
// The start-bonus panel: every kind of box it offers. Opening it undoes every earlier choice.
#include <vector>

#include "engine/core/Component.h"

namespace kemet {

class SelectBox;

class BoxSelection : public engine::Component {
  public:
    std::vector<SelectBox*> boxes;  // every box of the panel, in the order shown

    // Resets every box of the panel, whatever its kind.
    void RestartBoxes();
    // The player owns at least one box the panel offers: there is something to choose.
    bool AnyOwned() const;
};

}  // namespace kemet
