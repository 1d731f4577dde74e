/*
 * Drives the real game and menu scenes into a table of named screens, by button presses where it
 * can and by direct calls where a press would not get there. The two tables hold a name and an
 * opener for each screen; Open runs the opener and then one more frame, leaving the screen ready
 * to be examined. Openers that walk through several states call checkpoint at each one, so states
 * in between are examined as well. The game's Open starts the level first, whereas a menu opener
 * has to open the menu itself.
 */
#include "support/ScreenTour.h"

#include <algorithm>
#include <cctype>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "meta/CampaignManager.h"
#include "meta/SingleCampaign.h"
#include "model/CurrencyType.h"
#include "model/Refusal.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "quests/QuestDisplay.h"
#include "quests/QuestManager.h"
#include "quests/SingleQuest.h"
#include "ui/DialogueManager.h"
#include "ui/DisasterBanner.h"
#include "ui/RefusalLine.h"
#include "ui/SingleEncyclopedia.h"
#include "ui/UIManager.h"

namespace kemet::tour {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sets the live texts and the stored setting together, so the two agree when a scene reads either.
// An unknown language fails the test by name but does not stop it.
void UseLanguage(engine::Localization& text, engine::ISettings& settings, const std::string& language) {
    EXPECT_TRUE(text.SetLanguage(language)) << language;
    settings::Set(settings, settings::language, std::string_view(language));
}

}  // namespace

// The language is set once the base has been built and before Start loads a scene, so the scene is
// built with it.
Game::Game(bool stories, const std::string& language) : GameSceneFixture(2027, stories) {
    UseLanguage(text, settings, language);
}

// False when there is no such button or it refuses the press; the frame that lets the screen react
// is stepped after a successful press.
bool Game::Press(const std::string& name) {
    engine::Button* b = engine::EventSystem::FindButton(e, name);
    if (!b || !b->Press()) return false;
    e.Step(kFrame);
    return true;
}

// Scans column by column, so the same map gives the same tile. Null when no explored tile of that
// kind exists, which Select reports as a failure.
SingleTile* Game::ExploredOf(TileType kind) {
    MapManager* map = MapManager::current;
    for (int x = 0; x < map->width; ++x)
        for (int y = 0; y < map->height; ++y)
            if (SingleTile* t = map->TileAt(x, y); t && t->isExplored && t->tileType == kind) return t;
    return nullptr;
}

// The map decides what is in reach; null means no unexplored cell can be explored now, which is
// what ends ExploreAll.
SingleTile* Game::FogInReach() {
    MapManager* map = MapManager::current;
    for (int x = 0; x < map->width; ++x)
        for (int y = 0; y < map->height; ++y)
            if (SingleTile* t = map->TileAt(x, y); t && !t->isExplored && map->CanBeExplored(x, y)) return t;
    return nullptr;
}

// Takes the result of a search directly, so a search that found nothing fails here. A failed
// ASSERT leaves this function alone; the caller runs on.
void Game::Select(SingleTile* t) {
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->gameObject->GetComponent<engine::Button>()->Press());
    e.Step(kFrame);
}

// Sets the counts rather than adding to them, so it can be repeated before each purchase. The
// frame lets the HUD take up the new counts.
void Game::Rich() {
    StatsManager* s = StatsManager::current;
    s->population = s->food = s->wood = s->stone = s->gold = s->faith = 10000;
    e.Step(kFrame);
}

Menu::Menu(const std::string& language) {
    UseLanguage(text, settings, language);
}

// Has to come before OpenMenu: with no name stored, the menu opens on the name panel, as that
// panel's own entry shows.
void Menu::Named() {
    settings::Set(settings, settings::playerName, std::string_view("Ahmose"));
}

// Runs two seconds in ordinary frames, so opening animations move in small steps instead of one
// jump.
void Menu::Settle() {
    e.Advance(2.0, kFrame);
}

