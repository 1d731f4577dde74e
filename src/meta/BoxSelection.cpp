/*
 * Passes a reset on to the panel's boxes and checks whether one is owned; entries must not be
 * null.
 */
#include "meta/BoxSelection.h"

#include "meta/SelectBox.h"

namespace kemet {

void BoxSelection::RestartBoxes() {
    for (SelectBox* box : boxes)
        box->RestartBox();
}

bool BoxSelection::AnyOwned() const {
    for (const SelectBox* box : boxes)
        if (box->OwnedCount() > 0) return true;
    return false;
}

}  // namespace kemet
