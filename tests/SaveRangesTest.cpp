// What a saved game or a week record may hold before the map is rebuilt from it: numbers the game can
// hold, and floods that have ground to drain back to.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "board/MapValidation.h"
#include "support/BoardFixture.h"

using namespace kemet;

namespace {

constexpr int32_t kSide = 3;

SaveData PlainSave() {
    SaveData s;
    const size_t n = kSide * kSide;
    s.originalTilesMatrix.assign(n, TileType::Plain);
    s.buildingsMatrix.assign(n, TileType::Plain);
    s.exploredMatrix.assign(n, true);
    s.fireMatrix.assign(n, false);
    s.plagueMatrix.assign(n, false);
    s.timesMatrix.assign(n, 0.0f);
    s.years = 2500;
    s.months = 3;
    s.seconds = 120;
    s.popCount = 10;
    return s;
}

struct Case {
    const char* name;
    std::function<void(SaveData&)> change;
    const char* fault;  // empty: the save is accepted
};

}  // namespace

TEST(SaveRangesTest, OnlyNumbersTheGameCanHoldAndFloodsWithGroundAreAccepted) {
    test::Board board(kSide);
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"a plain save", [](SaveData&) {}, ""},
        {"the largest counts",
         [](SaveData& s) { s.popCount = s.goldCount = s.timeCyclesCount = kMaxSavedCount; }, ""},
        {"December", [](SaveData& s) { s.months = 11; }, ""},
        {"a timer just past its end", [](SaveData& s) { s.timesMatrix[2] = -0.5f; }, ""},
        {"a flood over a farm",
         [](SaveData& s) {
             s.originalTilesMatrix[4] = TileType::Farm;
             s.buildingsMatrix[4] = TileType::Flood;
         },
         ""},
        {"month 12", [](SaveData& s) { s.months = 12; }, "months is 12"},
        {"month -1", [](SaveData& s) { s.months = -1; }, "months is -1"},
        {"a negative count", [](SaveData& s) { s.popCount = -1; }, "popCount is -1"},
        {"a count at the int limit", [](SaveData& s) { s.foodCount = std::numeric_limits<int32_t>::max(); },
         "foodCount is 2147483647"},
        {"negative months played", [](SaveData& s) { s.timeCyclesCount = -3; }, "timeCyclesCount is -3"},
        {"a year at the int limit", [](SaveData& s) { s.years = std::numeric_limits<int32_t>::min(); },
         "years is -2147483648"},
        {"no elapsed time", [](SaveData& s) { s.seconds = std::nanf(""); }, "seconds is"},
        {"endless elapsed time", [inf](SaveData& s) { s.seconds = inf; }, "seconds is"},
        {"a timer that never ends", [inf](SaveData& s) { s.timesMatrix[4] = inf; }, "timesMatrix[4] is"},
        {"a flood on nothing",
         [](SaveData& s) {
             s.originalTilesMatrix[4] = TileType::None;
             s.buildingsMatrix[4] = TileType::Flood;
         },
         "buildingsMatrix[4] is a flood with no ground"},
        {"a flood over a flood",
         [](SaveData& s) {
             s.originalTilesMatrix[5] = TileType::Flood;
             s.buildingsMatrix[5] = TileType::Flood;
         },
         "buildingsMatrix[5] is a flood with no ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData save = PlainSave();
        c.change(save);
        const std::string fault = ValidateSaveData(save, kSide, board.tiles->tileTemplateDictionary);
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

TEST(SaveRangesTest, AWeekRecordWithAFloodIsRefused) {
    test::Board board(kSide);
    ChallengeMapData record;
    record.originalTilesMatrix.assign(kSide * kSide, TileType::Plain);
    record.originalTilesMatrix[4] = TileType::Camp;
    record.exploredMatrix.assign(kSide * kSide, false);
    const TileTemplateDictionary& templates = board.tiles->tileTemplateDictionary;
    EXPECT_EQ(ValidateChallengeData(record, kSide, templates), "");
    record.originalTilesMatrix[3] = TileType::Flood;
    EXPECT_EQ(ValidateChallengeData(record, kSide, templates),
              "originalTilesMatrix[3] is a flood with no ground under it");
}
