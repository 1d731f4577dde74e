// The resource counter's average production: the rounding of the shown number, farms and range
// producers counted by the month, and the icons of the six resources.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "board/TileTemplate.h"
#include "board/kinds/FarmTile.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/CurrencyType.h"
#include "model/TileType.h"
#include "play/ResourceButton.h"
#include "support/BoardFixture.h"

namespace kemet {
namespace {

// Checks the average production that ResourceButton works out from the tiles on a board and shows
// in a dialog. ProductionBoard wires a button, its dialog and its label to a test board. The tests
// adjust the farm template, fill the map and then ask the button for the number or the text.
// FormatAverage keeps at most one decimal: 0.25 gives 0.2 but 0.75 gives 0.8, 10.04 loses its
// decimal, and -0.04 becomes 0 without a minus sign.
TEST(ResourceButtonTest, AverageIsRoundedHalfToEvenInTheShortestForm) {
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"}, {3, "3"}, {0.3f, "0.3"}, {0.25f, "0.2"}, {0.75f, "0.8"}, {2.25f, "2.2"},
        {6.25f, "6.2"},  {0, "0"}, {-0.04f, "0"}, {10.04f, "10"}, {10.96f, "11"}, {1234.56f, "1234.6"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(ResourceButton::FormatAverage(value), text) << value;
}

struct ProductionBoard {
    test::Board board{4};
    engine::Localization localization;
    ResourceButton* button = nullptr;
    engine::Object* dialog = nullptr;

    ProductionBoard() {
        board.engine.services.localization = &localization;
        // The "per month" at the end of the shown text comes from this key.
        localization.LoadSheetText("key,English\ngame.perMonth,per month\n", "test.csv");
        board.startUp->enabled = false;
        TileTemplate& farm = board.content.Get(TileType::Farm);
        // A farm yields 10 food per 6 timer units. The expected totals make a month 3 units long,
        // so one farm averages 10 * 3 / 6 = 5.
        farm.tile.foodProduction = 10;
        farm.tile.actionTimerMax = 6;
        engine::Object* counter = board.engine.CreateObject("FoodCounter");
        dialog = board.engine.CreateObject("Dialog", counter);
        // Starts hidden, so a visible dialog proves that ShowAverageProduction opened it.
        dialog->SetActive(false);
        button = counter->AddComponent<ResourceButton>();
        button->mapManager = board.mapManager;
        button->currencyType = CurrencyType::food;
        button->averageProductionText =
            board.engine.CreateObject("Text", dialog)->AddComponent<engine::Label>();
        button->averageProductionDialog = dialog;
    }
};

TEST(ResourceButtonTest, TwoFarmsShowTheirMonthlyFood) {
    ProductionBoard p;
    // Farms at (1,0) and (1,1) give 5 + 5 = 10 a month.
    p.board.FillMap([](int32_t x, int32_t y) { return x == 1 && y < 2 ? TileType::Farm : TileType::Plain; });
    // A producer that is not a building does not count.
    p.board.At(3, 3)->foodProduction = 50;
    // With a timer of 3 this plain tile would add 50 a month if it were counted, giving 60 instead
    // of 10.
    p.board.At(3, 3)->actionTimerMax = 3;
    p.button->ShowAverageProduction();
    EXPECT_TRUE(p.dialog->activeSelf());
    EXPECT_EQ(p.button->averageProductionText->text, "+10 <sprite name=\"food\"> per month");
    EXPECT_TRUE(engine::Log::Contains("Average production of food is 10 per month"));
    p.button->HideAverageProduction();
    EXPECT_FALSE(p.dialog->activeSelf());
}

TEST(ResourceButtonTest, RangeProducersCountTheirRangeProduction) {
    ProductionBoard p;
    TileTemplate& farm = p.board.content.Get(TileType::Farm);
    farm.tile.foodProduction = 4;
    farm.tile.rangeBonus = 2;
    // The timer equals one month, so production per action is also production per month.
    farm.tile.actionTimerMax = 3;
    farm.component = TileTemplate::Of<FarmTile>([](FarmTile& f) { f.isFarm = true; });
    // The farm at (1,1) has wheat to its left at (0,1) and at (1,2), which makes 4 + 2 * 2 = 8.
    p.board.FillMap([](int32_t x, int32_t y) {
        if (x == 1 && y == 1) return TileType::Farm;
        return (x == 0 && y == 1) || (x == 1 && y == 2) ? TileType::Wheat : TileType::Plain;
    });
    p.board.Explore(0, 1);
    p.board.Explore(1, 2);
    // 4 + 2 per wheat beside it, every month.
    EXPECT_FLOAT_EQ(p.button->AverageProduction(), 8);
    // The currency is read at the time of the call, so the same button can be switched. The farm
    // makes no wood, and a zero average is still shown with a plus sign.
    p.button->currencyType = CurrencyType::wood;
    EXPECT_FLOAT_EQ(p.button->AverageProduction(), 0);
    p.button->ShowAverageProduction();
    EXPECT_EQ(p.button->averageProductionText->text, "+0 <sprite name=\"wood\"> per month");
}

TEST(ResourceButtonTest, IconsOfTheSixResources) {
    const std::pair<CurrencyType, const char*> cases[] = {
        {CurrencyType::population, "<sprite name=\"pop\">"},
        {CurrencyType::food, "<sprite name=\"food\">"},
        {CurrencyType::wood, "<sprite name=\"wood\">"},
        {CurrencyType::stone, "<sprite name=\"stone\">"},
        {CurrencyType::gold, "<sprite name=\"gold\">"},
        {CurrencyType::faith, "<sprite name=\"faith\">"},
        {CurrencyType::ticket, ""},
    };
    for (auto [type, icon] : cases)
        EXPECT_EQ(ResourceButton::IconOf(type), icon);
}

}  // namespace
}  // namespace kemet
