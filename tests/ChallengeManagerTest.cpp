// The challenge panel's description and the paging of the past-weeks board: the objective's goal and
// icon in their order, the arrows, the week headers, and what the boards are asked to show.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "challenge/ChallengeManager.h"
#include "model/ChallengeMapData.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"

namespace kemet {
namespace {

// Checks the challenge panel in two ways: the objective sentence as a plain function of a record,
// and the week paging on the real menu. For the paging, Open puts RecordingBoards in place of the
// board drawing, so each request is kept as a week and a distance back instead of being drawn. The
// tests then compare those requests with weekDiff, the header and the two arrows.
struct ObjectiveCase {
    const char* name;
    ChallengeMapData record;
    std::string expected;
};

// The arguments run from population to faith, the reverse of the order in which the objective
// looks for a goal.
ChallengeMapData Goals(int32_t pop, int32_t food, int32_t wood, int32_t stone, int32_t gold, int32_t faith) {
    ChallengeMapData r;
    r.popGoal = pop;
    r.foodGoal = food;
    r.woodGoal = wood;
    r.stoneGoal = stone;
    r.goldGoal = gold;
    r.faithGoal = faith;
    return r;
}

// Each pair of neighbours in the order has a case with both goals set: 7000 population and 6000
// food must name the food. With no goal the sentence keeps a 0 and drops the icon.
const ObjectiveCase kObjectives[] = {
    {"only faith", Goals(0, 0, 0, 0, 0, 3000), "Get 3000  <sprite name=\"faith\"> fast"},
    {"only gold", Goals(0, 0, 0, 0, 2000, 0), "Get 2000  <sprite name=\"gold\"> fast"},
    {"faith before gold", Goals(0, 0, 0, 0, 2000, 3000), "Get 3000  <sprite name=\"faith\"> fast"},
    {"gold before stone", Goals(0, 0, 0, 4000, 2000, 0), "Get 2000  <sprite name=\"gold\"> fast"},
    {"stone before wood", Goals(0, 0, 5000, 4000, 0, 0), "Get 4000  <sprite name=\"stone\"> fast"},
    {"wood before food", Goals(0, 6000, 5000, 0, 0, 0), "Get 5000  <sprite name=\"wood\"> fast"},
    {"food before population", Goals(7000, 6000, 0, 0, 0, 0), "Get 6000  <sprite name=\"food\"> fast"},
    {"only population", Goals(7000, 0, 0, 0, 0, 0), "Get 7000  <sprite name=\"pop\"> fast"},
    {"no goal", Goals(0, 0, 0, 0, 0, 0), "Get 0 fast"},
};

// What the score client's side would be asked to draw.
struct RecordingBoards : ChallengeBoards {
    // Kept in call order, so back() is the latest request.
    std::vector<std::pair<ChallengeWeek, int32_t>> shown;
    void Show(const ChallengeWeek& week, int32_t weeksBack) override { shown.emplace_back(week, weeksBack); }
};

// Serves both TEST_P and TEST_F; GetParam may be called only in the TEST_P body.
class ChallengeManagerTest : public ::testing::TestWithParam<ObjectiveCase> {
  protected:
    fixtures::MenuSceneFixture f;  // 22 December 2026: ISO week 52
    RecordingBoards boards;