namespace {

// The build button acts on the selected tile, so an explored plain is selected first.
void OpenList(Game& g) {
    g.Select(g.ExploredOf(TileType::Plain));
    ASSERT_TRUE(g.Press("buildButton"));
}

void ListAtEnd(Game& g) {
    OpenList(g);
    // 1 is the right-hand end of the scroll range.
    UIManager::current->buildingsScroll->SetHorizontalNormalizedPosition(1);
}

// The counts are filled before the list opens, so that Producer can go on to pay for the farm.
void Detail(Game& g) {
    g.Rich();
    OpenList(g);
    ASSERT_TRUE(g.Press("Farm"));
}

// A farm built on a plain: its production bars show.
void Producer(Game& g) {
    Detail(g);
    ASSERT_TRUE(g.Press("BuildSelectedBuilding"));
    // Half a second lets the new building and its bars appear.
    g.e.Advance(0.5, kFrame);
}

// Each card of the plain's list pressed in turn, the list paged to it.
void EveryBuildingInDetail(Game& g) {
    g.Rich();
    OpenList(g);
    UIManager* hud = UIManager::current;
    std::vector<engine::Button*> cards;
    hud->buildingsContainer->GetComponentsInChildren(cards);
    // Without this check an empty list would pass with nothing examined.
    ASSERT_FALSE(cards.empty());
    for (engine::Button* card : cards) {
        // Cards that are hidden cannot be pressed by a player, so they are passed over.
        if (!card->gameObject->activeInHierarchy()) continue;
        ASSERT_TRUE(card->Press()) << card->gameObject->name;
        // The frame comes before the checkpoint, so the detail panel already shows this card.
        g.e.Step(kFrame);
        g.checkpoint(card->gameObject->name + " in detail");
    }
}

// Searches afresh after each cell, because an explored cell can bring further fog into reach. It
// ends when the search finds none.
void ExploreAll(Game& g) {
    for (SingleTile* fog = g.FogInReach(); fog; fog = g.FogInReach()) {
        // Refilled for each cell, so the cost of exploring cannot use up the counts on a large
        // map.
        g.Rich();
        g.Select(fog);
        // This also ends the loop on a failed press; otherwise the same cell would be found again
        // and again.
        ASSERT_TRUE(g.Press("discoverButton")) << fog->gameObject->name;
        g.e.Advance(0.2, kFrame);
    }
}

// One tile of each kind on the map, the first found scanning the map.
std::vector<SingleTile*> OneOfEachKind() {
    std::vector<SingleTile*> tiles;
    MapManager* map = MapManager::current;
    for (int x = 0; x < map->width; ++x)
        for (int y = 0; y < map->height; ++y) {
            SingleTile* t = map->TileAt(x, y);
            // Skips cells without a tile and kinds already taken: a scan that meets Plain, Plain,
            // Camp keeps the first Plain and the Camp.
            if (!t || std::any_of(tiles.begin(), tiles.end(),
                                  [t](SingleTile* s) { return s->tileType == t->tileType; }))
                continue;
            tiles.push_back(t);
        }
    return tiles;
}

// Every cell explored, then one tile of each kind on the map selected and described.
void EveryTileDescribed(Game& g) {
    // Exploring comes first because a tile still under fog would not show its own kind.
    ExploreAll(g);
    for (SingleTile* t : OneOfEachKind()) {
        g.Select(t);
        g.checkpoint(std::string(TileTypeName(t->tileType)) + " selected");
        // A tile whose name cannot be pressed has no description to show; that is accepted, not
        // failed.
        if (!g.Press("tileNameGO")) continue;
        g.checkpoint(std::string(TileTypeName(t->tileType)) + " described");
        // Closed again so the description does not cover the next tile's selection.
        ASSERT_TRUE(g.Press("CloseDescription"));
    }
}

// The banner naming each disaster on one tile of each kind, and once spread; each waited out.
void EveryDisasterNamed(Game& g) {
    // The banner is called directly, so no real disaster has to break out and the map stays as it
    // is for the next tile.
    ExploreAll(g);
    DisasterBanner* banner = g.e.FindComponent<DisasterBanner>(true);
    ASSERT_NE(banner, nullptr);
    for (SingleTile* t : OneOfEachKind())
        for (Disaster kind : {Disaster::Fire, Disaster::Flood, Disaster::Plague}) {
            banner->Outbreak(kind, *t);
            g.e.Step(kFrame);
            g.checkpoint("\"" + banner->Text() + "\"");
            if (kind == Disaster::Plague) {
                // Twelve spreads are reported before a single frame, so the checkpoint sees their
                // joint text and not each step.
                for (int i = 0; i < 12; ++i)
                    banner->Spread(kind, *t);
                g.e.Step(kFrame);
                g.checkpoint("\"" + banner->Text() + "\"");
            }
            // Waits for the banner to go before the next disaster is named. The limit of 600
            // frames, ten seconds, keeps a banner that stays up from hanging the test.
            for (int i = 0; i < 600 && banner->Showing(); ++i)
                g.e.Step(kFrame);
        }
}

void Encyclopedia(Game& g) {
    ASSERT_TRUE(g.Press("OpenMenuPanel"));
    ASSERT_TRUE(g.Press("OpenObjectivePanel"));
}

// Every row of both pages unfolded.
void EncyclopediaUnfolded(Game& g) {
    // One page of rows is active at a time, so the unfolding runs once for the buildings and again
    // after the switch to the disasters. The second page needs no checkpoint, being the state the
    // screen is left in.
    Encyclopedia(g);
    auto unfoldAll = [&g] {
        std::vector<SingleEncyclopedia*> rows;
        for (engine::Object* root : g.e.roots())
            if (root->activeInHierarchy()) root->GetComponentsInChildren(rows);
        // ToggleDetail would fold a row that is already open, so open rows are left alone, and so
        // are rows on the hidden page.
        for (SingleEncyclopedia* row : rows)
            if (row->gameObject->activeInHierarchy() && !row->encyclopediaDetail->activeSelf())
                row->ToggleDetail();
        g.e.Step(kFrame);
    };
    unfoldAll();
    g.checkpoint("the buildings unfolded");
    ASSERT_TRUE(g.Press("OpenDisastersViewport"));
    unfoldAll();
}

// Each line of every story and lesson in the narrator's bubble.
void EveryStoryLine(Game& g) {
    // The narrator's bubble needs time to come up; three seconds are given and its presence is
    // then checked.
    g.e.Advance(3.0, kFrame);
    DialogueManager* d = g.e.FindComponent<DialogueManager>(true);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->bubbleText->gameObject->activeInHierarchy());
    std::vector<const SingleDialogue*> dialogues;
    for (const SingleDialogue& s : g.content->dialogues.stories)
        dialogues.push_back(&s);
    // A tutorial slot can be empty, hence the null check.
    for (const SingleDialogue* s : g.content->dialogues.TutorialSlots())
        if (s) dialogues.push_back(s);
    for (const SingleDialogue* s : dialogues)
        for (const std::string& key : s->dialogueLines) {
            // The line is put into the bubble directly instead of being played, so long dialogues
            // cost no waiting. The checkpoint carries the text's key, which names the line at
            // fault in whatever language is set.
            d->bubbleText->text = g.text.Get(key);
            g.checkpoint(key);
        }
}

