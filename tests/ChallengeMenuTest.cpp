// The weekly challenge from the real menu: the ticket it costs, the refusals, the panel without a
// record, and a challenge save continued in a later week playing the week it was started in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "challenge/ChallengeManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "model/ChallengeMapData.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "scenes/GameScene.h"
#include "support/FakeHttpClient.h"
#include "support/MenuSceneFixture.h"

namespace kemet {
namespace {

using fixtures::MenuSceneFixture;

// Plays the weekly challenge through the menu's own buttons, with a clock the tests set and the
// shipped week files as data. A typical test puts the week files in place, opens the menu with a
// number of tickets, starts the challenge and lets the scene change settle, then reads the goals
// from the game and the week from the object that carries it between scenes. Tests of saved games
// move the clock and open the menu again. Expected goals are mostly read from the same shipped
// records.
std::string ShippedWeek(int week) {
    std::ifstream in(fixtures::kContentDir / "streaming" / (std::to_string(week) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the record the game is expected to use. The value is taken without a check, so the week
// has to be one of the shipped files.
ChallengeMapData Record(int week) {
    return *engine::FromJson<ChallengeMapData>(ShippedWeek(week)).value;
}

class ChallengeMenuTest : public ::testing::Test {
  protected:
    MenuSceneFixture f;

    // 22 December 2026 is in ISO week 52; 5 January 2027 in week 1 of 2027.
    void ShipWeeks() {
        // Week 53 runs from 28 December 2026 to 3 January 2027 and serves the tests around the
        // turn of the year. Call this before the menu opens, since the menu takes its record from
        // these files.
        for (int week : {1, 52, 53})
            f.files.SetFile("/streaming/" + std::to_string(week) + ".json", ShippedWeek(week));
    }
    // A player past the welcome tickets, holding this many.
    void OpenMenuWithTickets(int32_t tickets) {
        // Marks the welcome gift as already given. Otherwise opening the menu would add its three
        // tickets to the number the test asked for.
        settings::Set(f.settings, settings::welcomeTickets, 1);
        f.OpenMenu();
        if (tickets > 0) {
            // Goes through the menu's user object, which is why the menu is opened first.
            ASSERT_TRUE(f.user().AddResource(CurrencyType::ticket, tickets));
        }
        settings::Set(f.settings, settings::playerName, "Nefer");
    }
    int32_t Tickets() const { return settings::GetCurrencyCount(f.settings, CurrencyType::ticket); }
    bool InGame() const { return f.e.sceneName() == kGameSceneName; }
    // Gives a requested scene change two steps and a short time to finish, so that InGame tells
    // the new state and not the old one.
    void Settle() {
        f.e.Step(0);
        f.e.Step(0);
        f.e.Advance(0.15);
    }
    // This week's challenge started from the menu by a player holding this many tickets.
    void StartThisWeek(int32_t tickets) {
        // Files first, then the menu. A failed assertion in here leaves only this helper, so tests
        // call it through ASSERT_NO_FATAL_FAILURE to stop as well.
        ShipWeeks();
        OpenMenuWithTickets(tickets);
        ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
        ASSERT_TRUE(f.Press("StartChallenge"));
        Settle();
        ASSERT_TRUE(InGame());
    }
    // The refusal is visible as a shake: the tests expect the button at -3 degrees after 0.15
    // seconds and back at 0 later.
    float StartButtonTurn() const { return f.menu().startChallengeButton->transform.rotationZ; }
};

TEST_F(ChallengeMenuTest, WithoutATicketTheStartShakesAndTakesNothing) {
    ShipWeeks();
    OpenMenuWithTickets(0);
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Showing("challengePanel"));
    // The press itself succeeds, because the button stays clickable; the refusal comes from what
    // the press sets off.
    ASSERT_TRUE(f.Press("StartChallenge"));
    f.e.Advance(0.15);
    EXPECT_NEAR(StartButtonTurn(), -3, 0.01);
    f.e.Advance(0.5);
    EXPECT_NEAR(StartButtonTurn(), 0, 0.01);
    EXPECT_FALSE(InGame());
    EXPECT_EQ(Tickets(), 0);
    // Calls the start directly, without the button, to show that the ticket is checked there too.
    f.menu().StartChallenge(kGameSceneName);
    Settle();
    EXPECT_FALSE(InGame());
    EXPECT_EQ(Tickets(), 0);
}

TEST_F(ChallengeMenuTest, TheStartTakesExactlyOneTicketAndPlaysThisWeeksMap) {
    ASSERT_NO_FATAL_FAILURE(StartThisWeek(2));
    EXPECT_EQ(settings::GetCurrencyCount(f.settings, CurrencyType::ticket), 1);
    const ChallengeMapData week = Record(52);
    EXPECT_TRUE(SceneTransferObject::current->isChallenge);
    EXPECT_EQ(SceneTransferObject::current->challengeWeek, 52);
    EXPECT_EQ(GameManager::current->woodGoal, week.woodGoal);
    // A goal that exists only in campaign levels must stay unset in a challenge.
    EXPECT_EQ(GameManager::current->villasGoal, 0);
    // The quest panel counts towards the week's goal.
    EXPECT_EQ(f.LabelText("nameText"), "Gather wood");
    EXPECT_EQ(f.LabelText("progressText"),
              std::to_string(week.woodCount) + "/" + std::to_string(week.woodGoal));
}

TEST_F(ChallengeMenuTest, TheLevelsGoalLineIsTheWeeksGoalWithItsIcon) {
    // Two tickets, because the challenge is started a second time in German below.
    ASSERT_NO_FATAL_FAILURE(StartThisWeek(2));
    EXPECT_EQ(f.LabelText("ObjectiveText"), "Gather 1000  <sprite name=\"wood\"> as fast as you can");
    EXPECT_TRUE(f.Showing("ObjectiveText"));

    // In another language, in its words.
    f.e.LoadSceneNow(kMenuSceneName);
    f.e.Step(0);
    // Switched while the menu is open; the level started afterwards has to build its goal line in
    // the new language.
    ASSERT_TRUE(f.text.SetLanguage("German"));
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Press("StartChallenge"));
    Settle();
    ASSERT_TRUE(InGame());
    EXPECT_EQ(f.LabelText("ObjectiveText"), "Sammle 1000  <sprite name=\"wood\"> so schnell du kannst");
}

TEST_F(ChallengeMenuTest, WithoutARecordThePanelSaysSoAndTheStartRefuses) {
    // No week files are put in place, so the menu finds no record. The three tickets make sure
    // that the refusal is not about a missing ticket.
    OpenMenuWithTickets(3);
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    EXPECT_TRUE(f.Showing("NoChallengeNotice"));
    EXPECT_FALSE(f.Showing("ChallengeDetails"));
    EXPECT_EQ(f.menu().ChallengeStartRefusal(), "there is no challenge this week");
    ASSERT_TRUE(f.Press("StartChallenge"));
    f.e.Advance(0.15);
    // The same shake as without a ticket; only the refusal text tells the two apart.
    EXPECT_NEAR(StartButtonTurn(), -3, 0.01);
    Settle();
    EXPECT_FALSE(InGame());
    EXPECT_EQ(Tickets(), 3);
}

TEST_F(ChallengeMenuTest, APanelWithARecordDescribesTheWeek) {
    ShipWeeks();
    OpenMenuWithTickets(1);
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    EXPECT_TRUE(f.Showing("ChallengeDetails"));
    EXPECT_FALSE(f.Showing("NoChallengeNotice"));
    EXPECT_EQ(f.LabelText("challengeHeaderText"), "Weekly challenge 52");
    EXPECT_EQ(f.LabelText("challengeStartingYearText"), "1900 BC");
    EXPECT_EQ(f.LabelText("challengeObjectiveText"),
              "Gather 1000  <sprite name=\"wood\"> as fast as you can");
    // Week 52 has fire and plague, no flood.
    EXPECT_TRUE(f.Showing("challengeFireIndicator"));
    EXPECT_TRUE(f.Showing("challengePlagueIndicator"));
    EXPECT_FALSE(f.Showing("challengeWaterIndicator"));
}

TEST_F(ChallengeMenuTest, AContinuedSaveFromAnEarlierWeekPlaysThatWeek) {
    // The single ticket is used up by this start, so continuing later has to work with none.
    ASSERT_NO_FATAL_FAILURE(StartThisWeek(1));
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    const std::string saved = *f.files.ReadText("/data/challenge_save.json");
    // A search in the raw text: both keys must stand next to each other, in this order and without
    // spaces.
    EXPECT_NE(saved.find("\"challengeWeek\":52,\"challengeWeekYear\":2026"), std::string::npos);

    // Two weeks later the menu holds week 1's record; the save goes on with week 52's.
    f.clock.Set(*engine::DateTime::ParseIso("2027-01-05T10:00:00"));
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    // With a save present, the same button leads to the choice of continuing instead of straight
    // to the challenge panel.
    ASSERT_TRUE(f.Showing("loadLevelPanel"));
    ASSERT_TRUE(f.Press("LoadCampaign"));
    Settle();
    ASSERT_TRUE(InGame());
    const ChallengeMapData week52 = Record(52);
    EXPECT_EQ(GameManager::current->woodGoal, week52.woodGoal);
    // The level must not mix the two records: taking week 1's goal from the menu would leave this
    // one set.
    EXPECT_EQ(GameManager::current->faithGoal, 0);  // week 1's goal
    EXPECT_EQ(SceneTransferObject::current->challengeWeek, 52);
    EXPECT_EQ(SceneTransferObject::current->challengeWeekYear, 2026);
    EXPECT_EQ(f.LabelText("ObjectiveText"), "Gather 1000  <sprite name=\"wood\"> as fast as you can")
        << "the goal of the save's week, not of this one";
    EXPECT_EQ(Tickets(), 0);  // continuing costs no ticket
}

TEST_F(ChallengeMenuTest, AChallengeSaveStaysWhileThePanelIsLookedAtAndTheStartAsksBeforeItGoes) {
    // One ticket goes into the game that is saved, the other into the new start at the end.
    ASSERT_NO_FATAL_FAILURE(StartThisWeek(2));
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    f.OpenMenu();
    const std::string path = "/data/challenge_save.json";
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Showing("loadLevelPanel"));
    ASSERT_TRUE(f.Press("ChallangePanelOpen")) << "the load panel's Start afresh";
    EXPECT_TRUE(f.Showing("challengePanel"));
    ASSERT_TRUE(f.Press("OpenChallengeLeaderboardPanel"));
    ASSERT_TRUE(f.Press("CloseChallengeLeaderboardPanel"));
    EXPECT_TRUE(f.files.Exists(path)) << "the panel and its boards lose nothing";

    ASSERT_TRUE(f.Press("StartChallenge"));
    ASSERT_TRUE(f.Showing("saveLossPanel"));
    // The space between the number and the word is a non-breaking one, so an ordinary space in the
    // expected text would not match.
    EXPECT_EQ(f.LabelText("saveLossText"), "Your challenge of week 52, 0\u00a0years in, will be lost.");
    // Keeping the save leads back to the challenge panel with nothing spent: the ticket is still
    // there and so is the file.
    ASSERT_TRUE(f.Press("KeepSave"));
    EXPECT_TRUE(f.files.Exists(path));
    EXPECT_EQ(Tickets(), 1);
    EXPECT_TRUE(f.Showing("challengePanel"));

    ASSERT_TRUE(f.Press("StartChallenge"));
    ASSERT_TRUE(f.Press("LetSaveGo"));
    // The file is gone as soon as the loss is confirmed, before the new level has loaded.
    EXPECT_FALSE(f.files.Exists(path));
    Settle();
    ASSERT_TRUE(InGame());
    EXPECT_EQ(Tickets(), 0);
    // The new game must start fresh and not pick up the progress just given up.
    EXPECT_EQ(SceneTransferObject::current->savedGame, nullptr);
}

TEST_F(ChallengeMenuTest, WithoutATicketTheStartShakesBeforeAskingAboutTheSave) {
    ShipWeeks();
    // This one ticket pays for the game that is saved, so the second start finds none.
    OpenMenuWithTickets(1);
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Press("StartChallenge"));
    Settle();
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Press("ChallangePanelOpen"));
    ASSERT_TRUE(f.Press("StartChallenge"));
    // The ticket is checked before the question about the save. In the other order a player could
    // give up a save for a start that is then refused.
    EXPECT_FALSE(f.Showing("saveLossPanel")) << "there is nothing to start";
    f.e.Advance(0.15);
    EXPECT_NEAR(StartButtonTurn(), -3, 0.01);
    EXPECT_TRUE(f.files.Exists("/data/challenge_save.json"));
}

