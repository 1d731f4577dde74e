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
                              const engine::LayoutFile& layout, GameManager* game, const StatsManager* stats,
                              MainQuest* mainQuest) {
    // In canvas units; the slide's scale turns the display's own positions into the way out and in.
    const engine::LayoutEntry& look = layout["QuestPanel"];
    const engine::LayoutEntry& plateCanvas = look["QuestDescription"];
    const engine::LayoutEntry& tabCanvas = plateCanvas["QuestTab"];
    const float width = plateCanvas.Size().x, margin = look.Number("margin");
    const float tabWidth = tabCanvas.tap->x, overlap = look.Number("tabOverlap");
    // Out: the plate's left end margin inside the canvas; in: off the left edge but for the border the tab
    // overlaps, the tab wholly on the canvas.
    const float shownCentre = -ui::kCanvasWidth / 2 + margin + width / 2;
    const float hiddenCentre = -ui::kCanvasWidth / 2 - width / 2 + overlap;
    const float scale = (shownCentre - hiddenCentre) / (QuestDisplay::kShownX - QuestDisplay::kHiddenX);

    const engine::LayoutKit kit = ui::Kit(e, sprites);
    engine::Object* slide = kit.MakeObject(canvas, look);
    slide->transform.localPosition = {shownCentre - QuestDisplay::kShownX * scale, look.Number("y"), 0};
    slide->transform.localScale = {scale, scale, 1};
    auto* display = slide->AddComponent<QuestDisplay>();

    const engine::LayoutEntry plateLook = ui::Scaled(plateCanvas, scale);
    engine::Image* plate = kit.MakeImage(slide, plateLook);
    plate->gameObject->transform.localPosition.x = QuestDisplay::kHiddenX;
    display->nameText = kit.MakeLabel(plate->gameObject, plateLook["nameText"]);
    display->progressText = kit.MakeLabel(plate->gameObject, plateLook["progressText"]);
    // The tab hangs off the plate's right end, so it stays on screen when the plate is in.
    const engine::LayoutEntry& tabLook = plateLook["QuestTab"];
    engine::Object* tabObject = kit.MakeObject(plate->gameObject, tabLook);
    tabObject->transform.localPosition.x = ((width + tabWidth) / 2 - overlap) / scale;
    auto* tab = tabObject->AddComponent<QuestTab>();
    tab->size = *tabLook.tap;
    tab->display = display;
    engine::Image* tabImage = kit.MakeImage(tabObject, tabLook["Image"]);
    kit.MakeLabel(tabImage->gameObject, tabLook["Image"]["Text"]);

    display->questDescription = plate->gameObject;
    display->mainQuest = mainQuest;
    display->sources = {stats, game};
    display->text = e.services.localization;
    display->soundManager = SoundManager::current;
    if (game) display->clickSound = game->clickSound;
    return display;
}

}  // namespace kemet
