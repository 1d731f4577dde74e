/*
 * Builds the weekly challenge's part of the menu: the challenge panel, the past-weeks panel and
 * the buttons that lead to them. One ChallengeManager holds the widgets, which the helpers store
 * in its fields as they make them, while button presses go to the MenuManager or, for paging
 * weeks, to the ChallengeManager. ConnectBoards then links the holders to the score client, so it
 * has to come after both board areas. The player's wallet is attached by a separate call once it
 * exists.
 */
#include "scenes/MenuChallenge.h"

#include "challenge/ChallengeLeaderboards.h"
#include "challenge/ChallengeManager.h"
#include "challenge/TicketChallengeAnimation.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "meta/CampaignManager.h"
#include "scenes/GameScene.h"
#include "scenes/MenuBuild.h"
#include "scores/GetScore.h"
#include "scores/UserManager.h"
#include "sound/SoundBank.h"
#include "ui/MenuManager.h"

namespace kemet {

using engine::LayoutEntry;
using engine::Object;

namespace {

// A new player can try the challenge before earning a ticket.
constexpr int32_t kWelcomeTickets = 3;

void BuildDescription(MenuBuild& b, ChallengeManager* c, Object* panel, const LayoutEntry& look) {
    c->campaignHeaderText = b.kit.MakeLabel(panel, look["challengeHeaderText"]);
    const LayoutEntry& detailsLook = look["ChallengeDetails"];
    // The details sit in a group of their own, apart from the notice below, so each can be shown
    // or hidden as a whole.
    Object* details = c->challengeDetails = b.kit.MakeGroup(panel, detailsLook);
    b.kit.MakeImage(details, detailsLook["DetailsBack"]);
    c->campaignObjectiveText = b.kit.MakeLabel(details, detailsLook["challengeObjectiveText"]);
    b.kit.MakeLabel(details, detailsLook["StartYearCaption"]);
    c->startingYearText = b.kit.MakeLabel(details, detailsLook["challengeStartingYearText"]);
    b.kit.MakeLabel(details, detailsLook["ChallengeDisastersCaption"]);
    const LayoutEntry& markersLook = detailsLook["ChallengeDisasterMarkers"];
    Object* markers = b.kit.MakeGroup(details, markersLook);
    // Returns the object rather than the image, since the manager's indicator fields hold whole
    // objects to switch on and off.
    auto marker = [&](const char* name) { return b.kit.MakeImage(markers, markersLook[name])->gameObject; };
    c->fireIndicator = marker("challengeFireIndicator");
    c->waterIndicator = marker("challengeWaterIndicator");
    c->plagueIndicator = marker("challengePlagueIndicator");

    const LayoutEntry& noticeLook = look["NoChallengeNotice"];
    Object* notice = c->noChallengeNotice = b.kit.MakeImage(panel, noticeLook)->gameObject;
    b.kit.MakeLabel(notice, noticeLook["noChallengeText"]);
    // Starts hidden, so the details are what shows until the notice is switched on.
    notice->SetActive(false);
}

// This week's board: an area of its own, filled by the score client.
void BuildThisWeekBoard(MenuBuild& b, ChallengeManager* c, Object* panel, const LayoutEntry& look) {
    Object* area = b.kit.MakeImage(panel, look)->gameObject;
    b.kit.MakeLabel(area, look["ThisWeekCaption"]);
    c->leaderboardHolder = b.kit.MakeGroup(area, look["thisWeekHolder"]);
    c->thisWeekStatus = b.kit.MakeLabel(area, look["thisWeekStatus"]);
    MenuManager* m = b.menu;
    b.Button(area, look["OpenChallengeLeaderboardPanel"], [m] { m->OpenChallengeLeaderboardPanel(); });
}

void BuildPastWeeksPanel(MenuBuild& b, ChallengeManager* c) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("challenge")["leaderboardChallengePanel"];
    Object* layer = b.Overlay(look);
    m->leaderboardChallengePanel = layer;
    c->leaderboardWeekHeader = b.kit.MakeLabel(layer, look["leaderboardWeekHeader"]);
    // An arrow is an image made into a button, without the caption b.Button would give it. The
    // lambda returns the object so that the manager can hide an arrow when there is no week to
    // page to.
    auto arrow = [&](const char* name, auto press) {
        const LayoutEntry& arrowLook = look[name];
        engine::Image* img = b.kit.MakeImage(layer, arrowLook);
        engine::LayoutKit::AddButton(img, arrowLook)->AddListener(press);
        return img->gameObject;
    };
    // Left goes further back; on the newest past week there is nothing nearer to page to.
    c->leftArrow = arrow("ChangeWeekPlus", [c] { c->ChangeWeekPlus(); });
    c->rightArrow = arrow("ChangeWeekMinus", [c] { c->ChangeWeekMinus(); });
    c->rightArrow->SetActive(false);
    c->challengeLeaderboardHolder = b.kit.MakeGroup(layer, look["challengeLeaderboardHolder"]);
    c->pastWeekStatus = b.kit.MakeLabel(layer, look["pastWeekStatus"]);
    b.Button(layer, look["CloseChallengeLeaderboardPanel"], [m] { m->CloseChallengeLeaderboardPanel(); });
}

// The boards come from the score client's week lists.
void ConnectBoards(MenuBuild& b, ChallengeManager* c) {
    GetScore* scores = b.menu->getScore;
    // The client comes from BuildLeaderboardPanel, which must therefore run first for the boards
    // to be connected. Without it no ChallengeLeaderboards is made and c->boards is left as it
    // was.
    if (!scores) return;
    auto* boards = b.e.CreateObject("ChallengeLeaderboards", b.canvas)->AddComponent<ChallengeLeaderboards>();
    boards->getScore = scores;
    // Copies of the manager's pointers: a holder or status label built after this point would not
    // reach the boards.
    boards->thisWeekHolder = c->leaderboardHolder;
    boards->thisWeekStatus = c->thisWeekStatus;
    boards->pastHolder = c->challengeLeaderboardHolder;
    boards->pastStatus = c->pastWeekStatus;
    // The client reports an arrived list by slot number, and the boards object decides what to do
    // with that slot. The callback holds a plain pointer, so boards must live as long as the
    // client may call it.
    scores->onBoardArrived = [boards](int slot) { boards->ListArrived(slot); };
    c->boards = boards;
}

}  // namespace

void BuildChallengePanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    const LayoutEntry& look = b.Layout("challenge")["challengePanel"];
    Object* layer = b.Overlay(look);
    m->challengePanel = layer;
    auto* c = b.e.CreateObject("ChallengeManager", b.canvas)->AddComponent<ChallengeManager>();
    m->chellengeManager = c;
    c->clickSound = b.sounds.Get("click");
    c->soundManager = b.sound;
    c->welcomeTickets = kWelcomeTickets;
    BuildDescription(b, c, layer, look);
    BuildThisWeekBoard(b, c, layer, look["ChallengeBoards"]);
    b.Button(layer, look["ChallengePanelClose"], [m] { m->ChallengePanelClose(); });
    const LayoutEntry& startLook = look["StartChallenge"];
    // Start does not launch the level itself: it goes through the box selection, whose own
    // challenge Start does.
    engine::Button* start = b.Button(layer, startLook, [m] { m->OpenBoxSelectionChallengePanel(); });
    m->startChallengeButton = start->gameObject;
    // The animation sits on the button's object so that ConnectChallengeWallet can find it there
    // with GetComponent.
    auto* ticket = start->gameObject->AddComponent<TicketChallengeAnimation>();
    ticket->activeButton = b.Sprite(startLook.sprite);  // the look of every live button
    ticket->inactiveButton = b.Sprite(startLook.SpriteOf("unavailable"));
    BuildPastWeeksPanel(b, c);
    // Last of the helpers, because it reads thisWeekStatus and leaderboardHolder from
    // BuildThisWeekBoard and the past-week fields from BuildPastWeeksPanel.
    ConnectBoards(b, c);

    // Under Play on the main column.
    b.OnColumn(b.Button(b.mainColumn, b.Layout("menu")["MainColumn/OpenChallengeStartOptions"], [m] {
                    m->OpenChallengeStartOptions();
                })->gameObject);
    // The campaign code opens the challenge panel through this callback, without needing the
    // MenuManager itself.
    b.campaign->openChallengePanel = [m] { m->ChallangePanelOpen(); };
    // The load panel's Start afresh for a challenge save: the challenge panel, the save kept until
    // another challenge starts.
    b.campaign->freebuildDiscardButton =
        b.Button(b.campaign->loadLevelPanel, b.Layout("campaign")["loadLevelPanel/ChallangePanelOpen"], [m] {
             m->ChallangePanelOpen();
         })->gameObject;
    // Hidden at first, since it is meant for a challenge save only. The button lies on the
    // campaign's loadLevelPanel, so that panel has to be built before this function runs.
    b.campaign->freebuildDiscardButton->SetActive(false);
}

void ConnectChallengeWallet(MenuBuild& b) {
    MenuManager* m = b.menu;
    // Needs chellengeManager and startChallengeButton, so BuildChallengePanel must have run before
    // this.
    m->chellengeManager->userManager = b.user;
    if (auto* look = m->startChallengeButton->GetComponent<TicketChallengeAnimation>())
        look->userManager = b.user;
}

}  // namespace kemet