// Where the week files come by URL (the web build), a save from an earlier week fetches that week's
// own file: the load panel opens once it has arrived, and with no server to fetch it from the save is
// kept instead of thrown away.
TEST(ChallengeByUrlTest, AnEarlierWeeksSaveFetchesItsOwnWeekFile) {
    struct Case {
        const char* what;
        bool reachable;
    };
    for (const Case c : {Case{"the file arrives", true}, Case{"no server answers", false}}) {
        SCOPED_TRACE(c.what);
        // With a base URL the fixture's week files come over HTTP. A new fixture per case keeps
        // the save and the settings of the first from reaching the second.
        MenuSceneFixture f(2027, "https://app.example/streaming");
        engine::FakeHttpClient http;
        f.e.services.http = &http;
        http.Route("https://app.example/streaming/52.json", 200, ShippedWeek(52));
        http.Route("https://app.example/streaming/1.json", 200, ShippedWeek(1));
        settings::Set(f.settings, settings::welcomeTickets, 1);
        settings::Set(f.settings, settings::playerName, "Nefer");
        f.OpenMenu();
        ASSERT_TRUE(f.user().AddResource(CurrencyType::ticket, 1));
        // The record has to be there before the start is pressed, or the challenge would be
        // refused as missing.
        f.e.Step(0);  // this week's file arrives
        ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
        ASSERT_TRUE(f.Press("StartChallenge"));
        f.e.Step(0);
        f.e.Step(0);
        f.e.Advance(0.15);
        ASSERT_EQ(f.e.sceneName(), kGameSceneName);
        ASSERT_TRUE(SaveManager::current->SaveLevel());

        // Two weeks later: the menu fetches week 1's file, and week 52's for the save.
        f.clock.Set(*engine::DateTime::ParseIso("2027-01-05T10:00:00"));
        // Week 52's file was already fetched for the first start. Clearing the list makes the
        // search below count only requests made from here on.
        http.ClearRequests();
        if (!c.reachable) {
            // Only the save's own week fails; this week's file still arrives. The panel must
            // therefore wait for week 52 and not settle for week 1.
            http.ClearRoutes();
            http.Route("https://app.example/streaming/1.json", 200, ShippedWeek(1));
            http.RouteFailure("https://app.example/streaming/52.json", "Could not connect to server");
        }
        f.OpenMenu();
        bool asked = false;
        for (const auto& r : http.Requests())
            asked = asked || r.url == "https://app.example/streaming/52.json";
        EXPECT_TRUE(asked) << "the save's own week file is fetched";
        // Tapped before it has arrived: nothing is thrown away, the panel waits.
        ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
        EXPECT_TRUE(f.files.Exists("/data/challenge_save.json"));
        f.e.Step(0);
        f.e.Step(0);
        EXPECT_TRUE(f.files.Exists("/data/challenge_save.json"));
        // The load panel opens only when the save's record is there.
        EXPECT_EQ(f.Showing("loadLevelPanel"), c.reachable);
        if (!c.reachable) {
            // The wait is logged, and the rest of the loop, which continues the save, does not
            // apply to this case.
            EXPECT_TRUE(engine::Log::Contains("waits for its week's record"));
            continue;
        }
        ASSERT_TRUE(f.Press("LoadCampaign"));
        f.e.Step(0);
        f.e.Step(0);
        f.e.Advance(0.15);
        ASSERT_EQ(f.e.sceneName(), kGameSceneName);
        // Week 52's goal, although the menu itself now holds week 1's record.
        EXPECT_EQ(GameManager::current->woodGoal, Record(52).woodGoal);
        EXPECT_EQ(SceneTransferObject::current->challengeWeek, 52);
    }
}