    // The recorder has to be in place before the panel opens, because opening already sends the
    // first two requests.
    ChallengeManager& Open() {
        f.OpenMenu();
        ChallengeManager& c = *f.menu().chellengeManager;
        c.boards = &boards;
        f.menu().ChallangePanelOpen();
        f.menu().OpenChallengeLeaderboardPanel();
        return c;
    }
    bool Shown(engine::Object* o) const { return o->activeInHierarchy(); }
};

TEST_P(ChallengeManagerTest, TheObjectiveNamesTheFirstGoalWithItsIcon) {
    EXPECT_EQ(ChallengeManager::ObjectiveText(GetParam().record, "Get", "fast"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Objectives, ChallengeManagerTest, ::testing::ValuesIn(kObjectives),
                         kemet::test::CaseName<ObjectiveCase>);

// The past board starts one week back, since this week has a board of its own. That is also its
// newest page, hence the hidden right arrow.
TEST_F(ChallengeManagerTest, OpeningAsksForThisWeekAndTheWeekBefore) {
    ChallengeManager& c = Open();
    EXPECT_EQ(c.weekDiff, 1);
    ASSERT_EQ(boards.shown.size(), 2u);
    EXPECT_EQ(boards.shown[0], std::make_pair(ChallengeWeek{52, 2026}, 0));
    EXPECT_EQ(boards.shown[1], std::make_pair(ChallengeWeek{51, 2026}, 1));
    EXPECT_EQ(f.LabelText("leaderboardWeekHeader"), "Week 51");
    EXPECT_TRUE(Shown(c.leftArrow));
    EXPECT_FALSE(Shown(c.rightArrow));
}

// weekDiff stays between 1 and 4. The left arrow goes back and disappears at 4 (52 - 4 = week 48);
// the right one comes forward and disappears at 1.
TEST_F(ChallengeManagerTest, PagingBackFourWeeksAndForwardAgain) {
    ChallengeManager& c = Open();
    ASSERT_TRUE(f.Press("ChangeWeekPlus"));
    EXPECT_EQ(c.weekDiff, 2);
    EXPECT_TRUE(Shown(c.leftArrow));
    EXPECT_TRUE(Shown(c.rightArrow));
    ASSERT_TRUE(f.Press("ChangeWeekPlus"));
    ASSERT_TRUE(f.Press("ChangeWeekPlus"));
    EXPECT_EQ(c.weekDiff, 4);
    EXPECT_EQ(f.LabelText("leaderboardWeekHeader"), "Week 48");
    EXPECT_EQ(boards.shown.back(), std::make_pair(ChallengeWeek{48, 2026}, 4));
    // With the arrow gone, the next step back is a direct call, which tests the limit in the
    // method itself.
    EXPECT_FALSE(Shown(c.leftArrow));
    EXPECT_TRUE(Shown(c.rightArrow));
    // A further step back stays on the oldest week.
    c.ChangeWeekPlus();
    EXPECT_EQ(c.weekDiff, 4);
    EXPECT_FALSE(Shown(c.leftArrow));

    ASSERT_TRUE(f.Press("ChangeWeekMinus"));
    ASSERT_TRUE(f.Press("ChangeWeekMinus"));
    EXPECT_EQ(c.weekDiff, 2);
    EXPECT_TRUE(Shown(c.leftArrow));
    EXPECT_TRUE(Shown(c.rightArrow));
    ASSERT_TRUE(f.Press("ChangeWeekMinus"));
    EXPECT_EQ(c.weekDiff, 1);
    EXPECT_EQ(f.LabelText("leaderboardWeekHeader"), "Week 51");
    EXPECT_FALSE(Shown(c.rightArrow));
    EXPECT_TRUE(Shown(c.leftArrow));
}

TEST_F(ChallengeManagerTest, TheWeeksBackCrossTheYear) {
    f.clock.Set(*engine::DateTime::ParseIso("2027-01-05T10:00:00"));  // week 1 of 2027
    ChallengeManager& c = Open();
    EXPECT_EQ(boards.shown[0], std::make_pair(ChallengeWeek{1, 2027}, 0));
    // 2026 has 53 ISO weeks, so one back from week 1 is week 53 of 2026; taking 1 from the number
    // alone would give week 0.
    EXPECT_EQ(boards.shown[1], std::make_pair(ChallengeWeek{53, 2026}, 1));
    c.ChangeWeekPlus();
    EXPECT_EQ(boards.shown.back(), std::make_pair(ChallengeWeek{52, 2026}, 2));
}

}  // namespace
}  // namespace kemet
