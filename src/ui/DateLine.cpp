/*
 * Fills an empty date label once at start, keeping text already there.
 */
#include "ui/DateLine.h"

#include "engine/ui/Label.h"
#include "play/TimeSystem.h"

namespace kemet {

void DateLine::Start() {
    if (clock && clock->dateText && clock->dateText->text.empty()) clock->dateText->text = clock->DateText();
}

}  // namespace kemet
