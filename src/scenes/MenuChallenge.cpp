#include "scenes/MenuChallenge.h"

#include "challenge/ChallengeLeaderboards.h"
#include "challenge/ChallengeManager.h"
#include "challenge/TicketChallengeAnimation.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RowLayout.h"
#include "meta/CampaignManager.h"
#include "scenes/GameScene.h"
#include "scenes/MenuBuild.h"
#include "scores/GetScore.h"
#include "scores/UserManager.h"
#include "sound/SoundBank.h"
#include "ui/MenuManager.h"

namespace kemet {

using engine::Color;
using engine::Object;
using engine::Vec2;
using namespace menu_look;

namespace {

// A new player can try the challenge before earning a ticket.
constexpr int32_t kWelcomeTickets = 3;

void BuildDescription(MenuBuild& b, ChallengeManager* c, Object* panel) {
    c->campaignHeaderText = ui::MakeLabel(panel, "challengeHeaderText", {0, -372}, {460, 50}, "", 36, kInk,
                                          engine::Label::Align::Center, engine::FontFace::Pixel);
    Object* details = c->challengeDetails = b.e.CreateObject("ChallengeDetails", panel);
    details->transform.localPosition = {0, -250, 0};
    ui::MakeImage(details, "DetailsBack", {0, 0}, {470, 190}, Color::White(), b.Sprite("region_panel"));
    c->campaignObjectiveText = ui::MakeLabel(details, "challengeObjectiveText", {0, -48}, {430, 64}, "", 24,
                                             kInk, engine::Label::Align::Center);
    auto caption = [&](const char* name, const char* key, float y) {
        ui::MakeLabel(details, name, {-110, y}, {200, 30}, b.Text(key), 22, kBrown,
                      engine::Label::Align::Left);
    };
    caption("StartYearCaption", "campaign.startYear", 20);
    c->startingYearText = ui::MakeLabel(details, "challengeStartingYearText", {110, 20}, {200, 30}, "", 24,
                                        kInk, engine::Label::Align::Left);
    caption("ChallengeDisastersCaption", "campaign.disasters", 60);
    Object* markers = b.e.CreateObject("ChallengeDisasterMarkers", details);
    markers->transform.localPosition = {50, 60, 0};
    markers->AddComponent<engine::RowLayout>()->spacing = 8;
    auto marker = [&](const char* name, const char* sprite) {
        return ui::MakeImage(markers, name, {0, 0}, {32, 32}, Color::White(), b.Sprite(sprite))->gameObject;
    };
    c->fireIndicator = marker("challengeFireIndicator", "gauge_fire");
    c->waterIndicator = marker("challengeWaterIndicator", "gauge_flood");
    c->plagueIndicator = marker("challengePlagueIndicator", "gauge_plague");

    Object* notice = c->noChallengeNotice = ui::MakeImage(panel, "NoChallengeNotice", {0, -250}, {470, 190},
                                                          Color::White(), b.Sprite("region_panel"))
                                                ->gameObject;
    ui::MakeLabel(notice, "noChallengeText", {0, 0}, {420, 120}, b.Text("challenge.noChallenge"), 26, kInk,
                  engine::Label::Align::Center);
    notice->SetActive(false);
}

// This week's board: an area of its own, filled by the score client.
void BuildThisWeekBoard(MenuBuild& b, ChallengeManager* c, Object* panel) {
    Object* area =
        ui::MakeImage(panel, "ChallengeBoards", {0, 80}, {470, 420}, Color::White(), b.Sprite("region_panel"))
            ->gameObject;
    ui::MakeLabel(area, "ThisWeekCaption", {0, -180}, {420, 40}, b.Text("challenge.thisWeek"), 28, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    Object* holder = c->leaderboardHolder = b.e.CreateObject("thisWeekHolder", area);
    holder->transform.localPosition = {0, -140, 0};
    c->thisWeekStatus = ui::MakeLabel(area, "thisWeekStatus", {0, -40}, {420, 80}, "", 24, kBrown,
                                      engine::Label::Align::Center);
    MenuManager* m = b.menu;
    b.Button(
        area, "OpenChallengeLeaderboardPanel", {0, 170}, {260, 56}, "challenge.pastWeeks",
        [m] { m->OpenChallengeLeaderboardPanel(); }, "button", 24);
}

void BuildPastWeeksPanel(MenuBuild& b, ChallengeManager* c) {
    MenuManager* m = b.menu;
    Object* layer = b.Overlay("leaderboardChallengePanel", {0, 0}, {490, 640});
    m->leaderboardChallengePanel = layer;
    c->leaderboardWeekHeader = ui::MakeLabel(layer, "leaderboardWeekHeader", {0, -270}, {300, 50}, "", 34,
                                             kInk, engine::Label::Align::Center, engine::FontFace::Pixel);
    auto arrow = [&](const char* name, float x, const char* sprite, auto press) {
        engine::Image* img =
            ui::MakeImage(layer, name, {x, -270}, {56, 56}, Color::White(), b.Sprite(sprite));
        auto* button = img->gameObject->AddComponent<engine::Button>();
        button->size = {64, 64};
        button->targetGraphic = img;
        button->AddListener(press);
        return img->gameObject;
    };
    // Left goes further back; on the newest past week there is nothing nearer to page to.
    c->leftArrow = arrow("ChangeWeekPlus", -190, "arrow_left", [c] { c->ChangeWeekPlus(); });
    c->rightArrow = arrow("ChangeWeekMinus", 190, "arrow_right", [c] { c->ChangeWeekMinus(); });
    c->rightArrow->SetActive(false);
    Object* holder = c->challengeLeaderboardHolder = b.e.CreateObject("challengeLeaderboardHolder", layer);
    holder->transform.localPosition = {0, -200, 0};
    c->pastWeekStatus = ui::MakeLabel(layer, "pastWeekStatus", {0, -60}, {420, 80}, "", 24, kBrown,
                                      engine::Label::Align::Center);
    b.Button(layer, "CloseChallengeLeaderboardPanel", {0, 270}, {240, 66}, "menu.close",
             [m] { m->CloseChallengeLeaderboardPanel(); });
}

}  // namespace

void BuildChallengePanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    Object* layer = b.Overlay("challengePanel", {0, 0}, {510, 900});
    m->challengePanel = layer;
    auto* c = b.e.CreateObject("ChallengeManager", b.canvas)->AddComponent<ChallengeManager>();
    m->chellengeManager = c;
    c->clickSound = b.sounds.Get("click");
    c->soundManager = b.sound;
    c->welcomeTickets = kWelcomeTickets;
    BuildDescription(b, c, layer);
    BuildThisWeekBoard(b, c, layer);
    b.Button(layer, "ChallengePanelClose", {-140, 380}, {190, 72}, "campaign.back",
             [m] { m->ChallengePanelClose(); });
    engine::Button* start = b.Button(
        layer, "StartChallenge", {100, 380}, {270, 72}, "challenge.start",
        [m] { m->OpenBoxSelectionChallengePanel(); }, "button", 30);
    m->startChallengeButton = start->gameObject;
    auto* look = start->gameObject->AddComponent<TicketChallengeAnimation>();
    look->activeButton = b.Sprite("button");  // the look of every live button
    look->inactiveButton = b.Sprite("button_inactive");
    BuildPastWeeksPanel(b, c);
    // The boards come from the score client's week lists.
    if (GetScore* scores = m->getScore) {
        auto* boards =
            b.e.CreateObject("ChallengeLeaderboards", b.canvas)->AddComponent<ChallengeLeaderboards>();
        boards->getScore = scores;
        boards->thisWeekHolder = c->leaderboardHolder;
        boards->thisWeekStatus = c->thisWeekStatus;
        boards->pastHolder = c->challengeLeaderboardHolder;
        boards->pastStatus = c->pastWeekStatus;
        scores->onBoardArrived = [boards](int slot) { boards->ListArrived(slot); };
        c->boards = boards;
    }

    // Under Play on the main column.
    b.Button(b.mainColumn, "OpenChallengeStartOptions", {0, 42.9f + 150}, {280, 76}, "challenge.open",
             [m] { m->OpenChallengeStartOptions(); });
    b.campaign->openChallengePanel = [m] { m->ChallangePanelOpen(); };
    // The load panel's discard for a challenge save: a new challenge panel, which removes the save.
    b.campaign->freebuildDiscardButton =
        b.Button(b.campaign->loadLevelPanel, "ChallangePanelOpen", {0, 146}, {300, 66}, "load.discard", [m] {
             m->ChallangePanelOpen();
         })->gameObject;
    b.campaign->freebuildDiscardButton->SetActive(false);
}

void ConnectChallengeWallet(MenuBuild& b) {
    MenuManager* m = b.menu;
    m->chellengeManager->userManager = b.user;
    if (auto* look = m->startChallengeButton->GetComponent<TicketChallengeAnimation>())
        look->userManager = b.user;
}

}  // namespace kemet
