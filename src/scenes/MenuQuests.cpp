/*
 * Builds the quest panel, the QuestManager behind it and the quest button on the main column. The
 * manager gets the daily and weekly quest lists and two callbacks: makeEntry, which turns a chosen
 * quest into a card in the holder, and regionOpen, which tells whether a region may supply quests.
 * No card is made during the build, so whatever the callbacks hold has to stay valid after
 * BuildQuestPanel returns.
 */
#include "scenes/MenuQuests.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutKit.h"
#include "quests/QuestManager.h"
#include "quests/SingleQuest.h"
#include "scenes/GameContent.h"
#include "scenes/MenuBuild.h"
#include "scores/UserManager.h"
#include "sound/SoundBank.h"
#include "ui/MenuManager.h"

namespace kemet {

using engine::LayoutEntry;
using engine::Object;

namespace {

// One entry of the panel: picture, family, description, reward, progress and the claim button. Its
// widgets are named after the family (".daily", ".weekly") so both entries can be told apart.
SingleQuest* MakeEntry(const MenuBuild& b, QuestManager* manager, Object* holder, const LayoutEntry& look,
                       const QuestEntry& q,
                       bool weekly) {
    const std::string tag = weekly ? ".weekly" : ".daily";
    engine::Image* card = b.kit.MakeImage(holder, look, "Quest" + tag);
    // Both families share one layout entry and differ only in height, so the y is set here from
    // dailyY or weeklyY.
    card->gameObject->transform.localPosition.y = look.Number(weekly ? "weeklyY" : "dailyY");
    Object* o = card->gameObject;
    auto* quest = o->AddComponent<SingleQuest>();
    quest->questImage = b.kit.MakeImage(o, look["questImage"], "questImage" + tag);
    quest->questNameText = b.kit.MakeLabel(o, look["questNameText"], "questNameText" + tag);
    quest->questDescriptionText =
        b.kit.MakeLabel(o, look["questDescriptionText"], "questDescriptionText" + tag);
    quest->rewardText = b.kit.MakeLabel(o, look["rewardText"], "rewardText" + tag);
    quest->progressText = b.kit.MakeLabel(o, look["progressText"], "progressText" + tag);
    engine::Button* claim = b.kit.MakeButton(o, look["ClaimReward"], "ClaimReward" + tag);
    // The listener captures the quest component, which sits on the card that also holds the
    // button.
    claim->AddListener([quest] { quest->ClaimReward(); });
    quest->claimButton = claim->gameObject;
    // Hidden from the start, so a fresh card offers no claim until something switches the button
    // on.
    quest->claimButton->SetActive(false);
    quest->questSpire = b.Sprite(q.picture);
    quest->questName = q.questName;
    quest->questDescription = q.questDescription;
    quest->goalCount = q.goalCount;
    quest->scarabReward = q.scarabReward;
    // Exactly one of the two flags is true, both being set from the same argument.
    quest->dailyQuest = !weekly;
    quest->weeklyQuest = weekly;
    quest->eventSound = b.sounds.Get("event");
    quest->manager = manager;
    quest->userManager = b.user;
    quest->soundManager = b.sound;
    return quest;
}

// Left of Play, where the thumb finds it.
engine::Image* BuildQuestButton(MenuBuild& b) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("menu")["MainColumn"];
    const LayoutEntry& iconLook = look["OpenQuestPanel"];
    engine::Image* icon = b.kit.MakeImage(b.mainColumn, iconLook);
    // The label and the icon are each shifted by OnColumn, because both are direct children of the
    // column; a child of the icon would move with it.
    b.OnColumn(icon->gameObject);
    engine::LayoutKit::AddButton(icon, iconLook)->AddListener([m] { m->OpenQuestPanel(); });
    b.OnColumn(b.kit.MakeLabel(b.mainColumn, look["QuestCaption"])->gameObject);
    return icon;
}

}  // namespace

void BuildQuestPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("quests")["questPanel"];
    Object* layer = b.Overlay(look);
    m->questPanel = layer;
    b.kit.MakeLabel(layer, look["QuestTitle"]);
    const LayoutEntry& holderLook = look["questHolder"];
    Object* holder = b.kit.MakeGroup(layer, holderLook);
    b.Button(layer, look["CloseQuestPanel"], [m] { m->CloseQuestPanel(); });

    auto* manager = b.e.CreateObject("QuestManager", b.canvas)->AddComponent<QuestManager>();
    m->questManager = manager;
    // The manager's lists are filled here, during the build, because it draws its quests when it
    // starts.
    manager->dailyQuests = b.content.quests.daily;
    manager->weeklyQuests = b.content.quests.weekly;
    manager->maxTimer = b.content.quests.wiggleSeconds;
    manager->questHolder = holder;
    const LayoutEntry& buttonLook = b.Layout("menu")["MainColumn/OpenQuestPanel"];
    manager->activeButton = b.Sprite(buttonLook.SpriteOf("active"));
    // The inactive look is the entry's plain sprite, the one BuildQuestButton gives the icon, so
    // the button begins as inactive.
    manager->inactiveButton = b.Sprite(buttonLook.sprite);
    manager->clickSound = b.sounds.Get("click");
    // The entries are made when the manager starts, after the scene is built: a copy of what they need.
    manager->makeEntry = [build = b, manager, holder, &entry = holderLook["Quest"]](const QuestEntry& q, bool weekly) {
        // build is a copy of the MenuBuild as it stood here, so b.user and b.sound must be set
        // before this function runs; later changes to b do not reach the cards. entry is a
        // reference into the layout, which must outlive the manager.
        return MakeEntry(build, manager, holder, entry, q, weekly);
    };
    // New quests only from the regions the player can play, read from the store when they are drawn.
    manager->regionOpen = [content = &b.content, &e = b.e](int32_t levelID) {
        // Fetched at each call, so a region unlocked since the menu was built counts at the next
        // draw. With no settings store every region is reported closed, and content and the
        // engine, held by pointer, must outlive the manager.
        const engine::ISettings* store = e.services.settings;
        return store && RegionPlayable(content->campaign, content->levels, levelID, *store);
    };
    manager->questButton = BuildQuestButton(b);
}

}  // namespace kemet