TEST_F(ChallengeMenuTest, AMenuLeftOpenAcrossMondayPlaysSavesAndContinuesTheWeekItShows) {
    ShipWeeks();
    f.clock.Set(*engine::DateTime::ParseIso("2026-12-27T23:59:00"));  // Sunday of week 52
    OpenMenuWithTickets(1);
    // The clock passes midnight without the menu being opened again, so it goes on holding the
    // record it read on Sunday.
    f.clock.Set(*engine::DateTime::ParseIso("2026-12-28T00:01:00"));  // Monday of week 53
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    EXPECT_EQ(f.LabelText("challengeHeaderText"), "Weekly challenge 52") << "the record on show";
    ASSERT_TRUE(f.Press("StartChallenge"));
    Settle();
    ASSERT_TRUE(InGame());
    const ChallengeMapData week52 = Record(52);
    EXPECT_EQ(GameManager::current->woodGoal, week52.woodGoal);
    EXPECT_EQ(SceneTransferObject::current->challengeWeek, 52);
    // Built from the week of the record, 52 x 10000 + 2026, although the clock already stands in
    // week 53.
    EXPECT_EQ(SceneTransferObject::current->challengeWeekID, 522026) << "the board of the day it was begun";
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    const std::string saved = *f.files.ReadText("/data/challenge_save.json");
    // The save has to carry the id as well, since the clock can no longer supply it later.
    EXPECT_NE(saved.find("\"challengeWeek\":52,\"challengeWeekYear\":2026,\"challengeWeekID\":522026"),
              std::string::npos)
        << saved;

    // Continued in week 53: week 52's map with week 52's goal and disasters, not week 53's.
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Press("LoadCampaign"));
    Settle();
    ASSERT_TRUE(InGame());
    EXPECT_EQ(GameManager::current->woodGoal, week52.woodGoal);
    EXPECT_EQ(GameManager::current->popGoal, 0) << "week 53's goal";
    // The disasters come from the same record as the goal; both are checked so that a mixture of
    // two weeks would show.
    EXPECT_EQ(SceneTransferObject::current->currentLevelTemplate->initialFireCount, week52.initialFireCount);
    EXPECT_EQ(SceneTransferObject::current->challengeWeek, 52);
}

