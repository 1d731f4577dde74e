// Counted words in the five languages: the CLDR plural rules for whole numbers and for numbers shown
// with decimals, one table per language; the lookup of a key's plural variants with its fallbacks; and
// the shipped sheets giving each count its own word where a count meets one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Localization.h"
#include "engine/services/Plural.h"
#include "support/GameSceneFixture.h"

namespace engine {
namespace {

using F = PluralForm;

struct Counted {
    int64_t n;
    PluralForm form;
};

void ExpectForms(const char* language, const std::vector<Counted>& table) {
    for (const Counted& c : table)
        EXPECT_EQ(PluralFormName(PluralFormOf(language, c.n)), PluralFormName(c.form))
            << language << " " << c.n;
}

TEST(PluralTest, EnglishGermanAndSpanishHaveOneAndOther) {
    const std::vector<Counted> table = {{0, F::Other},   {1, F::One},    {2, F::Other},
                                        {5, F::Other},   {11, F::Other}, {21, F::Other},
                                        {101, F::Other}, {-1, F::One},   {1000000, F::Other}};
    for (const char* language : {"English", "German", "Spanish"})
        ExpectForms(language, table);
    // A language the rules do not know counts as English.
    ExpectForms("Klingon", table);
}

TEST(PluralTest, CzechHasOneFewAndOtherForWholeNumbers) {
    ExpectForms("Czech", {{0, F::Other},
                          {1, F::One},
                          {2, F::Few},
                          {3, F::Few},
                          {4, F::Few},
                          {5, F::Other},
                          {11, F::Other},
                          {12, F::Other},
                          {21, F::Other},  // unlike Russian, only 1 itself is "one"
                          {22, F::Other},
                          {101, F::Other},
                          {-3, F::Few}});
}

TEST(PluralTest, RussianHasOneFewAndManyForWholeNumbers) {
    ExpectForms("Russian", {{0, F::Many},   {1, F::One},   {2, F::Few},     {4, F::Few},    {5, F::Many},
                            {10, F::Many},  {11, F::Many}, {12, F::Many},   {14, F::Many},  {15, F::Many},
                            {21, F::One},   {22, F::Few},  {25, F::Many},   {101, F::One},  {111, F::Many},
                            {112, F::Many}, {122, F::Few}, {1000, F::Many}, {1001, F::One}, {-21, F::One}});
}

TEST(PluralTest, ANumberWithDecimalsIsManyInCzechAndOtherElsewhere) {
    EXPECT_EQ(PluralFormOfDecimal("Czech"), F::Many);
    for (const char* language : {"English", "German", "Spanish", "Russian"})
        EXPECT_EQ(PluralFormOfDecimal(language), F::Other) << language;
}

// A sheet's variant rows give each form its words; a form a language has no cell for takes the key's
// own text in that language, never another language's form.
TEST(PluralTest, TheLookupTakesTheFormsVariantOrTheKeysOwnText) {
    Localization text;
    ASSERT_TRUE(
        text.LoadSheetText("key,English,Czech,German,Russian\n"
                           "bird,{0} birds,{0} ptáků,{0} Vögel,{0} птицы\n"
                           "bird.one,{0} bird,{0} pták,,{0} птица\n"
                           "bird.few,{0} birds,{0} ptáci,,{0} птицы\n"
                           "bird.many,{0} birds,{0} ptáka,,{0} птиц\n"
                           "plain,{0} things,,,\n",
                           "birds.csv"));
    struct Case {
        const char* language;
        int64_t n;
        const char* text;
    };
    const Case cases[] = {
        {"English", 1, "{0} bird"},   {"English", 0, "{0} birds"}, {"English", 7, "{0} birds"},
        {"Czech", 1, "{0} pták"},     {"Czech", 3, "{0} ptáci"},   {"Czech", 9, "{0} ptáků"},
        {"German", 1, "{0} Vögel"},  // no German "one" cell: the key's own German text
        {"Russian", 21, "{0} птица"}, {"Russian", 3, "{0} птицы"}, {"Russian", 11, "{0} птиц"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(text.SetLanguage(c.language));
        EXPECT_EQ(text.GetCounted("bird", c.n), c.text) << c.language << " " << c.n;
    }
    ASSERT_TRUE(text.SetLanguage("Czech"));
    EXPECT_EQ(text.GetCountedDecimal("bird"), "{0} ptáka");
    EXPECT_EQ(text.GetCounted("plain", 1), "{0} things") << "no variants, no translation: English";
    ASSERT_TRUE(text.SetLanguage("Russian"));
    EXPECT_EQ(text.GetCountedDecimal("bird"), "{0} птицы");
}

// What the shipped sheets say where a count meets a word.
TEST(PluralTest, TheShippedSheetsCountYearsTilesAndPeopleInEachLanguage) {
    Localization text;
    ASSERT_TRUE(text.LoadDirectory(kemet::fixtures::kContentDir / "localization"));
    struct Case {
        const char* language;
        const char* key;
        int64_t n;
        const char* text;
    };
    const Case cases[] = {
        {"English", "time.year", 0, "years"},
        {"English", "time.year", 1, "year"},
        {"English", "time.year", 2, "years"},
        {"German", "time.year", 1, "Jahr"},
        {"German", "time.year", 3, "Jahre"},
        {"Spanish", "time.year", 1, "año"},
        {"Spanish", "time.year", 0, "años"},
        {"Czech", "time.year", 1, "rok"},
        {"Czech", "time.year", 3, "roky"},
        {"Czech", "time.year", 5, "let"},
        {"Russian", "time.year", 1, "год"},
        {"Russian", "time.year", 3, "года"},
        {"Russian", "time.year", 5, "лет"},
        {"Russian", "time.year", 11, "лет"},
        {"Russian", "time.year", 21, "год"},
        {"Czech", "ency.range.small", 4, "{0} pole vedle (ne přes roh)"},
        {"Czech", "ency.range.medium", 8, "{0} polí kolem"},
        {"Russian", "ency.range.small", 4, "{0} клетки рядом (не по диагонали)"},
        {"Russian", "ency.range.medium", 8, "{0} клеток вокруг"},
        {"English", "ency.range.small", 1, "the {0} tile beside it (not across corners)"},
        {"Czech", "refusal.population", 2, "{0} obyvatelé"},
        {"Czech", "refusal.population", 5, "{0} obyvatel"},
        {"English", "quest.taxQ", 1, "Open % tax office."},
        {"English", "quest.taxQ", 2, "Open % tax offices."},
        {"German", "quest.goldminesQ", 1, "Baue % Goldmine."},
        {"Spanish", "quest.goldminesQ", 2, "Construye % minas de oro."},
        {"Czech", "quest.goldminesQ", 1, "Postav zlaté doly: %"},  // written to read with any count
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(text.SetLanguage(c.language));
        EXPECT_EQ(text.GetCounted(c.key, c.n), c.text) << c.language << " " << c.key << " " << c.n;
    }
    // Best times and the victory's years have a decimal place.
    const struct {
        const char* language;
        const char* year;
        const char* toVictory;
    } decimals[] = {{"English", "years", "years to victory"},
                    {"Czech", "roku", "roku do vítězství"},
                    {"German", "Jahre", "Jahre bis zum Sieg"},
                    {"Spanish", "años", "años hasta la victoria"},
                    {"Russian", "года", "года до победы"}};
    for (const auto& d : decimals) {
        ASSERT_TRUE(text.SetLanguage(d.language));
        EXPECT_EQ(text.GetCountedDecimal("time.year"), d.year) << d.language;
        EXPECT_EQ(text.GetCountedDecimal("menu.winYears"), d.toVictory) << d.language;
    }
}

}  // namespace
}  // namespace engine
