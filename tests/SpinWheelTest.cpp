// The prize wheel: the sector under the pointer when the spin ends is the one drawn and paid, in the
// menu and over the paused game; the prize is kept at the press, a weekly prize is paid once even when
// the game ends between the claim and the spin, and a wheel without sectors stays ready. A stopped
// wheel names its prize, which flies into the counter it joins or is told where it went.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "meta/SingleWheelReward.h"
#include "meta/SpinWheel.h"
#include "meta/WheelPrize.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "quests/QuestManager.h"
#include "quests/SingleQuest.h"
#include "scenes/GameScene.h"
#include "scenes/UiKit.h"
#include "scenes/WheelBuild.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"

using namespace kemet;

namespace {

// How far the wheel's angle is from bringing the sector under the pointer, in -180..180.
float OffCentre(float wheelAngle, float sectorDegree) {
    // fmod keeps the sign of its first argument, so the remainder lies between -360 and 360,
    // however many turns the wheel has made. For a wheel at 350 and a sector at 10 it is 340,
    // which the next step turns into -20. The upper end is left out: exactly 180 becomes -180.
    float d = std::fmod(wheelAngle - sectorDegree, 360.0f);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The sector the pointer shows: the one whose centre lies nearest above the disc's final angle.
SingleWheelReward* UnderPointer(const SpinWheel& wheel) {
    // Works from the disc's angle alone and not from selectedReward, so the tests can hold the
    // picture against the draw. A tie keeps the earlier sector, and an empty list gives null.
    SingleWheelReward* best = nullptr;
    for (SingleWheelReward* s : wheel.rewardList)
        if (!best || std::fabs(OffCentre(wheel.wheel->transform.rotationZ, s->degree)) <
                         std::fabs(OffCentre(wheel.wheel->transform.rotationZ, best->degree)))
            best = s;
    return best;
}

// Every stored count a prize can grow.
std::map<Reward, int32_t> Counts(const engine::ISettings& store) {
    std::map<Reward, int32_t> counts;
    // A reward with a box is counted under that box's currency; one without is read from the
    // scarab count.
    for (Reward r : kRewards)
        counts[r] = RewardBox(r) ? settings::GetCurrencyCount(store, *RewardBox(r))
                                 : settings::Get(store, settings::scarabCount);
    return counts;
}

// Goes over the whole reward list, so a prize paid into the wrong counter, or into two, fails as
// surely as one not paid. Both maps must come from Counts, since at() throws on a missing reward.
void ExpectOnlyThePrizeGrew(const std::map<Reward, int32_t>& before, const std::map<Reward, int32_t>& after,
                            const SingleWheelReward& prize) {
    for (Reward r : kRewards)
        EXPECT_EQ(after.at(r) - before.at(r), r == prize.reward ? prize.quantity : 0) << RewardName(r);
}

// Both lookups are dereferenced unchecked, so a scene holding the wheel must be open before this
// is called.
SpinWheel& FindWheel(engine::Engine& e) {
    return *e.Find("SpinWheel", true)->GetComponent<SpinWheel>();
}

// The menu with this week's quest done and its claim pressed: the wheel is up. A pool of one weekly
// quest draws the same quest every week.
struct Menu : fixtures::MenuSceneFixture {
    // Order matters here: the pool is cut before OpenMenu, so that the quests are drawn from the
    // shortened list. With the default of 0 the shipped pool stays as it is.
    explicit Menu(uint64_t seed, size_t weeklyPool = 0) : MenuSceneFixture(seed) {
        if (weeklyPool > 0) content->quests.weekly.resize(weeklyPool);
        settings::Set(settings, settings::playerName, std::string_view("Ahmose"));
        OpenMenu();
        SingleQuest& weekly = *QuestManager::current->weeklyQuest;
        // Writes the full goal count straight into the store in place of playing the quest, then
        // has the manager look again so that the claim can be pressed. That press leaves the prize
        // owed; paying it is left to the spin.
        settings::SetQuestGoal(settings, weekly.questName, weekly.goalCount);
        QuestManager::current->QuestIndicator();
        EXPECT_TRUE(Press("OpenQuestPanel"));
        EXPECT_TRUE(Press("ClaimReward.weekly"));
    }
    // Reads the current manager at the time of the call, so after a reopened menu it names the
    // quest drawn then.
    std::string WeeklyName() const { return QuestManager::current->weeklyQuest->questName; }
};

// A player's press in a level, and the frame it shows in.
bool PressInLevel(fixtures::GameSceneFixture& f, const char* name) {
    // A missing button and a refused press both give false. The frame is stepped in either case,
    // so callers see the scene after the press has taken effect.
    engine::Button* b = engine::EventSystem::FindButton(f.e, name);
    const bool pressed = b && b->Press();
    f.e.Step(1 / 60.f);
    return pressed;
}

// The name is what CaseName turns into the readable part of the test's name.
struct SeedCase {
    const char* name;
    uint64_t seed;
};

}  // namespace

// Serves TEST_P and TEST_F alike. Only the TEST_P case runs once per seed and may call GetParam;
// the TEST_F cases have no parameter to read.
class SpinWheelTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SpinWheelTest, InTheMenuTheWheelStopsOnTheSectorItPaid) {
    Menu f(GetParam().seed);
    ASSERT_TRUE(f.Showing("wheelPanel"));
    SpinWheel& wheel = FindWheel(f.e);
    // Taken before the press, because the prize is stored at the press and not when the disc
    // stops.
    const auto before = Counts(f.settings);
    ASSERT_TRUE(f.Press("SpinWheel"));
    ASSERT_NE(wheel.selectedReward, nullptr);
    EXPECT_FALSE(f.Press("ClaimWheel")) << "no claim before the spin has ended";
    // Waits out the delay and the claim button's growing in, with a tenth of a second to spare, so
    // the disc has its final angle.
    f.e.Advance(SpinWheel::kClaimDelay + SpinWheel::kClaimSeconds + 0.1);
    // Compares two separate answers: the sector drawn at the press and the one the resting disc
    // shows.
    EXPECT_EQ(UnderPointer(wheel), wheel.selectedReward);
    EXPECT_LE(std::fabs(OffCentre(wheel.wheel->transform.rotationZ, wheel.selectedReward->degree)), 18.0f);
    ExpectOnlyThePrizeGrew(before, Counts(f.settings), *wheel.selectedReward);
    EXPECT_FLOAT_EQ(wheel.selectedReward->gameObject->transform.localScale.x, 1.3f);
    EXPECT_EQ(settings::GetQuestClaim(f.settings, f.WeeklyName()), settings::kQuestPaid);
    ASSERT_TRUE(f.Press("ClaimWheel"));
    EXPECT_FALSE(f.Showing("wheelPanel"));
    // The counter is compared with the store rather than a fixed number, so this holds whichever
    // prize the seed drew.
    EXPECT_EQ(f.LabelText("scarabCountText"),
              std::to_string(settings::Get(f.settings, settings::scarabCount)));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpinWheelTest,
                         ::testing::Values(SeedCase{"Seed1", 1}, SeedCase{"Seed7", 7}, SeedCase{"Seed42", 42},
                                           SeedCase{"Seed2027", 2027}, SeedCase{"Seed90210", 90210}),
                         kemet::test::CaseName<SeedCase>);