TEST_F(ChallengeMenuTest, AWeek53ChallengeContinuedOnTheFirstOfJanuaryQueuesUnderThatDaysWeekId) {
    // 1 January 2027 lies in ISO week 53 of 2026, and its week id is 532027, as the menu shows.
    ShipWeeks();
    f.clock.Set(*engine::DateTime::ParseIso("2027-01-01T10:00:00"));
    // The id takes the calendar year of the day: 53 x 10000 + 2027 = 532027. Both ways of
    // finishing must queue the same one.
    for (bool quitFirst : {false, true}) {
        SCOPED_TRACE(quitFirst ? "quit and continued" : "won in one go");
        // Both passes share one fixture, so the first pass's result is removed; otherwise the
        // second could pass without queuing anything.
        settings::Set(f.settings, settings::resultToSend, "");
        OpenMenuWithTickets(1);
        ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
        ASSERT_TRUE(f.Press("StartChallenge"));
        Settle();
        ASSERT_TRUE(InGame());
        if (quitFirst) {
            ASSERT_TRUE(SaveManager::current->SaveLevel());
            f.OpenMenu();
            ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
            ASSERT_TRUE(f.Press("LoadCampaign"));
            Settle();
            ASSERT_TRUE(InGame());
        }
        GameManager::current->popGoal = 1;  // met at once
        // Enough game time for the level to notice that its goal is met and to finish.
        f.e.Advance(2.0);
        ASSERT_TRUE(GameManager::current->isCompleted);
        // Only the start of the queued text is compared, a semicolon, the id and an underscore;
        // what follows is left open.
        EXPECT_EQ(settings::Get(f.settings, settings::resultToSend).rfind(";532027_", 0), 0u)
            << settings::Get(f.settings, settings::resultToSend);
        EXPECT_FALSE(f.files.Exists("/data/challenge_save.json")) << "the won challenge leaves no save";
    }
}

