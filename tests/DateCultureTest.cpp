// Dates and times in the five cultures the interface speaks: each culture's general form, read back
// from what it writes, and nothing else read as a date.
#include "engine/core/DateCulture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/CaseName.h"

namespace engine {
namespace {

struct CultureCase {
    const char* name;
    const char* culture;
    DateTime t;
    const char* text;
};

void PrintTo(const CultureCase& c, std::ostream* os) {
    *os << c.name;
}

class DateCultureTestTable : public ::testing::TestWithParam<CultureCase> {};

TEST_P(DateCultureTestTable, WritesTheCulturesGeneralFormAndReadsItBack) {
    const CultureCase& c = GetParam();
    const DateCulture* culture = FindDateCulture(c.culture);
    ASSERT_NE(culture, nullptr) << c.culture;
    EXPECT_EQ(FormatDate(c.t, *culture), c.text);
    EXPECT_EQ(ParseDate(c.text, *culture), c.t);
}

const DateTime kMorning = DateTime::FromCivil(2027, 1, 4, 10, 0, 1);
const DateTime kEvening = DateTime::FromCivil(2026, 12, 22, 21, 5, 9);
const DateTime kAfterMidnight = DateTime::FromCivil(2026, 7, 4, 0, 30);
const DateTime kNoon = DateTime::FromCivil(2026, 3, 9, 12, 0, 0);

const CultureCase kCases[] = {
    {"english morning", "en-US", kMorning, "1/4/2027 10:00:01 AM"},
    {"english evening", "en-US", kEvening, "12/22/2026 9:05:09 PM"},
    {"english after midnight", "en-US", kAfterMidnight, "7/4/2026 12:30:00 AM"},
    {"english noon", "en-US", kNoon, "3/9/2026 12:00:00 PM"},
    {"czech morning", "cs-CZ", kMorning, "4. 1. 2027 10:00:01"},
    {"czech evening", "cs-CZ", kEvening, "22. 12. 2026 21:05:09"},
    {"czech after midnight", "cs-CZ", kAfterMidnight, "4. 7. 2026 0:30:00"},
    {"german morning", "de-DE", kMorning, "04.01.2027 10:00:01"},
    {"german evening", "de-DE", kEvening, "22.12.2026 21:05:09"},
    {"german after midnight", "de-DE", kAfterMidnight, "04.07.2026 00:30:00"},
    {"spanish morning", "es-ES", kMorning, "4/1/2027 10:00:01"},
    {"spanish evening", "es-ES", kEvening, "22/12/2026 21:05:09"},
    {"spanish after midnight", "es-ES", kAfterMidnight, "4/7/2026 0:30:00"},
    {"russian morning", "ru-RU", kMorning, "04.01.2027 10:00:01"},
    {"russian evening", "ru-RU", kEvening, "22.12.2026 21:05:09"},
    {"russian after midnight", "ru-RU", kAfterMidnight, "04.07.2026 00:30:00"},
};

INSTANTIATE_TEST_SUITE_P(Cultures, DateCultureTestTable, ::testing::ValuesIn(kCases),
                         kemet::test::CaseName<CultureCase>);

TEST(DateCultureTest, TheFiveCulturesAndNoOther) {
    std::string names;
    for (const DateCulture& c : DateCultures())
        names += std::string(c.name) + " ";
    EXPECT_EQ(names, "en-US cs-CZ de-DE es-ES ru-RU ");
    EXPECT_EQ(UsDateCulture().name, "en-US");
    EXPECT_EQ(FindDateCulture("fr-FR"), nullptr);
    EXPECT_EQ(FindDateCulture(""), nullptr);
    // The en-US form is the general form DateTime has always written.
    EXPECT_EQ(FormatDate(kEvening, UsDateCulture()), kEvening.ToGeneralString());
}

TEST(DateCultureTest, EveryCultureReadsBackWhatItWrites) {
    // Every hour, both halves of the day, single and double digits, a leap day, years of the calendar.
    for (const DateCulture& culture : DateCultures()) {
        DateTime t = DateTime::FromCivil(1999, 12, 31, 23, 59, 59);
        for (int i = 0; i < 4000; ++i) {
            const std::string text = FormatDate(t, culture);
            ASSERT_EQ(ParseDate(text, culture), t) << culture.name << " \"" << text << "\"";
            t = t.AddSeconds(7 * 3600 + 13 * 60 + 17 + 86400 * 3);
        }
        const DateTime leap = DateTime::FromCivil(2024, 2, 29, 1, 2, 3);
        EXPECT_EQ(ParseDate(FormatDate(leap, culture), culture), leap) << culture.name;
    }
}

TEST(DateCultureTest, ReadsNothingButTheCulturesOwnForm) {
    struct Case {
        const char* culture;
        const char* text;
    };
    const Case refused[] = {
        {"en-US", ""},
        {"en-US", "1/4/2027 10:00:01"},      // no AM or PM
        {"en-US", "1/4/2027 10:00:01 AM "},  // a trailing blank
        {"en-US", "13/4/2027 10:00:01 AM"},  // month 13
        {"en-US", "2/29/2026 10:00:01 AM"},  // no 29 February that year
        {"en-US", "1/4/2027 13:00:01 PM"},
        {"en-US", "1/4/2027 0:00:01 AM"},
        {"en-US", "1/4/2027 10:60:01 AM"},
        {"en-US", "1/4/2027 10:00:01 am"},
        {"en-US", "01/004/2027 10:00:01 AM"},
        {"en-US", "1/4/27 10:00:01 AM"},  // a two-digit year
        {"en-US", "2027-01-04T10:00:01"},
        {"cs-CZ", "4.1.2027 10:00:01"},  // the blanks after the points are part of the form
        {"cs-CZ", "4. 1. 2027 24:00:00"},
        {"de-DE", "4.01.2027 10:00:01"},  // a day of one digit where the form has two
        {"de-DE", "04.01.2027 10:00"},
        {"es-ES", "1/4/2027 10:00:01 AM"},
        {"es-ES", "31/4/2027 10:00:01"},  // April has 30 days
        {"ru-RU", "04.01.2027 10:00:01 PM"},
        {"ru-RU", "04.01.2027 10:0:01"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(ParseDate(c.text, *FindDateCulture(c.culture)).has_value())
            << c.culture << " \"" << c.text << "\"";
}

TEST(DateCultureTest, APatternWritesAnyFieldsInAnyOrder) {
    const DateTime t = DateTime::FromCivil(2026, 1, 5, 7, 8, 9);
    EXPECT_EQ(FormatDate(t, "yyyy-MM-ddTHH:mm:ss"), "2026-01-05T07:08:09");
    EXPECT_EQ(FormatDate(t, "hh:mm tt", "dop.", "odp."), "07:08 dop.");
    EXPECT_EQ(FormatDate(t, "d.M. (H h)"), "5.1. (7 7)");
    EXPECT_EQ(FormatDate(DateTime::FromCivil(999, 3, 9), "dd.MM.yyyy"), "09.03.0999");
}

}  // namespace
}  // namespace engine