TEST_F(SpinWheelTest, ThePrizeIsKeptAtThePressAndASecondSpinDoesNothing) {
    Menu f(5);
    SpinWheel& wheel = FindWheel(f.e);
    const auto before = Counts(f.settings);
    ASSERT_TRUE(f.Press("SpinWheel"));
    const auto atPress = Counts(f.settings);
    // Checked before the spin's time has run, so a game that ends while the disc still turns has
    // already paid.
    ExpectOnlyThePrizeGrew(before, atPress, *wheel.selectedReward);
    // Called directly to get past the button: Spin itself has to refuse, not only the button that
    // leads to it.
    wheel.Spin();
    EXPECT_FALSE(f.Press("SpinWheel"));
    f.e.Advance(10);
    // Even with the first spin long over, another one must not pay; the wheel has to be made ready
    // again first.
    wheel.Spin();
    EXPECT_EQ(Counts(f.settings), atPress);
}

// Follows the stored claim state through two restarts. Reopening the menu keeps the same settings,
// so owed must bring the wheel back without a claim button, and paid must not bring it back.
TEST_F(SpinWheelTest, AWeeklyPrizeLeftOwedIsOfferedAgainAndPaidOnce) {
    Menu f(9);
    ASSERT_EQ(settings::GetQuestClaim(f.settings, f.WeeklyName()), settings::kQuestPrizeOwed);
    // The game ends before the spin; the next start offers it again.
    f.OpenMenu();
    EXPECT_TRUE(f.Showing("wheelPanel"));
    EXPECT_FALSE(f.Showing("ClaimReward.weekly")) << "no second claim";
    const auto before = Counts(f.settings);
    ASSERT_TRUE(f.Press("SpinWheel"));
    // The wheel is looked up anew after OpenMenu instead of being held across it, because the menu
    // was opened again in between.
    ExpectOnlyThePrizeGrew(before, Counts(f.settings), *FindWheel(f.e).selectedReward);
    EXPECT_EQ(settings::GetQuestClaim(f.settings, f.WeeklyName()), settings::kQuestPaid);
    // Ended again right after the spin: nothing more is owed.
    f.OpenMenu();
    EXPECT_FALSE(f.Showing("wheelPanel"));
}