TEST_F(ChallengeMenuTest, ACampaignSaveCarriesNoWeek) {
    OpenMenuWithTickets(0);
    f.StartFromMenu(0);
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    // The week fields belong to challenge saves alone and must not be written here, not even
    // empty.
    EXPECT_EQ(f.files.ReadText("/data/campaign_save.json")->find("challengeWeek"), std::string::npos);
}

TEST_F(ChallengeMenuTest, ASaveWithoutItsWeekIsThisWeeks) {
    ShipWeeks();
    OpenMenuWithTickets(1);
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Press("StartChallenge"));
    Settle();
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    engine::Json save = engine::Json::parse(*f.files.ReadText("/data/challenge_save.json"));
    // Makes a save that lacks the week and its year; the other fields stay as they were written.
    save.erase("challengeWeek");
    save.erase("challengeWeekYear");
    ASSERT_TRUE(f.files.SetFile("/data/challenge_save.json", save.dump()));

    f.clock.Set(*engine::DateTime::ParseIso("2027-01-05T10:00:00"));
    f.OpenMenu();
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Press("LoadCampaign"));
    Settle();
    ASSERT_TRUE(InGame());
    // With no week in the save, the one current when it is continued applies: on 5 January 2027
    // that is week 1, not week 52 in which it was started.
    EXPECT_EQ(GameManager::current->faithGoal, Record(1).faithGoal);
    EXPECT_EQ(SceneTransferObject::current->challengeWeek, 1);
}