// Each reason an action is refused for, the longest price short in all six resources, beside the
// build button.
void EveryRefusal(Game& g) {
    // The refusals are made by hand and shown directly, so no game state has to be arranged for
    // each reason.
    RefusalLine* line = g.e.FindComponent<RefusalLine>(true);
    ASSERT_NE(line, nullptr);
    engine::Object* near = g.e.Find("buildButton", true);
    std::vector<Refusal> refusals;
    Refusal all;
    for (CurrencyType kind : {CurrencyType::population, CurrencyType::food, CurrencyType::wood,
                              CurrencyType::stone, CurrencyType::gold, CurrencyType::faith})
        all.missing.push_back({kind, 120});
    refusals.push_back(all);
    refusals.push_back(Refusal{RefusalReason::Shortfall, {{CurrencyType::population, 2}}});
    for (RefusalReason reason : {RefusalReason::FogOutOfReach, RefusalReason::NotRipe,
                                 RefusalReason::NotOffered, RefusalReason::NoTile})
        refusals.push_back(Refusal::Because(reason));
    for (const Refusal& r : refusals) {
        // Describe uses the game's own texts, so the sentence is in the language under test.
        const std::string text = RefusalLine::Describe(r, &g.text);
        line->Show(text, near);
        g.e.Step(kFrame);
        g.checkpoint("\"" + text + "\" said");
    }
}