TEST_F(SpinWheelTest, APrizeOwedIntoAWeekThatDrawsTheSameQuestIsStillPaidOnce) {
    Menu f(9, 1);
    // With a pool of one, both weeks use the same quest name and so the same stored claim state.
    // The owed spin therefore has to survive that state being set back to open.
    const std::string name = f.WeeklyName();
    ASSERT_EQ(settings::GetQuestClaim(f.settings, name), settings::kQuestPrizeOwed);
    // The game ends before the spin and comes back next week: the same quest starts over.
    f.clock.Set(*engine::DateTime::ParseIso("2026-12-29T10:00:00"));
    f.OpenMenu();
    EXPECT_EQ(settings::GetQuestClaim(f.settings, name), settings::kQuestOpen) << "this week's quest is open";
    ASSERT_TRUE(f.Showing("wheelPanel")) << "last week's spin is still offered";
    const auto before = Counts(f.settings);
    ASSERT_TRUE(f.Press("SpinWheel"));
    ExpectOnlyThePrizeGrew(before, Counts(f.settings), *FindWheel(f.e).selectedReward);
    // If paying the old debt marked this name as paid, the player would lose the claim for the
    // week now running.
    EXPECT_EQ(settings::GetQuestClaim(f.settings, name), settings::kQuestOpen) << "the spin paid last week's";
    f.OpenMenu();
    EXPECT_FALSE(f.Showing("wheelPanel")) << "paid once";
}

// The time scale is 0 throughout, so anything driven by scaled time would stand still: the disc
// would never reach its sector and the claim button would never grow in to be pressed.
TEST_F(SpinWheelTest, OverThePausedGameTheWheelTurnsAndItsClaimAppears) {
    fixtures::GameSceneFixture f(11);
    ASSERT_TRUE(f.Start(0));
    auto press = [&f](const char* name) { return PressInLevel(f, name); };
    ASSERT_TRUE(press("OpenMenuPanel"));
    ASSERT_TRUE(press("OpenSpinPanel"));
    ASSERT_EQ(f.e.time.timeScale, 0) << "the wheel opens over the pause panel";
    SpinWheel& wheel = FindWheel(f.e);
    const auto before = Counts(f.settings);
    ASSERT_TRUE(press("SpinWheel"));
    f.e.Advance(SpinWheel::kClaimDelay + SpinWheel::kClaimSeconds + 0.1);
    EXPECT_EQ(UnderPointer(wheel), wheel.selectedReward) << "the disc turned on unscaled time";
    ExpectOnlyThePrizeGrew(before, Counts(f.settings), *wheel.selectedReward);
    ASSERT_TRUE(press("ClaimWheel")) << "the claim grew in over the paused game";
    EXPECT_FALSE(f.e.Find("SpinPanel")) << "the claim closes the spin panel";
    EXPECT_FALSE(press("OpenSpinPanel")) << "one spin per level";
}

