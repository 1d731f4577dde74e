#pragma once
// The quest panel's tab: a tap toggles the panel. A plain widget rather than a Button, as the panel
// is presentation and stays out of the list of the level's controls that the headless state reports.
#include "engine/ui/Widget.h"

namespace kemet {

class QuestDisplay;

class QuestTab : public engine::Widget {
  public:
    QuestDisplay* display = nullptr;

    QuestTab() { raycastTarget = true; }

    bool OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&, bool inside) override;
    void OnCancelPress() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace kemet
