// The menu's daily and weekly quests on the real menu scene and the shipped pools: drawn once a day
// and once an ISO week, restored in between, the button lit when something waits, the countdowns, and
// claiming that pays once whatever the player taps or the system kills.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "quests/QuestManager.h"
#include "quests/SingleQuest.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"

using namespace kemet;
using kemet::fixtures::MenuSceneFixture;

namespace {

// The parsed result is dereferenced without a check, so the text has to be a valid ISO date and
// time such as 2026-12-23T09:00:00.
engine::DateTime At(const char* iso) {
    return *engine::DateTime::ParseIso(iso);
}

// The accessors look up QuestManager::current on each call, so after Reopen they give the quests
// of the new menu. A SingleQuest reference taken earlier belongs to the menu before it; copy out
// what must outlive a Reopen, as the first test does with the quest names.
struct Menu : MenuSceneFixture {
    QuestManager& quests() const { return *QuestManager::current; }
    SingleQuest& daily() const { return *quests().dailyQuest; }
    SingleQuest& weekly() const { return *quests().weeklyQuest; }
    // The menu built anew, as after a game or a restart of the app.
    void Reopen() {
        // Cleared before the menu is built, so that Log::Contains afterwards sees what this
        // opening wrote and not the lines of an earlier one.
        engine::Log::Clear();
        OpenMenu();
    }
};

// One moment and the countdown expected for it. With daily true the target is the end of that day,
// otherwise the end of the ISO week; text is hours:minutes:seconds without leading zeros.
struct CountdownCase {
    const char* name;
    const char* now;
    bool daily;
    const char* text;
};

}  // namespace

// The class takes a parameter for the countdown table, yet most tests here are TEST_F: those run
// once and must not call GetParam, which has a value in the TEST_P case alone.
class QuestManagerTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_F(QuestManagerTest, TheFirstLaunchDrawsBothAndTheSameDayRestoresThem) {
    Menu f;
    f.clock.Set(At("2026-12-23T09:00:00"));
    f.Reopen();
    EXPECT_EQ(settings::Get(f.settings, settings::dailyDate), "23.12.2026");
    // 23 December 2026 is a Wednesday and day 357 of the year, so its ISO week is (357 - 3 + 10) /
    // 7 = 52.
    EXPECT_EQ(settings::Get(f.settings, settings::weeklyDate), 52);
    EXPECT_EQ(settings::Get(f.settings, settings::newQuest), 1);
    EXPECT_TRUE(f.quests().isActive) << "new quests light the button";
    // Copied as strings, because the quests they come from are replaced by the next Reopen.
    const std::string dailyName = f.daily().questName, weeklyName = f.weekly().questName;
    // One step of progress is stored while the menu is open; the menu built next has to read it
    // back for the same quest.
    settings::SetQuestGoal(f.settings, dailyName, 1);

    f.clock.Set(At("2026-12-23T21:00:00"));
    f.Reopen();
    EXPECT_TRUE(engine::Log::Contains("Existing quest"));
    EXPECT_TRUE(engine::Log::Contains("Existing weekly quest"));
    EXPECT_EQ(f.daily().questName, dailyName);
    EXPECT_EQ(f.weekly().questName, weeklyName);
    // The draw decides which text is right. A quest that needs more than 1 shows its progress,
    // such as 1/3; one that needs just 1 is already done and shows the time left, from 21:00:00 to
    // 23:59:59, which is 2:59:59.
    EXPECT_EQ(f.LabelText("progressText.daily"),
              f.daily().goalCount > 1 ? "1/" + std::to_string(f.daily().goalCount) : "2:59:59");
}

// The target meets the description's words in their plural form: one tax office, three tax offices.
TEST_F(QuestManagerTest, TheDescriptionTakesThePluralFormOfItsTarget) {
    Menu f;
    f.OpenMenu();
    SingleQuest& q = f.daily();
    ASSERT_NE(q.questDescriptionText, nullptr);
    struct Case {
        const char* language;
        const char* description;
        int32_t target;
        const char* text;
    };
    const Case cases[] = {
        {"English", "quest.taxQ", 1, "Open 1 tax office."},
        {"English", "quest.taxQ", 3, "Open 3 tax offices."},
        {"English", "quest.goldminesQ", 1, "Build 1 gold mine."},
        {"German", "quest.villaQ", 1, "Errichte 1 Prachtvilla."},
        {"German", "quest.villaQ", 2, "Errichte 2 Prachtvillen."},
        {"Spanish", "quest.treesQ", 1, "Tala 1 árbol."},
        {"Czech", "quest.treesQ", 1, "Pokácej stromy: 1"},
        {"Russian", "quest.boatsWQ", 5, "Постройте на этой неделе корабли: 5"},
    };
    // The drawn quest's description and target are overwritten and shown again, so each wording
    // can be tried whatever the draw gave. The language has to be set before DisplayQuest, which
    // builds the text.
    for (const Case& c : cases) {
        ASSERT_TRUE(f.text.SetLanguage(c.language));
        q.questDescription = c.description;
        q.goalCount = c.target;
        q.DisplayQuest();
        EXPECT_EQ(q.questDescriptionText->text, c.text) << c.language;
    }
}

