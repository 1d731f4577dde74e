/*
 * Hands the forest's own cost and meadow template to ChopTree.
 */
#include "board/kinds/ForestTile.h"

namespace kemet {

void ForestTile::ChopTile() {
    ChopTree(populationCost, meadowTemplate);
}

}  // namespace kemet