TEST_F(SpinWheelTest, ALevelsOneSpinIsKeptInItsSaveThroughQuitAndContinue) {
    fixtures::MenuSceneFixture f(11);
    settings::Set(f.settings, settings::playerName, std::string_view("Ahmose"));
    settings::Set(f.settings, settings::welcomeTickets, 1);
    auto press = [&f](const char* name) { return PressInLevel(f, name); };
    // Goes from the menu back into the saved level and stops with the pause panel open, where the
    // spin button is pressed. A failed ASSERT in here leaves only the lambda, so the caller's next
    // checks still run.
    auto continueSaved = [&] {
        f.OpenMenu();
        ASSERT_TRUE(press("OpenCampaignStartOptions"));
        ASSERT_TRUE(press("LoadCampaign"));
        // The level is entered over the following frames, so these must run before the scene name
        // is read.
        f.e.Step(0);
        f.e.Advance(0.15);
        ASSERT_EQ(f.e.sceneName(), kGameSceneName);
        ASSERT_TRUE(press("OpenMenuPanel"));
    };
    ASSERT_TRUE(f.Start(0));
    ASSERT_TRUE(press("OpenMenuPanel"));
    ASSERT_TRUE(press("OpenSpinPanel"));
    ASSERT_TRUE(press("SpinWheel"));
    // Saved with the spin, before any quit: a kill now must not give the spin back either.
    const std::optional<std::string> saved = f.files.ReadText(SaveManager::kCampaignSaveFile);
    ASSERT_TRUE(saved);
    // Matches the text exactly, so it relies on the save being written without a space after the
    // colon.
    EXPECT_NE(saved->find("\"wheelSpun\":true"), std::string::npos) << *saved;
    // Taken after the spin and therefore including its prize; comparing it again after both visits
    // shows that coming back paid nothing more.
    const auto paid = Counts(f.settings);
    f.e.Advance(SpinWheel::kClaimDelay + SpinWheel::kClaimSeconds + 0.1);
    ASSERT_TRUE(press("ClaimWheel"));
    ASSERT_TRUE(press("QuitGame"));

    // The second visit continues from what the first one's quit left behind, so the mark has to
    // survive being loaded as well as being written once.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        continueSaved();
        EXPECT_FALSE(press("OpenSpinPanel")) << "the level's spin is used";
        ASSERT_TRUE(press("QuitGame"));
    }
    EXPECT_EQ(Counts(f.settings), paid);

    // A save written before the wheel was kept in it has not used its spin.
    std::string old = *f.files.ReadText(SaveManager::kCampaignSaveFile);
    // The leading comma is part of the search so that cutting the text out leaves valid JSON. This
    // needs the key not to be the first in its object; if it were, the assert below would stop the
    // test.
    const size_t key = old.find(",\"wheelSpun\":true");
    ASSERT_NE(key, std::string::npos) << old;
    old.erase(key, std::string(",\"wheelSpun\":true").size());
    ASSERT_TRUE(f.files.WriteAtomic(SaveManager::kCampaignSaveFile, old));
    continueSaved();
    // A save that lacks the key has to load, and to count as not spun.
    EXPECT_TRUE(press("OpenSpinPanel"));
}