// A new player gets only quests of Saqqara: no gold mines, cures or apothecaries before Abu Rawash can
// be played; once Busiris is won (and Abu Rawash, owned from the start, opens) they come into the draw.
TEST_F(QuestManagerTest, NewQuestsComeOnlyFromTheRegionsThePlayerCanPlay) {
    Menu f;
    // Opens the menu once on each of the given days and gathers the names of both quests. Each
    // call starts again on Monday 4 January 2027; 120 days reach 18 Mondays and so 18 ISO weeks,
    // 60 days reach 9.
    auto drawnOver = [&](int days) {
        std::set<std::string> names;
        engine::DateTime day = At("2027-01-04T09:00:00");  // a Monday
        for (int i = 0; i < days; ++i, day = day.AddSeconds(24 * 3600)) {
            f.clock.Set(day);
            f.Reopen();
            names.insert(f.daily().questName);
            names.insert(f.weekly().questName);
        }
        return names;
    };
    const std::set<std::string> abuRawash = {"goldminesQ", "cureQ", "apothecaryWQ"};
    const std::set<std::string> early = drawnOver(120);
    for (const std::string& name : abuRawash)
        EXPECT_EQ(early.count(name), 0u) << name << " drawn for a player who cannot play Abu Rawash";
    // Without this floor a draw stuck on one quest would pass the loop above. QuestReachTest lists
    // nine quests that start in Saqqara, so 7 leaves room for two that chance leaves out.
    EXPECT_GE(early.size(), 7u) << "the others are all drawn in time";

    settings::SetRegionResult(f.settings, "saqqara.name", 1000);
    // A result in Saqqara alone must not bring the three quests in; the next result, in Busiris,
    // is the one that does.
    const std::set<std::string> stillEarly = drawnOver(60);
    for (const std::string& name : abuRawash)
        EXPECT_EQ(stillEarly.count(name), 0u) << name << ": Busiris is open, Abu Rawash not yet";
    settings::SetRegionResult(f.settings, "busiris.name", 1500);
    const std::set<std::string> later = drawnOver(120);
    for (const std::string& name : abuRawash)
        EXPECT_EQ(later.count(name), 1u) << name << " never drawn once Abu Rawash can be played";
}

// A quest drawn today stays today's quest when the player can no longer be given it (the campaign was
// reset since): neither a crash nor a silent change of the quest on show.
TEST_F(QuestManagerTest, AQuestDrawnEarlierStaysWhenItsRegionIsNoLongerOpen) {
    Menu f;
    // Gives the quest's position in the pool, which is what dailyId and weeklyId store. A missing
    // name fails the test through ADD_FAILURE and goes on with 0, since a fatal assertion cannot
    // be used in a function that returns a value.
    const auto index = [&](const std::vector<QuestEntry>& pool, const char* name) {
        for (size_t i = 0; i < pool.size(); ++i)
            if (pool[i].questName == name) return static_cast<int32_t>(i);
        ADD_FAILURE() << name;
        return 0;
    };
    f.clock.Set(At("2026-12-23T09:00:00"));
    // The settings are written by hand because the draw would not give these quests to a new
    // player. Date and id have to agree with the clock, and the weekly quest needs its year as
    // well as its week, or the menu would draw anew instead of restoring.
    settings::Set(f.settings, settings::dailyDate, std::string("23.12.2026"));
    settings::Set(f.settings, settings::dailyId, index(f.content->quests.daily, "goldminesQ"));
    settings::Set(f.settings, settings::weeklyDate, 52);
    settings::Set(f.settings, settings::weeklyYear, 2026);
    settings::Set(f.settings, settings::weeklyId, index(f.content->quests.weekly, "apothecaryWQ"));
    f.Reopen();
    EXPECT_TRUE(engine::Log::Contains("Existing quest"));
    EXPECT_TRUE(engine::Log::Contains("Existing weekly quest"));
    EXPECT_EQ(f.daily().questName, "goldminesQ");
    EXPECT_EQ(f.weekly().questName, "apothecaryWQ");
    // The stored id is checked as well as the quest on show: a changed id would come to light only
    // at the next opening.
    EXPECT_EQ(settings::Get(f.settings, settings::dailyId), index(f.content->quests.daily, "goldminesQ"));
    // The next day's draw follows the player's regions again.
    f.clock.Set(At("2026-12-24T09:00:00"));
    f.Reopen();
    // goldminesQ and cureQ are the daily quests that wait for Abu Rawash. The weekly quest is left
    // out, as 24 December is still in week 52 and keeps the stored one.
    EXPECT_NE(f.daily().questName, "goldminesQ");
    EXPECT_NE(f.daily().questName, "cureQ");
}

