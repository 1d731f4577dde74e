// The win screen says what the win gave and promises nothing it does not pay: a first win, a new best
// time (with the one it beats) or the best that stays; the place on the board once the server has
// answered (sending, the place, on the board without one, or waiting for the server); the region the
// first win opened (to play, to buy, or the end of the campaign). No scarab is shown: none is paid.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "model/ChallengeMapData.h"
#include "model/SettingsKeys.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/TimeSystem.h"
#include "scenes/GameScene.h"
#include "scenes/LevelCatalogue.h"
#include "support/FakeHttpClient.h"
#include "support/GameSceneFixture.h"
#include "ui/WinResults.h"

namespace kemet {
namespace {

// The place tests append the script's path straight to this address, so the trailing slash has to
// stay.
constexpr const char* kBase = "https://scores.test/";

using Result = GameManager::VictoryResult;

// Builds a campaign result by hand, with no game run. Times are tenths of game seconds, and best
// follows from newBest: (0, false, true, 7200, 400) gives a best of 400, while (0, false, false,
// 1080, 4000) keeps 1080. The caller must pass flags that agree with the times, as nothing here
// compares them.
Result Campaign(int32_t level, bool firstWin, bool newBest, int32_t previous, int32_t run) {
    Result r;
    r.levelID = level;
    r.kept = true;
    r.firstWin = firstWin;
    r.newBest = newBest;
    r.previousBest = previous;
    r.run = run;
    r.best = newBest ? run : previous;
    return r;
}

TEST(WinResultsTest, TheLinesSayWhatTheWinGaveInTheLanguagesWords) {
    fixtures::GameSceneFixture f;
    const engine::Localization* text = &f.text;
    ASSERT_TRUE(f.text.SetLanguage("English"));
    EXPECT_EQ(WinResults::BestLine(Campaign(0, true, true, 0, 400), text),
              "Your first win here: a best time to beat.");
    // 360 tenths make one game year, so 7200 reads as 20.0 and the 1080 below as 3.0. The no-break
    // space keeps number and unit on one line.
    EXPECT_EQ(WinResults::BestLine(Campaign(0, false, true, 7200, 400), text),
              "A new best time! It was 20.0\u00a0years.");
    EXPECT_EQ(WinResults::BestLine(Campaign(0, false, false, 1080, 4000), text),
              "Your best time stays 3.0\u00a0years.");
    // Flagged as a first win and a new best, so the empty line can come from kept alone.
    Result unkept = Campaign(0, true, true, 0, 400);
    unkept.kept = false;
    EXPECT_EQ(WinResults::BestLine(unkept, text), "") << "nothing is claimed that was not stored";

    // The first flag picks the week's board over the region's, the second says whether the server
    // has the time, and the place stays empty when none was given.
    EXPECT_EQ(WinResults::PlaceLine(false, false, std::nullopt, text),
              "The board gets your time when its server answers.");
    EXPECT_EQ(WinResults::PlaceLine(false, true, std::nullopt, text), "Your time is on the board.");
    EXPECT_EQ(WinResults::PlaceLine(false, true, SendScore::BoardPlace{3, 1234}, text),
              "Place 3 on the region's board.");
    EXPECT_EQ(WinResults::PlaceLine(true, true, SendScore::BoardPlace{12, 1234}, text),
              "Place 12 on this week's board.");
    // The run of 1300 is slower than the 1234 on the board, so the board's time is shown: 1234 /
    // 360 = 3.43, printed as 3.4. An equal time, as in the next case, counts as the week's best.
    EXPECT_EQ(WinResults::WeekBestLine(1300, {2, 1234}, text), "Your best this week stays 3.4\u00a0years.");
    EXPECT_EQ(WinResults::WeekBestLine(1234, {2, 1234}, text), "Your best time this week!");

    // The last flag tells a region open to play from one still to be bought. The name is a
    // localization key, which is why the Russian case can show it as Бусирис.
    const WinResults::NextRegion busiris{true, "busiris.name", true};
    const WinResults::NextRegion desert{true, "easterndesert.name", false};
    EXPECT_EQ(WinResults::NextLine(Campaign(0, true, true, 0, 400), busiris, text),
              "Busiris is open: play it next.");
    EXPECT_EQ(WinResults::NextLine(Campaign(4, true, true, 0, 400), desert, text),
              "Eastern Desert can now be bought on the map.");
    EXPECT_EQ(WinResults::NextLine(Campaign(8, true, true, 0, 400), {}, text),
              "Every region of Kemet is won!");
    EXPECT_EQ(WinResults::NextLine(Campaign(0, false, true, 900, 400), busiris, text), "")
        << "a replay opens nothing new";

    // The years in the form a number with decimals takes.
    ASSERT_TRUE(f.text.SetLanguage("Russian"));
    EXPECT_EQ(WinResults::BestLine(Campaign(0, false, false, 1080, 4000), text),
              "Лучшее время остаётся: 3.0\u00a0года.");
    EXPECT_EQ(WinResults::NextLine(Campaign(0, true, true, 0, 400), busiris, text),
              "Открыт регион «Бусирис».");
    ASSERT_TRUE(f.text.SetLanguage("Czech"));
    EXPECT_EQ(WinResults::BestLine(Campaign(0, false, true, 7200, 400), text),
              "Nový nejlepší čas! Předtím 20.0\u00a0roku.");
    ASSERT_TRUE(f.text.SetLanguage("German"));
    EXPECT_EQ(WinResults::PlaceLine(false, true, SendScore::BoardPlace{3, 1234}, text),
              "Platz 3 in der Rangliste der Region.");
}

// Declared first so it outlives the engine's routines that wait on it.
struct HttpFirst {
    engine::FakeHttpClient http;
};

// Bases are built left to right and destroyed in reverse, so this order keeps the fake client
// alive until the engine is gone. As a member of WinGame it would be destroyed before the fixture.
struct WinGame : HttpFirst, fixtures::GameSceneFixture {
    // online: a score server that takes the upload, with a name to send it under.
    explicit WinGame(bool online = false) {
        if (!online) return;
        e.services.http = &http;
        settings::Set(settings, settings::scoreServer, kBase);
        settings::Set(settings, settings::playerName, "Tiye");
        settings::Set(settings, settings::playerID, 123456);
        http.Route(kBase, 200, "ok");
    }
    // The region won after `seconds` of game time; the victory's routine and the upload have their
    // frames.
    void Win(int32_t level, double seconds = 0) {
        // A failed ASSERT_TRUE here leaves Win alone, not the test that called it, so the caller's
        // own expectations still run.
        ASSERT_TRUE(Start(level));
        // Set once the level runs and before the win, since the run's time comes from this clock:
        // 400 seconds become a run of 4000 tenths.
        if (seconds > 0) TimeSystem::current->seconds = static_cast<float>(seconds);
        // Lowering the goal lets the game find it met by itself, so the victory takes its normal
        // course instead of being set by hand.
        GameManager::current->foodGoal = 1;
        e.Advance(1.5);
        ASSERT_TRUE(GameManager::current->isCompleted);
    }
    // A missing object or label gives a marker text in place of a null dereference. The marker is
    // not empty, so a test expecting "" also fails when the label is gone.
    std::string Line(const char* name) const {
        engine::Object* o = e.Find(name, true);
        auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
        return l ? l->text : "<no label " + std::string(name) + ">";
    }
    void ExpectNoPayment() const {
        for (const char* name : {"rewardText", "winPlaceText", "winNextText"})
            EXPECT_EQ(Line(name).find("<sprite"), std::string::npos) << name << ": " << Line(name);
        EXPECT_EQ(settings::Get(settings, settings::scarabCount), 0) << "a win pays no scarabs";
    }
};

TEST(WinResultsTest, AFirstWinOfflineSaysItsBestTheBoardToComeAndTheRegionItOpened) {
    WinGame f;
    f.Win(0);
    EXPECT_EQ(f.Line("rewardText"), "Your first win here: a best time to beat.");
    EXPECT_EQ(f.Line("winPlaceText"), "The board gets your time when its server answers.");
    EXPECT_EQ(f.Line("winNextText"), "Busiris is open: play it next.");
    f.ExpectNoPayment();
}

TEST(WinResultsTest, AReplaySaysWhetherTheBestTimeMovedAndOpensNothing) {
    struct Case {
        const char* what;
        int32_t stored;  // tenths of game seconds
        double seconds;
        const char* best;
    };
    const Case cases[] = {
        {"slower", 1080, 400, "Your best time stays 3.0\u00a0years."},
        {"faster", 7200, 400, "A new best time! It was 20.0\u00a0years."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinGame f;
        // Stored before the level starts, so the win counts as a replay. The run of 400 seconds is
        // 4000 tenths: slower than 1080 (3.0 years), faster than 7200 (20.0 years).
        settings::SetRegionResult(f.settings, "saqqara.name", c.stored);
        f.Win(0, c.seconds);
        EXPECT_EQ(f.Line("rewardText"), c.best);
        EXPECT_EQ(f.Line("winNextText"), "");
        f.ExpectNoPayment();
    }
}

TEST(WinResultsTest, TheRegionAfterIsToPlayToBuyOrTheEndOfTheCampaign) {
    struct Case {
        int32_t level;
        const char* next;
    };
    for (const Case& c :
         {Case{3, "Giza is open: play it next."}, Case{4, "Eastern Desert can now be bought on the map."},
          Case{8, "Every region of Kemet is won!"}}) {
        SCOPED_TRACE(c.level);
        WinGame f;
        f.Win(c.level);
        EXPECT_EQ(f.Line("winNextText"), c.next);
    }
    {
        WinGame bought;
        // Bought ahead of the win, the region after level 4 reads as open instead of for sale.
        settings::SetRegionUnlock(bought.settings, "easterndesert.name", settings::kRegionBought);
        bought.Win(4);
        EXPECT_EQ(bought.Line("winNextText"), "Eastern Desert is open: play it next.");
    }
}

TEST(WinResultsTest, ThePlaceComesWhenTheServerHasTheTimeAndSaysWhere) {
    {
        WinGame f(true);
        // Entries end with a comma and hold region, place and time. Region 1 comes first with
        // place 9, so taking the first entry instead of region 0's would show 9 rather than 3.
        f.http.Route(std::string(kBase) + "kevrit-hs/get_player_position_kevrit.php", 200,
                     "1;9;99,0;3;1234,");
        ASSERT_TRUE(f.Start(0));
        // Held after the start and before the win, so the upload stays unanswered and the sending
        // line can be seen. Win would run past this point in one go, so its steps are spelled out
        // here.
        f.http.SetHeld(true);
        GameManager::current->foodGoal = 1;
        f.e.Advance(1.5);
        EXPECT_EQ(f.Line("winPlaceText"), "Sending your time to the board...");
        f.http.SetHeld(false);
        f.e.Advance(0.1);
        EXPECT_EQ(f.Line("winPlaceText"), "Place 3 on the region's board.");
        f.ExpectNoPayment();
    }
    // A server that has the time but gives no place for it, and one that is not reached. (One game
    // at a time: the managers are the process's.)
    {
        WinGame silent(true);
        silent.Win(0);
        EXPECT_EQ(silent.Line("winPlaceText"), "Your time is on the board.");
    }
    {
        WinGame away(true);
        away.http.RouteFailure(kBase, "Could not connect");
        away.Win(0);
        EXPECT_EQ(away.Line("winPlaceText"), "The board gets your time when its server answers.");
    }
}

// Reads the week's file whole and returns the parsed data in the shared pointer that the scene
// transfer takes. The week must have a file that parses, because the value is dereferenced at
// once.
std::shared_ptr<ChallengeMapData> ShippedWeek(int week) {
    std::ifstream in(fixtures::kContentDir / "streaming" / (std::to_string(week) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<ChallengeMapData>(*engine::FromJson<ChallengeMapData>(text.str()).value);
}

TEST(WinResultsTest, AChallengesPlaceAndWeekBestComeFromItsWeeksBoard) {
    struct Case {
        const char* reply;  // score;position
        const char* best;
        const char* place;
    };
    // The first reply holds a best of one tenth, 1/360 of a year, which prints as 0.0 and beats
    // the run. The second holds 99999, far slower than the run, so the run itself is the week's
    // best.
    const Case cases[] = {
        {"1;4", "Your best this week stays 0.0\u00a0years.", "Place 4 on this week's board."},
        {"99999;2", "Your best time this week!", "Place 2 on this week's board."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        WinGame f(true);
        f.http.Route(std::string(kBase) + "kevrit-hs/get_player_position_campaign_kevrit.php", 200, c.reply);
        SceneTransferObject* transfer = SceneTransferObject::current;
        LevelTemplate* challenge = f.levels->Get(-1);
        transfer->currentLevelTemplate = challenge;
        transfer->isChallenge = true;
        transfer->challengeData = ShippedWeek(52);
        challenge->FillTemplateFromChallengeData();
        ASSERT_TRUE(f.e.LoadScene(kGameSceneName));
        // Zero-length steps give the new scene its first frames before game time moves.
        f.e.Step(0);
        f.e.Step(0);
        f.e.Advance(0.15);
        // Week 52 asks for wood, not food, so this is the goal to lower.
        GameManager::current->woodGoal = 1;
        f.e.Advance(1.5);
        ASSERT_TRUE(GameManager::current->isCompleted);
        EXPECT_EQ(f.Line("rewardText"), c.best);
        EXPECT_EQ(f.Line("winPlaceText"), c.place);
        EXPECT_EQ(f.Line("winNextText"), "") << "a challenge opens no region";
        f.ExpectNoPayment();
    }
}

}  // namespace
}  // namespace kemet
