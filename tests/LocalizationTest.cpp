// Localized text from sheets: line endings and the byte-order mark, switching languages and the
// English fallback, missing keys logged once, and every fault of a sheet reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "support/LocalizationFixture.h"

using engine::Localization;
using engine::Log;

namespace {

// Rows appended to this header need six cells, the key and five languages, because a row with a
// different number of cells is a fault.
constexpr const char* kHeader = "key,English,Czech,German,Spanish,Russian\n";

class LocalizationTest : public engine::testsupport::LocalizationFixture {};

TEST_F(LocalizationTest, LineEndingsBomAndLastNewlineDoNotMatter) {
    // The same two entries with "\n", "\r\n" and "\r" endings, then with a byte-order mark and no
    // last newline, then with blank lines and a row of empty cells. The line break inside the
    // quoted cell must come out as "\n" in each form.
    const std::vector<std::string> sheets = {
        "key,English\na,Alpha\nb,\"Be\nta\"\n",
        "key,English\r\na,Alpha\r\nb,\"Be\r\nta\"\r\n",
        "key,English\ra,Alpha\rb,\"Be\nta\"",
        "\xEF\xBB\xBFkey,English\na,Alpha\nb,\"Be\nta\"",
        "key,English\n\na,Alpha\n,\n\nb,\"Be\nta\"\n\n",
    };
    for (const std::string& csv : sheets) {
        SCOPED_TRACE(csv);
        // A new object for each sheet, since loading the same keys twice into one would be
        // reported as duplicates.
        Localization fresh;
        std::string error;
        ASSERT_TRUE(fresh.LoadSheetText(csv, "s.csv", &error)) << error;
        EXPECT_EQ(fresh.Get("a"), "Alpha");
        EXPECT_EQ(fresh.Get("b"), "Be\nta");
        // The row "," has nothing but empty cells and is skipped like a blank line. A row with an
        // empty key and some text, such as ",x", is a fault instead.
        EXPECT_FALSE(fresh.HasKey(""));
    }
}

// ---- languages --------------------------------------------------------------------------------------

TEST_F(LocalizationTest, SwitchesLanguageByName) {
    Load(std::string(kHeader) + "game.wood,Wood,Dřevo,Holz,Madera,Дерево\n");
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Languages(),
              (std::vector<std::string>{"English", "Czech", "German", "Spanish", "Russian"}));
    // English comes last, so the loop also proves that switching back works after other languages
    // were in use.
    const std::vector<std::pair<std::string, std::string>> expected = {{"Czech", "Dřevo"},
                                                                       {"German", "Holz"},
                                                                       {"Spanish", "Madera"},
                                                                       {"Russian", "Дерево"},
                                                                       {"English", "Wood"}};
    for (const auto& [language, text] : expected) {
        ASSERT_TRUE(loc.SetLanguage(language)) << language;
        EXPECT_EQ(loc.CurrentLanguage(), language);
        EXPECT_EQ(loc.Get("game.wood"), text) << language;
    }
}

TEST_F(LocalizationTest, UnknownLanguageKeepsCurrent) {
    Load(std::string(kHeader) + "k,Wood,Dřevo,Holz,Madera,Дерево\n");
    ASSERT_TRUE(loc.SetLanguage("German"));
    // Names must match exactly: a different case, a trailing space, the empty name and the heading
    // of the key column are all refused, and the language in use stays.
    for (const char* name : {"Klingon", "german", "", "key", "German "}) {
        EXPECT_FALSE(loc.SetLanguage(name)) << name;
        EXPECT_EQ(loc.CurrentLanguage(), "German");
    }
    EXPECT_EQ(loc.Get("k"), "Holz");
}

TEST_F(LocalizationTest, EnglishIsKnownBeforeAnySheet) {
    EXPECT_EQ(loc.Languages(), std::vector<std::string>{"English"});
    EXPECT_TRUE(loc.SetLanguage("English"));
    EXPECT_FALSE(loc.SetLanguage("Czech"));
}

TEST_F(LocalizationTest, ExtraLanguageColumnsAndAnyColumnOrder) {
    // Columns are found by their headings, so the key may stand anywhere. English is listed first
    // even though Russian comes before it in the sheet; the others keep the sheet's order.
    Load("Russian,English,key,Latin\nДерево,Wood,k,Lignum\n");
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Russian", "Latin"}));
    ASSERT_TRUE(loc.SetLanguage("Latin"));
    EXPECT_EQ(loc.Get("k"), "Lignum");
    ASSERT_TRUE(loc.SetLanguage("Russian"));
    EXPECT_EQ(loc.Get("k"), "Дерево");
}