TEST_F(ChallengeMenuTest, WithABoxToChooseTheStartOpensTheStartBonusPanelWithTheChallengesPlayButton) {
    ShipWeeks();
    settings::SetCurrencyCount(f.settings, CurrencyType::wood, 1);
    OpenMenuWithTickets(1);
    // Stands for a bonus left over from an earlier choice. Opening the selection has to reset it,
    // or it would be granted without a box being spent.
    SceneTransferObject::current->SetBonus(CurrencyType::wood, 50);
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    ASSERT_TRUE(f.Press("StartChallenge"));
    // With a box in stock, the first press only opens the selection; the level starts from that
    // panel's own play button.
    EXPECT_FALSE(InGame());
    EXPECT_TRUE(f.Showing("boxSelectionPanel"));
    EXPECT_TRUE(f.Showing("playButtonChallenge"));
    EXPECT_FALSE(f.Showing("playButtonCampaign"));
    EXPECT_EQ(SceneTransferObject::current->GetBonus(CurrencyType::wood), 0);  // earlier choices undone
    EXPECT_EQ(Tickets(), 1);  // taken only when the challenge starts
    ASSERT_TRUE(f.Press("SelectBox.wood"));
    ASSERT_TRUE(f.Press("playButtonChallenge"));
    Settle();
    EXPECT_TRUE(InGame());
    EXPECT_EQ(Tickets(), 0);
    // Box and ticket are both spent at the real start, so turning back before it costs nothing.
    EXPECT_EQ(settings::GetCurrencyCount(f.settings, CurrencyType::wood), 0)
        << "the box is taken with the ticket";
}

TEST_F(ChallengeMenuTest, ANewPlayerGetsTheWelcomeTicketsOnce) {
    f.OpenMenu();
    EXPECT_EQ(Tickets(), 3);
    EXPECT_EQ(f.LabelText("ticketCountText"), "3");
    // Spends the whole gift, so the second opening meets a player with no tickets who has had them
    // before.
    ASSERT_TRUE(f.user().AddResource(CurrencyType::ticket, -3));
    f.OpenMenu();
    // The gift depends on the remembered setting and not on the number held, so it is not given
    // again at zero.
    EXPECT_EQ(Tickets(), 0);
}

TEST_F(ChallengeMenuTest, TheStartButtonLooksDullWithoutATicket) {
    OpenMenuWithTickets(0);
    ASSERT_TRUE(f.Press("OpenChallengeStartOptions"));
    auto* image = f.menu().startChallengeButton->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, f.sprites.Get("button_inactive"));
    ASSERT_TRUE(f.user().AddResource(CurrencyType::ticket, 1));
    // One step is enough for the button to follow the new count; the panel does not have to be
    // opened again.
    f.e.Step(0);
    EXPECT_EQ(image->sprite, f.sprites.Get("button"));
}

}  // namespace
}  // namespace kemet