TEST_F(QuestManagerTest, ANewDayDrawsAnewAndStartsItsCounterFromNothing) {
    Menu f;
    f.clock.Set(At("2026-12-23T09:00:00"));
    f.Reopen();
    // Which quest comes next is not known beforehand, so each daily quest gets a count of 5;
    // whichever is drawn, a 0 afterwards shows that the draw reset it.
    for (const QuestEntry& q : f.content->quests.daily)
        settings::SetQuestGoal(f.settings, q.questName, 5);
    // One second past midnight, about 15 hours after the first opening: the calendar date decides,
    // not 24 hours gone by.
    f.clock.Set(At("2026-12-24T00:00:01"));
    f.Reopen();
    EXPECT_TRUE(engine::Log::Contains("New quest"));
    EXPECT_FALSE(engine::Log::Contains("Existing quest"));
    EXPECT_EQ(settings::GetQuestGoal(f.settings, f.daily().questName), 0);
    EXPECT_TRUE(engine::Log::Contains("Existing weekly quest")) << "the same ISO week";
}

TEST_F(QuestManagerTest, AStoredQuestThePoolNoLongerHasIsDrawnAnew) {
    Menu f;
    f.clock.Set(At("2026-12-23T09:00:00"));
    f.Reopen();
    // The clock stands still, so the stored dates still match and the bad index alone can cause a
    // new draw. 40 tries the upper end of the pool, -3 the lower.
    settings::Set(f.settings, settings::dailyId, 40);  // a content update shrank the pool
    settings::Set(f.settings, settings::weeklyId, -3);
    f.Reopen();
    EXPECT_FALSE(engine::Log::Contains("Existing quest"));
    EXPECT_FALSE(engine::Log::Contains("Existing weekly quest"));
    EXPECT_LT(settings::Get(f.settings, settings::dailyId),
              static_cast<int32_t>(f.content->quests.daily.size()));
    EXPECT_GE(settings::Get(f.settings, settings::weeklyId), 0);
}

TEST_F(QuestManagerTest, TheSameWeekNumberAYearLaterIsANewWeek) {
    Menu f;
    f.clock.Set(At("2026-12-23T09:00:00"));  // week 52 of 2026
    f.Reopen();
    // The old quest is marked as paid, so that the new week would start already claimed if the
    // draw landed on the same quest and left the mark in place.
    settings::SetQuestClaim(f.settings, f.weekly().questName, settings::kQuestPaid);
    // 371 days, or 53 full weeks, later: day 363 of 2027 gives (363 - 3 + 10) / 7 = 52 again, so
    // the stored year alone tells the two weeks apart.
    f.clock.Set(At("2027-12-29T09:00:00"));  // week 52 of 2027
    f.Reopen();
    EXPECT_FALSE(engine::Log::Contains("Existing weekly quest"));
    EXPECT_EQ(settings::Get(f.settings, settings::weeklyYear), 2027);
    EXPECT_FALSE(settings::IsQuestClaimed(f.settings, f.weekly().questName));
}

TEST_F(QuestManagerTest, ARestoredQuestWhoseGoalIsReachedLightsTheButton) {
    Menu f;
    f.clock.Set(At("2026-12-23T09:00:00"));
    f.Reopen();
    // Opening the panel puts out the light for new quests. The menu opened next is dark, so when
    // the button lights after that, the reached goal is the cause.
    ASSERT_TRUE(f.Press("OpenQuestPanel"));
    EXPECT_EQ(settings::Get(f.settings, settings::newQuest), 0) << "the news is seen";
    f.Reopen();
    EXPECT_FALSE(f.quests().isActive);
    settings::SetQuestGoal(f.settings, f.daily().questName, f.daily().goalCount);
    f.Reopen();
    EXPECT_TRUE(f.quests().isActive);
    ASSERT_TRUE(f.Press("OpenQuestPanel"));
    EXPECT_TRUE(f.Showing("ClaimReward.daily"));
    EXPECT_FALSE(f.Showing("ClaimReward.weekly"));
}

