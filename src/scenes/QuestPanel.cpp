#include "scenes/QuestPanel.h"

#include "engine/core/Object.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "quests/QuestDisplay.h"
#include "quests/QuestTab.h"
#include "scenes/UiKit.h"
#include "sound/SoundManager.h"

namespace kemet {

QuestDisplay* BuildQuestPanel(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                              GameManager* game, const StatsManager* stats, MainQuest* mainQuest) {
    // In the strip between the production bars and the action row at the bottom, left of the save
    // markers. The tab is a finger wide.
    constexpr float kWidth = 280, kHeight = 76, kMargin = 10, kTabWidth = 48, kY = 346, kTabOverlap = 3;
    // Out: the plate's left end kMargin inside the canvas; in: off the left edge but for the border the
    // tab overlaps, the tab wholly on the canvas.
    constexpr float kShownCentre = -ui::kCanvasWidth / 2 + kMargin + kWidth / 2;
    constexpr float kHiddenCentre = -ui::kCanvasWidth / 2 - kWidth / 2 + kTabOverlap;
    constexpr float kScale =
        (kShownCentre - kHiddenCentre) / (QuestDisplay::kShownX - QuestDisplay::kHiddenX);

    engine::Object* slide = e.CreateObject("QuestPanel", canvas);
    slide->transform.localPosition = {kShownCentre - QuestDisplay::kShownX * kScale, kY, 0};
    slide->transform.localScale = {kScale, kScale, 1};
    auto* display = slide->AddComponent<QuestDisplay>();

    engine::Image* plate =
        ui::MakeImage(slide, "QuestDescription", {QuestDisplay::kHiddenX, 0},
                      {kWidth / kScale, kHeight / kScale}, engine::Color::White(), sprites.Get("panel"));
    plate->borderScale = 3 / kScale;  // the panel's pixel borders at the size they have elsewhere
    plate->raycastTarget = true;      // taps on the plate do not reach the map under it
    const engine::Color ink = engine::Color::Hex(0x2a170c);
    display->nameText = ui::MakeLabel(plate->gameObject, "nameText", {-10 / kScale, -13 / kScale},
                                      {(kWidth - 40) / kScale, 30 / kScale}, "", 20 / kScale, ink);
    // A long step name ("Plant wheat beside a farm") shrinks onto its line rather than over the progress.
    display->nameText->autoSize = true;
    display->nameText->minSize = 14 / kScale;
    display->progressText = ui::MakeLabel(plate->gameObject, "progressText", {-10 / kScale, 17 / kScale},
                                          {(kWidth - 40) / kScale, 28 / kScale}, "", 22 / kScale, ink);
    // The tab hangs off the plate's right end, so it stays on screen when the plate is in.
    engine::Object* tabObject = e.CreateObject("QuestTab", plate->gameObject);
    tabObject->transform.localPosition = {((kWidth + kTabWidth) / 2 - kTabOverlap) / kScale, 0, 0};
    auto* tab = tabObject->AddComponent<QuestTab>();
    tab->size = {kTabWidth / kScale, 60 / kScale};
    tab->display = display;
    engine::Image* tabImage =
        ui::MakeImage(tabObject, "Image", {0, 0}, tab->size, engine::Color::White(), sprites.Get("button"));
    tabImage->borderScale = 3 / kScale;
    ui::MakeLabel(tabImage->gameObject, "Text", {0, -2 / kScale}, {(kTabWidth - 8) / kScale, 52 / kScale},
                  "!", 28 / kScale, ink);

    display->questDescription = plate->gameObject;
    display->mainQuest = mainQuest;
    display->sources = {stats, game};
    display->text = e.services.localization;
    display->soundManager = SoundManager::current;
    if (game) display->clickSound = game->clickSound;
    return display;
}

}  // namespace kemet