// Each entry gives the name, the level and the opener, which receives a level freshly started and
// run for one second. Openers can therefore rely on nothing being selected and on no state left by
// another entry. The final true, where present, is not read by Open; it marks the loading screens,
// the overseer's words and the story lines.
const std::vector<GameScreen> kGameScreens = {
    {"level 0, nothing selected", 0, [](Game&) {}},
    {"level 0, a plain selected", 0, [](Game& g) { g.Select(g.ExploredOf(TileType::Plain)); }},
    {"level 0, a fog cell to explore selected", 0, [](Game& g) { g.Select(g.FogInReach()); }},
    {"level 0, the build list's first page", 0, OpenList},
    {"level 0, the build list's last page", 0, ListAtEnd},
    {"level 0, a building in detail", 0, Detail},
    {"level 0, a producer with its bars", 0, Producer},
    {"level 0, the demolition question", 0,
     [](Game& g) {
         // The question needs a building to demolish, and the farm just built is still selected.
         Producer(g);
         ASSERT_TRUE(g.Press("demolishButton"));
     }},
    {"level 0, the tile description", 0,
     [](Game& g) {
         g.Select(g.ExploredOf(TileType::Plain));
         ASSERT_TRUE(g.Press("tileNameGO"));
     }},
    {"level 0, a refusal said", 0,
     [](Game& g) {
         // Goes through OpenList and not Detail, which would fill the counts and leave nothing to
         // refuse. The build press itself must still be accepted, since the refusal is the answer
         // to it.
         OpenList(g);
         ASSERT_TRUE(g.Press("Sawmill"));
         ASSERT_TRUE(g.Press("BuildSelectedBuilding"));
     }},
    {"level 0, every refusal said", 0, EveryRefusal},
    {"level 0, a gauge's detail", 0, [](Game& g) { ASSERT_TRUE(g.Press("fireButton")); }},
    {"level 0, the saved marker", 0,
     [](Game& g) {
         ASSERT_TRUE(SaveManager::current->SaveLevel());
         // A tenth of a second beyond the slide, so the marker is caught at rest.
         g.e.Advance(SaveManager::kIndicatorSlideSeconds + 0.1, kFrame);
     }},
    {"level 0, the quest panel tucked in", 0,
     [](Game& g) {
         // The call is a toggle, so the panel must be known to be out beforehand; otherwise it
         // would be opened instead of tucked in.
         ASSERT_TRUE(QuestDisplay::current->displayed);
         QuestDisplay::current->ToggleQuestDisplay();
         g.e.Advance(1.0, kFrame);
         ASSERT_FALSE(QuestDisplay::current->displayed);
     }},
    {"level 0, the in-game menu", 0, [](Game& g) { ASSERT_TRUE(g.Press("OpenMenuPanel")); }},
    {"level 0, the encyclopedia", 0, Encyclopedia},
    {"level 0, the encyclopedia unfolded", 0, EncyclopediaUnfolded},
    {"level 0, the wheel", 0,
     [](Game& g) {
         ASSERT_TRUE(g.Press("OpenMenuPanel"));
         ASSERT_TRUE(g.Press("OpenSpinPanel"));
     }},
    {"level 0, its loading screen", 0, [](Game&) {}, true},
    {"level 0, the overseer's first words", 0, [](Game& g) { g.e.Advance(8.0, kFrame); }, true},
    {"level 0, every story line", 0, EveryStoryLine, true},
    {"level 0, the win screen", 0,
     [](Game& g) {
         // Wins by calling the controller directly, then gives the win screen four seconds to
         // bring up its menu button.
         GameManager::current->ObjectiveComplete();
         g.e.Advance(4.0, kFrame);
         ASSERT_TRUE(g.e.Find("menuButton", true)->activeInHierarchy());
     }},
    {"level 0, every tile described", 0, EveryTileDescribed},
    {"level 1, its loading screen", 1, [](Game&) {}, true},
    {"level 2, its loading screen", 2, [](Game&) {}, true},
    {"level 3, its loading screen", 3, [](Game&) {}, true},
    {"level 4, its loading screen", 4, [](Game&) {}, true},
    {"level 5, its loading screen", 5, [](Game&) {}, true},
    {"level 6, its loading screen", 6, [](Game&) {}, true},
    {"level 7, its loading screen", 7, [](Game&) {}, true},
    {"level 8, its loading screen", 8, [](Game&) {}, true},
    {"level 1, nothing selected", 1, [](Game&) {}},
    {"level 2, nothing selected", 2, [](Game&) {}},
    {"level 3, nothing selected", 3, [](Game&) {}},
    {"level 4, nothing selected", 4, [](Game&) {}},
    {"level 5, nothing selected", 5, [](Game&) {}},
    {"level 6, nothing selected", 6, [](Game&) {}},
    {"level 7, nothing selected", 7, [](Game&) {}},
    {"level 8, nothing selected", 8, [](Game&) {}},
    {"level 8, a plain selected", 8, [](Game& g) { g.Select(g.ExploredOf(TileType::Plain)); }},
    {"level 8, the build list's first page", 8, OpenList},
    {"level 8, the build list's last page", 8, ListAtEnd},
    {"level 8, each building in detail", 8, EveryBuildingInDetail},
    {"level 8, every tile described", 8, EveryTileDescribed},
    {"level 8, every disaster named", 8, EveryDisasterNamed},
    {"level 8, the in-game menu", 8, [](Game& g) { ASSERT_TRUE(g.Press("OpenMenuPanel")); }},
};

