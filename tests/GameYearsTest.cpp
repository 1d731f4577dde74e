// Game seconds shown as years: one decimal, "." in every locale, halves to the even tenth, and the win
// screen, the campaign's best time and the leaderboards showing one score alike.
#include "model/GameYears.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "meta/CampaignManager.h"
#include "play/TimeSystem.h"
#include "scores/SingleLeaderboardItem.h"

namespace kemet {
namespace {

TEST(GameYearsTest, ThirtySixSecondsAreAYearShownWithOneDecimal) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.0"},          {9, "0.2"},          {27, "0.8"},    {729, "20.2"},   {36, "1.0"},
        {90, "2.5"},         {3.5, "0.1"},        {1.7, "0.0"},   {1.8, "0.0"},    {19.8, "0.6"},
        {30.6, "0.8"},       {35.9, "1.0"},       {123.4, "3.4"}, {3600, "100.0"}, {7200, "200.0"},
        {36e6, "1000000.0"}, {1e9, "27777777.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGameYears(c.seconds), c.text) << c.seconds;
    EXPECT_DOUBLE_EQ(GameYears(90), 2.5);
    EXPECT_EQ(kGameSecondsPerYear, 36);
    EXPECT_EQ(FormatGameYears(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// A score in tenths of a second as the board (float seconds from the reply's tenths), the campaign's
// best time (tenths) and the win screen (double seconds) hold it: exactly tenths / 360 years, the
// halves (tenths = 36k + 18) going to the even tenth.
void ExpectShownAlike(int32_t tenths) {
    const int32_t q = tenths / 36, r = tenths % 36;
    const int32_t shown = r > 18 || (r == 18 && q % 2 == 1) ? q + 1 : q;
    const std::string expected = std::to_string(shown / 10) + "." + std::to_string(shown % 10);
    ASSERT_EQ(TimeSystem::FormatYears(tenths / 10.0), expected) << tenths;
    ASSERT_EQ(SingleLeaderboardItem::FormatYears(static_cast<float>(tenths) / 10), expected) << tenths;
    ASSERT_EQ(CampaignManager::BestTimeText(tenths, "y"), expected + " y") << tenths;
}

TEST(GameYearsTest, AHalfGoesToTheEvenTenthWhateverTypeTheTimeCameIn) {
    // Every score of the first eleven hours, then a sweep to 150 hours (a float's seconds still tell
    // tenths apart there).
    for (int32_t tenths = 1; tenths <= 400'000; ++tenths)
        ExpectShownAlike(tenths);
    for (int32_t tenths = 400'000; tenths <= 5'400'000; tenths += 97)
        ExpectShownAlike(tenths);
}

}  // namespace
}  // namespace kemet
