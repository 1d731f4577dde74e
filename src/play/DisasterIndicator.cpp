/*
 * Picks the picture by assigning the image's sprite; without an image both calls do nothing.
 */
#include "play/DisasterIndicator.h"

#include "engine/ui/Image.h"

namespace kemet {

void DisasterIndicator::DisasterOn() {
    if (iconImage) iconImage->sprite = activeSprite;
}

void DisasterIndicator::DisasterOff() {
    if (iconImage) iconImage->sprite = inactiveSprite;
}

}  // namespace kemet
