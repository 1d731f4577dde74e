// The game clock: months and years from frame time, the era shown in the date, the elapsed-years
// text with its point in every locale, and the yearly save call.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "play/GameHooks.h"
#include "play/TimeSystem.h"

namespace kemet {
namespace {

struct FixedSpeed : GameSpeedSource {
    float speed = 1;
    float GameSpeed() const override { return speed; }
};

class GameClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            localization.LoadSheetText("key,English\n"
                                       "m.0,Thoth\nm.1,Phaophi\nm.2,Athyr\nm.3,Choiak\nm.4,Tybi\n"
                                       "m.5,Mechir\nm.6,Phamenoth\nm.7,Pharmuthi\nm.8,Pachons\n"
                                       "m.9,Payni\nm.10,Epiphi\nm.11,Mesore\n"
                                       "time.bc,BC\ntime.ad,AD\ntime.year,years\n",
                                       "clock.csv"));
        engine.services.localization = &localization;
        engine.Build([&] {
            engine::Object* o = engine.CreateObject("TimeSystem");
            clock = o->AddComponent<TimeSystem>();
            date = engine.CreateObject("date", o)->AddComponent<engine::Label>();
            elapsed = engine.CreateObject("elapsed", o)->AddComponent<engine::Label>();
        });
        for (int i = 0; i < 12; ++i)
            clock->monthsName[static_cast<size_t>(i)] = "m." + std::to_string(i);
        clock->dateText = date;
        clock->elapsedTimeText = elapsed;
        clock->maxTimeCycle = 3;
        clock->timeCycle = 3;
        clock->gameSpeedSource = &speed;
        clock->onNewYear = [this] { ++saves; };
    }

    // One frame of dt; stepped by hand, not through the engine, so no frame-time clamp applies.
    void Frame(float dt) { clock->Update(dt); }

    engine::Engine engine;
    engine::Localization localization;
    TimeSystem* clock = nullptr;
    engine::Label* date = nullptr;
    engine::Label* elapsed = nullptr;
    FixedSpeed speed;
    int saves = 0;
};

TEST_F(GameClockTest, MonthEndsWhenTheCycleGoesBelowZero) {
    clock->years = 2500;
    Frame(3.0f);  // exactly 0 left: not below, the month goes on
    EXPECT_EQ(clock->months, 0);
    EXPECT_EQ(clock->timeCyclesCount, 0);
    EXPECT_EQ(date->text, "");  // texts change only at the end of a month
    Frame(0.25f);
    EXPECT_EQ(clock->months, 1);
    EXPECT_EQ(clock->timeCyclesCount, 1);
    EXPECT_EQ(clock->timeCycle, 3.0f);
    EXPECT_EQ(clock->seconds, 3.25f);
    EXPECT_EQ(date->text, "Phaophi 2500 BC");
    EXPECT_EQ(saves, 0);
}

TEST_F(GameClockTest, TwelfthMonthRollsTheYearAndSaves) {
    clock->years = 2500;
    clock->months = 11;
    clock->timeCycle = 0.1f;
    Frame(0.2f);
    EXPECT_EQ(clock->months, 0);
    EXPECT_EQ(clock->years, 2499);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(date->text, "Thoth 2499 BC");
}

TEST_F(GameClockTest, YearZeroIsBeforeTheCommonEraAndTheNextIsYearOne) {
    clock->years = 1;
    clock->months = 11;
    clock->timeCycle = 0;
    Frame(0.1f);
    EXPECT_EQ(clock->years, 0);
    EXPECT_EQ(date->text, "Thoth 0 BC");
    clock->months = 11;
    clock->timeCycle = 0;
    Frame(0.1f);
    EXPECT_EQ(clock->years, -1);
    EXPECT_EQ(date->text, "Thoth 1 AD");
    EXPECT_EQ(saves, 2);
}

TEST_F(GameClockTest, OneLongFrameMovesOneMonthAndDropsTheRemainder) {
    Frame(10.0f);
    EXPECT_EQ(clock->months, 1);
    EXPECT_EQ(clock->timeCyclesCount, 1);
    EXPECT_EQ(clock->timeCycle, 3.0f);  // not 3 - 7
    EXPECT_EQ(clock->seconds, 10.0f);
    Frame(2.5f);
    EXPECT_EQ(clock->months, 1);
}

TEST_F(GameClockTest, StandsStillAtGameSpeedZero) {
    speed.speed = 0;
    for (int i = 0; i < 100; ++i)
        Frame(0.25f);
    EXPECT_EQ(clock->seconds, 0.0f);
    EXPECT_EQ(clock->timeCycle, 3.0f);
    EXPECT_EQ(clock->months, 0);
    speed.speed = 1;
    Frame(0.25f);
    EXPECT_EQ(clock->seconds, 0.25f);
}

TEST_F(GameClockTest, ThirtySixSecondsAreOneElapsedYear) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0.0"},     {36, "1.0"},   {90, "2.5"},    {18, "0.5"},
                          {35.9f, "1.0"}, {3.5f, "0.1"}, {3600, "100.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(TimeSystem::FormatYears(c.seconds), c.text) << c.seconds;
    clock->seconds = 90 - 0.25f;
    clock->timeCycle = 0;
    Frame(0.25f);
    EXPECT_EQ(elapsed->text, "2.5 years");
}

TEST_F(GameClockTest, TwelveMonthsOfSmallFramesShowOneMoreYearElapsed) {
    // Frames of 1/8 s: each month takes 3 s and one frame past it, as the countdown has to go below 0.
    clock->years = 10;
    int frames = 0;
    while (clock->years == 10) {
        Frame(0.125f);
        ++frames;
    }
    EXPECT_EQ(frames, 12 * 25);
    EXPECT_EQ(clock->timeCyclesCount, 12);
    EXPECT_EQ(elapsed->text, TimeSystem::FormatYears(clock->seconds) + " years");
    EXPECT_EQ(TimeSystem::FormatYears(clock->seconds), "1.0");  // 37.5 s
}

TEST_F(GameClockTest, TwoHoursOfSixtiethsAddUpToTwoHours) {
    // Scores and best times are these seconds: 432,000 frames of 1/60 s must not lose a quarter minute
    // to rounding, as a sum kept in a float does once it is in the thousands.
    for (int i = 0; i < 2 * 3600 * 60; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_NEAR(clock->seconds, 7200.0, 0.01);
    EXPECT_EQ(TimeSystem::FormatYears(clock->seconds), "200.0");
}

// A C++ locale whose decimal mark is a comma, as German or Russian systems use.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(GameClockTest, ElapsedTextUsesAPointUnderACommaLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    std::string cLocale = std::setlocale(LC_ALL, nullptr);
    // Installed comma locales, where the machine has one; the C++ locale above is set either way.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "cs_CZ.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    clock->seconds = 90 - 0.25f;
    clock->timeCycle = 0;
    Frame(0.25f);
    const std::string text = elapsed->text;
    const std::string formatted = TimeSystem::FormatYears(90);
    std::setlocale(LC_ALL, cLocale.c_str());
    std::locale::global(previous);
    EXPECT_EQ(text, "2.5 years");
    EXPECT_EQ(formatted, "2.5");
}

}  // namespace
}  // namespace kemet