TEST_F(QuestManagerTest, ADailyRewardIsPaidOnceAcrossTapsAndRestarts) {
    Menu f;
    f.clock.Set(At("2026-12-23T10:00:00"));
    f.Reopen();
    // Two more than needed: progress beyond the goal must still be claimable and pay the plain
    // reward.
    settings::SetQuestGoal(f.settings, f.daily().questName, f.daily().goalCount + 2);
    // The count was changed in the settings behind the open menu; building it anew lets the quest
    // take it up.
    f.Reopen();
    ASSERT_TRUE(f.Press("OpenQuestPanel"));
    SingleQuest& quest = f.daily();
    quest.ClaimReward();
    quest.ClaimReward();  // a second tap in the same frame
    EXPECT_EQ(settings::Get(f.settings, settings::scarabCount), quest.scarabReward);
    EXPECT_FALSE(f.Showing("ClaimReward.daily"));
    EXPECT_EQ(f.LabelText("progressText.daily"), "13:59:59") << "done: the countdown to midnight";
    f.Reopen();
    ASSERT_TRUE(f.Press("OpenQuestPanel"));
    EXPECT_FALSE(f.Showing("ClaimReward.daily"));
    // Called directly, past the hidden button, so the stored claim itself has to stop a second
    // payment. The total stays at one reward.
    f.daily().ClaimReward();
    EXPECT_EQ(settings::Get(f.settings, settings::scarabCount), f.daily().scarabReward);
}

TEST_F(QuestManagerTest, AWeeklyPrizeStaysOwedThroughAKillBeforeTheSpin) {
    Menu f;
    f.clock.Set(At("2026-12-23T10:00:00"));
    f.Reopen();
    settings::SetQuestGoal(f.settings, f.weekly().questName, f.weekly().goalCount);
    f.Reopen();
    f.quests().wheelObject = nullptr;  // the menu's own wheel taken away
    EXPECT_FALSE(f.weekly().Claimable()) << "nothing to spin in a menu without a wheel";
    engine::Object* wheel = f.e.CreateObject("Wheel");
    // Switched off first, so that finding it active after the claim shows that the claim turned it
    // on.
    wheel->SetActive(false);
    f.quests().wheelObject = wheel;
    ASSERT_TRUE(f.weekly().Claimable());
    f.weekly().ClaimReward();
    EXPECT_TRUE(wheel->activeSelf());
    EXPECT_EQ(settings::GetQuestClaim(f.settings, f.weekly().questName), settings::kQuestPrizeOwed);
    EXPECT_EQ(settings::Get(f.settings, settings::scarabCount), 0) << "the wheel pays, not the claim";
    // Killed before the spin: the menu built anew still owes the prize and offers no second claim.
    f.Reopen();
    // With a wheel in place again, the refusal below comes from the prize still owed and not from
    // a missing wheel as earlier in this test.
    f.quests().wheelObject = f.e.CreateObject("Wheel");
    EXPECT_EQ(settings::GetQuestClaim(f.settings, f.weekly().questName), settings::kQuestPrizeOwed);
    EXPECT_FALSE(f.weekly().Claimable());
}

TEST_P(QuestManagerTest, CountsDownToTheEndOfTheDayOrTheIsoWeek) {
    const CountdownCase& c = GetParam();
    // CountdownText depends on nothing but the moment and the flag, so no menu is built here.
    EXPECT_EQ(SingleQuest::CountdownText(At(c.now), c.daily), c.text);
}

// The count runs to the last second, 23:59:59, not to midnight itself, so that second gives 0:0:0
// and midnight a full 23:59:59. For the week, Wednesday 18:30:15 leaves 5:29:44 of that day and
// four more days of 24 hours, 101:29:44 in all; hours are not folded into days.
INSTANTIATE_TEST_SUITE_P(
    Countdowns, QuestManagerTest,
    ::testing::Values(CountdownCase{"DailyAtTen", "2026-12-23T10:00:00", true, "13:59:59"},
                      CountdownCase{"DailyLastSecond", "2026-12-23T23:59:59", true, "0:0:0"},
                      CountdownCase{"DailyMidnight", "2026-12-24T00:00:00", true, "23:59:59"},
                      CountdownCase{"WeeklyWednesdayEvening", "2026-12-23T18:30:15", false, "101:29:44"},
                      CountdownCase{"WeeklyMondayMidnight", "2026-12-21T00:00:00", false, "167:59:59"},
                      CountdownCase{"WeeklySundayLastSecond", "2026-12-27T23:59:59", false, "0:0:0"},
                      CountdownCase{"WeeklySaturdayNoon", "2026-12-26T12:00:00", false, "35:59:59"}),
    kemet::test::CaseName<CountdownCase>);
