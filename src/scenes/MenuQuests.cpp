#include "scenes/MenuQuests.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "quests/QuestManager.h"
#include "quests/SingleQuest.h"
#include "scenes/GameContent.h"
#include "scenes/MenuBuild.h"
#include "scores/UserManager.h"
#include "sound/SoundBank.h"
#include "ui/MenuManager.h"

namespace kemet {

using engine::Color;
using engine::Object;
using namespace menu_look;

namespace {

// One entry of the panel: picture, family, description, reward, progress and the claim button. Its
// widgets are named after the family (".daily", ".weekly") so both entries can be told apart.
SingleQuest* MakeEntry(const MenuBuild& b, QuestManager* manager, Object* holder, const QuestEntry& q,
                       bool weekly) {
    const std::string tag = weekly ? ".weekly" : ".daily";
    engine::Image* card = ui::MakeImage(holder, "Quest" + tag, {0, weekly ? 110.0f : -90.0f}, {440, 180},
                                        Color::White(), b.Sprite("region_panel"));
    Object* o = card->gameObject;
    auto* quest = o->AddComponent<SingleQuest>();
    quest->questImage = ui::MakeImage(o, "questImage" + tag, {-170, -20}, {64, 64}, Color::White());
    quest->questNameText = ui::MakeLabel(o, "questNameText" + tag, {40, -64}, {330, 32}, "", 26, kInk,
                                         engine::Label::Align::Left, engine::FontFace::Pixel);
    quest->questDescriptionText = ui::MakeLabel(o, "questDescriptionText" + tag, {40, -16}, {330, 52}, "", 22,
                                                kBrown, engine::Label::Align::Left);
    quest->rewardText = ui::MakeLabel(o, "rewardText" + tag, {-150, 50}, {120, 34}, "", 24, kInk);
    quest->progressText = ui::MakeLabel(o, "progressText" + tag, {0, 50}, {160, 34}, "", 26, kInk);
    quest->claimButton = b.Button(
                              o, "ClaimReward" + tag, {140, 50}, {130, 56}, "quest.claim",
                              [quest] { quest->ClaimReward(); }, "buy_active", 24)
                             ->gameObject;
    quest->claimButton->SetActive(false);
    quest->questSpire = b.Sprite(q.picture.c_str());
    quest->questName = q.questName;
    quest->questDescription = q.questDescription;
    quest->goalCount = q.goalCount;
    quest->scarabReward = q.scarabReward;
    quest->dailyQuest = !weekly;
    quest->weeklyQuest = weekly;
    quest->eventSound = b.sounds.Get("event");
    quest->manager = manager;
    quest->userManager = b.user;
    quest->soundManager = b.sound;
    return quest;
}

}  // namespace

void BuildQuestPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    Object* layer = b.Overlay("questPanel", {0, 0}, {480, 560});
    m->questPanel = layer;
    ui::MakeLabel(layer, "QuestTitle", {0, -236}, {400, 50}, b.Text("quest.title"), 38, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    Object* holder = b.e.CreateObject("questHolder", layer);
    b.Button(layer, "CloseQuestPanel", {0, 236}, {240, 66}, "menu.close", [m] { m->CloseQuestPanel(); });

    auto* manager = b.e.CreateObject("QuestManager", b.canvas)->AddComponent<QuestManager>();
    m->questManager = manager;
    manager->dailyQuests = b.content.quests.daily;
    manager->weeklyQuests = b.content.quests.weekly;
    manager->maxTimer = b.content.quests.wiggleSeconds;
    manager->questHolder = holder;
    manager->activeButton = b.Sprite("quest_active");
    manager->inactiveButton = b.Sprite("quest_inactive");
    manager->clickSound = b.sounds.Get("click");
    // The entries are made when the manager starts, after the scene is built: a copy of what they need.
    manager->makeEntry = [build = b, manager, holder](const QuestEntry& q, bool weekly) {
        return MakeEntry(build, manager, holder, q, weekly);
    };

    // Left of Play, where the thumb finds it.
    engine::Image* icon = ui::MakeImage(b.mainColumn, "OpenQuestPanel", {-190, 82.9f}, {76, 76},
                                        Color::White(), b.Sprite("quest_inactive"));
    auto* button = icon->gameObject->AddComponent<engine::Button>();
    button->size = {76, 76};
    button->targetGraphic = icon;
    button->AddListener([m] { m->OpenQuestPanel(); });
    manager->questButton = icon;
    ui::MakeLabel(b.mainColumn, "QuestCaption", {-190, 82.9f + 50}, {110, 26}, b.Text("quest.open"), 20,
                  kInk);
}

}  // namespace kemet