// A wheel built on its own from a list of sectors.
struct BareWheel : fixtures::GameSceneFixture {
    SpinWheel* wheel = nullptr;
    // Builds only a canvas and the wheel, without starting a level, so a test decides exactly
    // which sectors can be drawn. The frame without elapsed time runs the new objects once before
    // the test touches them.
    explicit BareWheel(const std::vector<WheelSectorRecord>& sectors) {
        e.Build([&] {
            engine::Object* canvas = ui::MakeCanvas(e);
            wheel = BuildSpinWheel(e, canvas, WheelLayout{}, sectors, sprites, sounds, {});
        });
        e.Step(0);
    }
};

TEST_F(SpinWheelTest, AWheelWithoutSectorsLogsItAndStaysReady) {
    BareWheel f({});
    // Cleared after the wheel is built, so the message found below can only come from Spin.
    engine::Log::Clear();
    f.wheel->Spin();
    EXPECT_TRUE(engine::Log::Contains("the wheel has no sectors"));
    // Spin must give up before it locks the button, starts a tween or picks a reward; otherwise
    // the player would be left with a dead button and no prize.
    EXPECT_TRUE(f.wheel->gameObject->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(f.e.tweens().IsTweening(f.wheel->gameObject));
    EXPECT_EQ(f.wheel->selectedReward, nullptr);
}

TEST_F(SpinWheelTest, EverySectorIsDrawnAsOftenAsAnother) {
    std::vector<WheelSectorRecord> sectors;
    // Eight sectors 45 degrees apart, from 0 to 315. These products are exact in a float, which is
    // what lets the degree serve as the map's key.
    for (int i = 0; i < 8; ++i)
        sectors.push_back({Reward::Scarab, i + 1, 45.0f * i, "scarab"});
    BareWheel f(sectors);
    std::map<float, int> drawn;
    const int spins = 1600;
    for (int i = 0; i < spins; ++i) {
        // Without Ready, the spins after the first would be refused and the same reward counted
        // again and again.
        f.wheel->Ready();
        f.wheel->Spin();
        drawn[f.wheel->selectedReward->degree]++;
        // Half a sector is 22.5 degrees here, so a stop within 18 of the centre stays at least 4.5
        // degrees away from the border and the pointer never looks undecided.
        EXPECT_LE(std::fabs(f.wheel->targetAngle() - f.wheel->selectedReward->degree), 18.0f);
    }
    ASSERT_EQ(drawn.size(), 8u) << "every sector came up";
    // An even draw gives 1600 / 8 = 200 a sector, and 140 to 260 is accepted. The standard
    // deviation is about 13, so the margin is wide enough for chance but not for a sector that is
    // clearly favoured.
    for (const auto& [degree, n] : drawn)
        EXPECT_NEAR(n, spins / 8, 60) << "sector at " << degree;

    BareWheel single({{Reward::Wood, 2, 90, "wood"}});
    single.wheel->Spin();
    EXPECT_EQ(settings::GetCurrencyCount(single.settings, CurrencyType::wood), 2) << "one sector always pays";
}

TEST_F(SpinWheelTest, ThePrizeIsNamedWithItsIconInTheLanguagesPluralForms) {
    fixtures::GameSceneFixture f;
    struct Case {
        const char* language;
        Reward reward;
        int32_t quantity;
        const char* icon;
        const char* line;
    };
    // The quantities are chosen to reach different plural forms. Russian takes the singular for
    // 21, another form for 2 and a third for 50; Czech treats 2 and 100 differently. English 1 and
    // 30 show the plain pair.
    const Case cases[] = {
        {"English", Reward::Scarab, 30, "scarab", "<sprite name=\"scarab\"> 30 scarabs!"},
        {"English", Reward::Ticket, 1, "ticket", "<sprite name=\"ticket\"> 1 ticket!"},
        {"English", Reward::House, 1, "prize_house", "<sprite name=\"prize_house\"> 1 house box!"},
        {"Russian", Reward::Scarab, 21, "scarab", "<sprite name=\"scarab\"> 21 скарабей!"},
        {"Russian", Reward::Scarab, 2, "scarab", "<sprite name=\"scarab\"> 2 скарабея!"},
        {"Russian", Reward::Scarab, 50, "scarab", "<sprite name=\"scarab\"> 50 скарабеев!"},
        {"Czech", Reward::Food, 2, "food", "<sprite name=\"food\"> 2 truhly jídla!"},
        {"Czech", Reward::Scarab, 100, "scarab", "<sprite name=\"scarab\"> 100 skarabeů!"},
        {"German", Reward::Wood, 2, "wood", "<sprite name=\"wood\"> 2 Holzkisten!"},
        {"Spanish", Reward::Forester, 1, "prize_forester",
         "<sprite name=\"prize_forester\"> ¡1 caja de guardabosques!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.line);
        // The language has to be switched before the line is made, since PrizeLine takes its words
        // from this same text object.
        ASSERT_TRUE(f.text.SetLanguage(c.language));
        EXPECT_EQ(WheelPrize::PrizeLine(c.reward, c.quantity, c.icon, &f.text), c.line);
    }
}

namespace {

// The wheel down to its first sector of that kind: a wheel with one sector always grants it.
SingleWheelReward& OnlySector(SpinWheel& wheel, Reward kind) {
    auto it = std::find_if(wheel.rewardList.begin(), wheel.rewardList.end(),
                           [kind](const SingleWheelReward* s) { return s->reward == kind; });
    EXPECT_NE(it, wheel.rewardList.end()) << RewardName(kind);
    // The pointer is copied out first, because assigning the new list on the next line invalidates
    // the iterator.
    SingleWheelReward* sector = *it;
    // The other sectors leave only the list that is drawn from. This has to happen before the
    // press, which is when the draw is made.
    wheel.rewardList = {sector};
    return *sector;
}

struct PrizeCase {
    const char* name;
    Reward reward;
    // Null means that the menu shows no counter for this reward, so the test expects no flight and
    // a line telling where the prize is kept.
    const char* counter;  // the counter label it joins, or none
    const char* where;    // the line under the prize
};

}  // namespace

// A class of its own because a fixture has one parameter type, and these cases carry a prize
// instead of a seed.
class SpinWheelPrizeTest : public ::testing::TestWithParam<PrizeCase> {};

TEST_P(SpinWheelPrizeTest, InTheMenuTheStoppedWheelNamesThePrizeAndItFliesIntoItsCounter) {
    const PrizeCase& c = GetParam();
    Menu f(3);
    SpinWheel& wheel = FindWheel(f.e);
    SingleWheelReward& sector = OnlySector(wheel, c.reward);
    // The label is read before the press and only when there is one, as a null name cannot be
    // looked up.
    const std::string shownBefore = c.counter ? f.LabelText(c.counter) : "";
    ASSERT_TRUE(f.Press("SpinWheel"));
    // The two advances straddle the stop: 0.2 seconds before it the line must still be empty, and
    // 0.1 seconds after it the prize must be named.
    f.e.Advance(SpinWheel::kSpinSeconds - 0.2);
    EXPECT_EQ(f.LabelText("WheelPrizeText"), "") << "named once the disc stops";
    f.e.Advance(0.3);
    // The expected line comes from the same function the wheel is meant to use, so this checks
    // that the right reward, quantity and icon reach the label. The wording itself is covered by
    // the plural cases above.
    EXPECT_EQ(f.LabelText("WheelPrizeText"),
              WheelPrize::PrizeLine(sector.reward, sector.quantity, sector.icon, &f.text));
    EXPECT_NE(f.LabelText("WheelPrizeText").find(std::to_string(sector.quantity)), std::string::npos);
    EXPECT_EQ(f.LabelText("WheelPrizeWhere"), c.where);
    if (c.counter) {
        EXPECT_TRUE(f.e.Find("WheelPrizeFlight")) << "on its way to the counter";
        // The store already holds the prize since the press, so the label must lag behind it on
        // purpose until the flight lands.
        EXPECT_EQ(f.LabelText(c.counter), shownBefore) << "the counter takes it as it lands";
    } else {
        EXPECT_FALSE(f.e.Find("WheelPrizeFlight")) << "no counter on the screen to fly to";
    }
    f.e.Advance(WheelPrize::kFlightDelay + WheelPrize::kFlightSeconds + 0.1);
    EXPECT_FALSE(f.e.Find("WheelPrizeFlight"));
    if (c.counter) {
        // Scarabs have a setting of their own while tickets are a currency. The ternary covers
        // just these two, so a case with another counter would need its own branch.
        const int32_t now = c.reward == Reward::Scarab
                                ? settings::Get(f.settings, settings::scarabCount)
                                : settings::GetCurrencyCount(f.settings, CurrencyType::ticket);
        EXPECT_EQ(f.LabelText(c.counter), std::to_string(now)) << "before the claim";
        // Compares with the number read off the label earlier, which has to be a plain integer for
        // stoi.
        EXPECT_EQ(now - std::stoi(shownBefore), sector.quantity);
    }
    ASSERT_TRUE(f.Press("ClaimWheel"));
    EXPECT_EQ(f.LabelText("WheelPrizeText"), "") << "the next showing starts unspun";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpinWheelPrizeTest,
                         ::testing::Values(PrizeCase{"Scarabs", Reward::Scarab, "scarabCountText", ""},
                                           PrizeCase{"Tickets", Reward::Ticket, "ticketCountText", ""},
                                           PrizeCase{"GrainBoxes", Reward::Food, nullptr,
                                                     "Kept with your boxes for the next level."},
                                           PrizeCase{"AHouse", Reward::House, nullptr,
                                                     "Kept with your boxes for the next level."}),
                         kemet::test::CaseName<PrizeCase>);

TEST_F(SpinWheelTest, InALevelTheSpinPanelHoldsTheScarabsAndTicketsAPrizeJoins) {
    fixtures::GameSceneFixture f(11);
    // Both counts are set before the level starts, so the panel has known, different numbers to
    // show and a swapped pair would be noticed.
    settings::Set(f.settings, settings::scarabCount, 40);
    settings::SetCurrencyCount(f.settings, CurrencyType::ticket, 2);
    ASSERT_TRUE(f.Start(0));
    auto press = [&f](const char* name) { return PressInLevel(f, name); };
    // Returns a marker text when the object or its label is missing, which keeps a lost label
    // apart from one that is rightly empty, as WheelPrizeWhere is below.
    auto label = [&f](const char* name) {
        engine::Object* o = f.e.Find(name, true);
        auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
        return l ? l->text : std::string("<no label>");
    };
    ASSERT_TRUE(press("OpenMenuPanel"));
    ASSERT_TRUE(press("OpenSpinPanel"));
    EXPECT_EQ(label("scarabCountText"), "40");
    EXPECT_EQ(label("ticketCountText"), "2");
    SingleWheelReward& sector = OnlySector(FindWheel(f.e), Reward::Scarab);
    ASSERT_TRUE(press("SpinWheel"));
    f.e.Advance(SpinWheel::kSpinSeconds + 0.1);
    // The plural is written out here, so the shipped scarab sector must pay more than one.
    EXPECT_EQ(label("WheelPrizeText"),
              "<sprite name=\"scarab\"> " + std::to_string(sector.quantity) + " scarabs!");
    EXPECT_EQ(label("WheelPrizeWhere"), "");
    EXPECT_EQ(label("scarabCountText"), "40");
    // The game is still paused, so the flight too has to run on unscaled time for the counter to
    // reach its new value.
    f.e.Advance(WheelPrize::kFlightDelay + WheelPrize::kFlightSeconds + 0.1);
    EXPECT_EQ(label("scarabCountText"), std::to_string(40 + sector.quantity)) << "over the paused game";
    EXPECT_EQ(label("ticketCountText"), "2");
}