// The shared starting point of the menu entries that need a named player; the name is stored
// before the menu opens.
void MainMenu(Menu& m) {
    m.Named();
    m.OpenMenu();
    m.Settle();
}

// Opens the menu and presses the buttons in the order given. The first press that fails stops the
// chain and is named in the message.
void Opened(Menu& m, std::initializer_list<const char*> presses) {
    MainMenu(m);
    for (const char* p : presses)
        ASSERT_TRUE(m.Press(p)) << p;
}

void EveryRegion(Menu& m) {
    Opened(m, {"OpenCampaignStartOptions"});
    for (SingleCampaign* region : m.campaign().campaignList) {
        // Locked regions take no press yet; their description shows all the same once selected.
        region->SelectCampaign();
        m.e.Step(0);
        m.checkpoint(region->gameObject->name + " selected");
    }
}

void EveryItemDetail(Menu& m) {
    Opened(m, {"OpenShopPanel"});
    for (const ShopItemRecord& item : m.content->shop.items) {
        const std::string kind(CurrencyTypeName(item.currency));
        // The buttons are named after the item's currency, so food gives "ItemDetail.food".
        ASSERT_TRUE(m.Press("ItemDetail." + kind)) << kind;
        m.checkpoint(kind + " in detail");
        // Back to the shop, so the next item's button can be pressed.
        ASSERT_TRUE(m.Press("CloseDetailPanel"));
    }
}

// Each quest of the daily and the weekly pool shown in its place.
void EveryQuest(Menu& m) {
    Opened(m, {"OpenQuestPanel"});
    QuestManager* quests = QuestManager::current;
    for (const auto& [pool, quest] : {std::pair{&m.content->quests.daily, quests->dailyQuest},
                                      std::pair{&m.content->quests.weekly, quests->weeklyQuest}})
        for (const QuestEntry& entry : *pool) {
            // The pool entry overwrites the fields of the quest on show, and DisplayQuest redraws
            // it. This shows the whole pool without waiting for days or weeks to change.
            quest->questName = entry.questName;
            quest->goalCount = entry.goalCount;
            quest->scarabReward = entry.scarabReward;
            quest->questDescription = entry.questDescription;
            quest->DisplayQuest();
            m.e.Step(kFrame);
            m.checkpoint(entry.questName);
        }
}

// One of every box owned, so every card and every start bonus shows its count.
void OwnEveryBox(Menu& m) {
    // Writes the settings alone, so it has to run before the menu opens and reads the counts.
    for (const ShopItemRecord& item : m.content->shop.items)
        settings::SetCurrencyCount(m.settings, item.currency, 1);
}

