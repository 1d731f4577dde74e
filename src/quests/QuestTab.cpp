#include "quests/QuestTab.h"

#include "quests/QuestDisplay.h"

namespace kemet {

bool QuestTab::OnPointerDown(engine::PointerEventData&) {
    pressed_ = display != nullptr;
    return pressed_;
}

void QuestTab::OnPointerUp(engine::PointerEventData&, bool inside) {
    // Like a button: a press that slides off before its release does nothing.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && inside) display->ToggleQuestDisplay();
}

}  // namespace kemet