TEST_F(LocalizationTest, EmptyCellFallsBackToEnglish) {
    // The second row is empty in three ways: nothing between commas for Czech, an empty quoted
    // cell for Spanish, and nothing after the last comma for Russian. German has text and must
    // keep it.
    Load(std::string(kHeader) + "full,Wood,Dřevo,Holz,Madera,Дерево\n" + "partial,Stone,,Stein,\"\",\n");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Czech", "Stone"}, {"German", "Stein"}, {"Spanish", "Stone"}, {"Russian", "Stone"}};
    for (const auto& [language, text] : expected) {
        ASSERT_TRUE(loc.SetLanguage(language));
        EXPECT_EQ(loc.Get("partial"), text) << language;
    }
}

TEST_F(LocalizationTest, SheetWithoutALanguageFallsBackToEnglish) {
    Load(std::string(kHeader) + "a,Wood,Dřevo,Holz,Madera,Дерево\n", "a.csv");
    Load("key,English,Czech\nb,Stone,Kámen\n", "b.csv");
    // German can be chosen because one sheet has it. The fallback is decided for each key, so "a"
    // is German while "b", from the sheet without that column, is English.
    ASSERT_TRUE(loc.SetLanguage("German"));
    EXPECT_EQ(loc.Get("a"), "Holz");
    EXPECT_EQ(loc.Get("b"), "Stone");
    ASSERT_TRUE(loc.SetLanguage("Czech"));
    EXPECT_EQ(loc.Get("b"), "Kámen");
}

TEST_F(LocalizationTest, LanguageAddedByALaterSheetFallsBackForEarlierKeys) {
    // This key is stored before Czech is known, so it has no Czech cell at all, which must act
    // like an empty one.
    Load("key,English\na,Wood\n", "a.csv");
    Load("key,English,Czech\nb,Stone,Kámen\n", "b.csv");
    ASSERT_TRUE(loc.SetLanguage("Czech"));
    EXPECT_EQ(loc.Get("a"), "Wood");
    EXPECT_EQ(loc.Get("b"), "Kámen");
}

// ---- missing keys -----------------------------------------------------------------------------------

TEST_F(LocalizationTest, MissingKeyReturnsKeyAndLogsOnce) {
    Load("key,English\nk,Text\n");
    // The loop stands for a label that asks again in each frame. The missing key is logged at the
    // first request and not at the other 99, which would flood the log.
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(loc.Get("game.nothing"), "game.nothing");
    }
    EXPECT_EQ(loc.Get("quest.other"), "quest.other");
    EXPECT_EQ(Log::Count("Missing localization key: game.nothing"), 1u);
    EXPECT_EQ(Log::Count("Missing localization key: quest.other"), 1u);
    // Two different missing keys make two lines, although Get was called 101 times.
    EXPECT_EQ(Log::Count("Missing localization key"), 2u);
}

TEST_F(LocalizationTest, HasKeyAndKnownKeysDoNotLog) {
    Load("key,English\nk,Text\n");
    EXPECT_TRUE(loc.HasKey("k"));
    EXPECT_FALSE(loc.HasKey("absent"));
    // Keys are case-sensitive, as language names are.
    EXPECT_FALSE(loc.HasKey("K"));
    EXPECT_EQ(loc.Get("k"), "Text");
    // HasKey can be used to probe for a key: asking for an absent one leaves no line in the log.
    EXPECT_TRUE(Log::Lines().empty());
}

// ---- bad sheets -------------------------------------------------------------------------------------

TEST_F(LocalizationTest, ReportsEveryFaultOfASheetInLineOrder) {
    std::string error;
    EXPECT_FALSE(loc.LoadSheetText("key,English\n,x\nok,y\nshort\nok,z\n", "many.csv", &error));
    EXPECT_EQ(error,
              "many.csv:2: empty key\n"
              "many.csv:4: expected 2 cells, found 1\n"
              "many.csv:5: duplicate key \"ok\" (first at line 3)");
}

TEST_F(LocalizationTest, WithoutErrorStringFaultsAreLogged) {
    // With no string to receive them, the faults go to the log as errors, so a caller that passes
    // null still leaves a trace. The result is false either way.
    EXPECT_FALSE(loc.LoadSheetText("key,English\nshort\n", "logged.csv", nullptr));
    EXPECT_TRUE(Log::Contains("Error: logged.csv:2: expected 2 cells, found 1"));
}

}  // namespace