// These openers receive a menu that has not been opened yet, which lets them store settings or
// play a level first. Most go through Opened, which starts from the settled main menu.
const std::vector<MenuScreen> kMenuScreens = {
    {"the name panel",
     [](Menu& m) {
         // Named is left out on purpose here, as the missing name is what brings the panel up.
         m.OpenMenu();
         m.Settle();
         ASSERT_TRUE(m.Showing("namePanel"));
     }},
    {"the main menu", MainMenu},
    {"the campaign map", [](Menu& m) { Opened(m, {"OpenCampaignStartOptions"}); }},
    {"the campaign map, each region selected", EveryRegion},
    {"the load panel",
     [](Menu& m) {
         // A real save is made first by starting level 1 in the same fixture; the menu opened
         // afterwards finds it and offers to load it.
         ASSERT_TRUE(m.Start(1));
         ASSERT_TRUE(SaveManager::current->SaveLevel());
         Opened(m, {"OpenCampaignStartOptions"});
         ASSERT_TRUE(m.Showing("loadLevelPanel"));
     }},
    {"the settings", [](Menu& m) { Opened(m, {"OpenSettingsPanel"}); }},
    {"the reset question",
     [](Menu& m) {
         Opened(m, {"OpenSettingsPanel", "OpenResetConfirm"});
     }},
    {"the quests", [](Menu& m) { Opened(m, {"OpenQuestPanel"}); }},
    {"the quests done",
     [](Menu& m) {
         // The menu must be open first, because the quest names come from the running quest
         // manager. The goals are then stored as reached and QuestIndicator is called to take them
         // in.
         MainMenu(m);
         for (SingleQuest* q : {QuestManager::current->dailyQuest, QuestManager::current->weeklyQuest})
             settings::SetQuestGoal(m.settings, q->questName, q->goalCount);
         QuestManager::current->QuestIndicator();
         ASSERT_TRUE(m.Press("OpenQuestPanel"));
     }},
    {"the quests, each of the pools", EveryQuest},
    {"the leaderboard",
     [](Menu& m) {
         Opened(m, {"OpenCampaignStartOptions", "OpenLeaderboardPanel"});
     }},
    {"the leaderboard's regions unfolded",
     [](Menu& m) {
         Opened(m, {"OpenCampaignStartOptions", "OpenLeaderboardPanel"});
         m.e.Find("LeaderboardRegion", true)->GetComponent<engine::Dropdown>()->Show();
     }},
    {"the challenge", [](Menu& m) { Opened(m, {"OpenChallengeStartOptions"}); }},
    {"the challenge's past weeks",
     [](Menu& m) {
         Opened(m, {"OpenChallengeStartOptions", "OpenChallengeLeaderboardPanel"});
     }},
    {"the shop", [](Menu& m) { Opened(m, {"OpenShopPanel"}); }},
    {"the shop, every box owned",
     [](Menu& m) {
         OwnEveryBox(m);
         Opened(m, {"OpenShopPanel"});
     }},
    {"the shop's item detail",
     [](Menu& m) {
         Opened(m, {"OpenShopPanel", "ItemDetail.food"});
     }},
    {"the shop's items, each in detail", EveryItemDetail},
    {"the advert offer", [](Menu& m) { Opened(m, {"OpenAdPanel"}); }},
    {"the start bonuses",
     [](Menu& m) {
         // With a box owned, starting the campaign is expected to stop at the choice of boxes.
         settings::SetCurrencyCount(m.settings, CurrencyType::stone, 1);
         Opened(m, {"OpenCampaignStartOptions", "StartCampaign"});
         ASSERT_TRUE(m.Showing("boxSelectionPanel"));
     }},
    {"the start bonuses, every box owned",
     [](Menu& m) {
         OwnEveryBox(m);
         Opened(m, {"OpenCampaignStartOptions", "StartCampaign"});
         ASSERT_TRUE(m.Showing("boxSelectionPanel"));
     }},
    {"the wheel",
     [](Menu& m) {
         MainMenu(m);
         // Finishing and claiming the weekly quest is the way to the wheel from the menu; in the
         // game it is opened from the menu panel.
         SingleQuest& weekly = *QuestManager::current->weeklyQuest;
         settings::SetQuestGoal(m.settings, weekly.questName, weekly.goalCount);
         QuestManager::current->QuestIndicator();
         ASSERT_TRUE(m.Press("OpenQuestPanel"));
         ASSERT_TRUE(m.Press("ClaimReward.weekly"));
         ASSERT_TRUE(m.Showing("wheelPanel"));
     }},
};

}  // namespace

const std::vector<GameScreen>& GameScreens() {
    return kGameScreens;
}

const std::vector<MenuScreen>& MenuScreens() {
    return kMenuScreens;
}

// The start is checked before anything else, so an opener does not run on a level that failed to
// load.
void Open(Game& g, const GameScreen& screen) {
    ASSERT_TRUE(g.Start(screen.level));
    g.e.Advance(1.0, kFrame);
    screen.open(g);
    g.e.Step(kFrame);
}

void Open(Menu& m, const MenuScreen& screen) {
    screen.open(m);
    m.e.Step(kFrame);
}

// GoogleTest takes letters, digits and underscores in parameter names, so the rest is dropped:
// "level 0, a gauge's detail" becomes "level0agaugesdetail". Screen names must therefore differ in
// more than spaces and punctuation.
std::string TestName(const std::string& screen) {
    std::string n;
    for (char c : screen)
        if (std::isalnum(static_cast<unsigned char>(c))) n += c;
    return n;
}

}  // namespace kemet::tour
