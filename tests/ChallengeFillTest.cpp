// The challenge template filled from this week's record: goals and counts copied, and only the
// disasters the record switches on.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "model/ChallengeMapData.h"
#include "support/LevelSetupFixture.h"

namespace kemet {
namespace {

// The table below switches each disaster off once with the other two on, then all three off, so a
// flag wired to the wrong count shows up.
struct FlagCase {
    bool fire, flood, plague;
};

// The disasters switched on, as a case name.
std::string NameOf(const FlagCase& c) {
    // The parts are joined in a fixed order, so {false, true, true} becomes FloodPlague. With no
    // flag set the result would be empty, which googletest does not accept as a case name.
    const std::string name =
        std::string(c.fire ? "Fire" : "") + (c.flood ? "Flood" : "") + (c.plague ? "Plague" : "");
    return name.empty() ? "NoDisasters" : name;
}

// googletest finds this overload by argument lookup and prints the name in failures instead of the
// bytes of the struct.
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << NameOf(c);
}

class ChallengeFillTest : public test::LevelSetupFixture, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ChallengeFillTest, CopiesGoalsCountsAndOnlyTheDisastersSwitchedOn) {
    const FlagCase flags = GetParam();
    auto record = std::make_shared<ChallengeMapData>();
    // The values all differ, with goals in tens and counts in single digits, so a field copied
    // from its neighbour or a goal mixed up with a count fails.
    record->popCount = 1;
    record->foodCount = 2;
    record->woodCount = 3;
    record->stoneCount = 4;
    record->goldCount = 5;
    record->faithCount = 6;
    record->popGoal = 10;
    record->foodGoal = 20;
    record->woodGoal = 30;
    record->stoneGoal = 40;
    record->goldGoal = 50;
    record->faithGoal = 60;
    record->initialFireCount = 7;
    record->initialFloodCount = 8;
    record->initialPlagueCount = 9;
    record->fire = flags.fire;
    record->flood = flags.flood;
    record->plague = flags.plague;
    transfer->challengeData = record;
    // Preset because the fill has to leave this goal alone.
    level->villasGoal = 3;
    // The template starts at 5, so a disaster that is switched off must be set to 0 actively.
    // Leaving the old count in place would fail, as would copying 7, 8 or 9 regardless of the
    // flag.
    level->initialFireCount = level->initialFloodCount = level->initialPlagueCount = 5;

    level->FillTemplateFromChallengeData();
    EXPECT_EQ(level->initialFireCount, flags.fire ? 7 : 0);
    EXPECT_EQ(level->initialFloodCount, flags.flood ? 8 : 0);
    EXPECT_EQ(level->initialPlagueCount, flags.plague ? 9 : 0);
    EXPECT_EQ(level->popGoal, 10);
    EXPECT_EQ(level->foodGoal, 20);
    EXPECT_EQ(level->woodGoal, 30);
    EXPECT_EQ(level->stoneGoal, 40);
    EXPECT_EQ(level->goldGoal, 50);
    EXPECT_EQ(level->faithGoal, 60);
    EXPECT_EQ(level->villasGoal, 3);  // the record has none
    EXPECT_EQ(level->populationStart, 1);
    EXPECT_EQ(level->foodStart, 2);
    EXPECT_EQ(level->woodStart, 3);
    EXPECT_EQ(level->stoneStart, 4);
    EXPECT_EQ(level->goldStart, 5);
    EXPECT_EQ(level->faithStart, 6);
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(, ChallengeFillTest,
                         ::testing::Values(FlagCase{true, true, true}, FlagCase{false, true, true},
                                           FlagCase{true, false, true}, FlagCase{true, true, false},
                                           FlagCase{false, false, false}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return NameOf(info.param); });

}  // namespace
}  // namespace kemet
