#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Localization.h"

namespace fs = std::filesystem;
using engine::Localization;
using engine::Log;

namespace {

constexpr const char* kHeader = "key,English,Czech,German,Spanish,Russian\n";

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }

    void Load(const std::string& csv, const std::string& source = "sheet.csv") {
        std::string error;
        ASSERT_TRUE(loc.LoadSheetText(csv, source, &error)) << error;
        EXPECT_EQ(error, "");
    }

    Localization loc;
};

// ---- quoting ----------------------------------------------------------------------------------------

struct CellCase {
    const char* name;
    std::string cell;  // as written in the sheet
    std::string text;  // as the game gets it
};

class CsvCellTest : public LocalizationTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CsvCellTest, ReadsCell) {
    Load("key,English\nbefore,b\nk," + GetParam().cell + "\nafter,a\n");
    EXPECT_EQ(loc.Get("k"), GetParam().text);
    // The neighbours prove the cell ended where it should.
    EXPECT_EQ(loc.Get("before"), "b");
    EXPECT_EQ(loc.Get("after"), "a");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvCellTest,
    ::testing::Values(CellCase{"Plain", "Wood", "Wood"}, CellCase{"Spaces", "  two  words ", "  two  words "},
                      CellCase{"QuotedComma", "\"Wood, stone\"", "Wood, stone"},
                      CellCase{"DoubledQuotes", "\"Say \"\"hi\"\"\"", "Say \"hi\""},
                      CellCase{"OnlyAQuote", "\"\"\"\"", "\""},
                      CellCase{"Sprite", "\"+2 <sprite name=\"\"wood\"\"> per month\"",
                               "+2 <sprite name=\"wood\"> per month"},
                      CellCase{"NewlineInQuotes", "\"first\nsecond\"", "first\nsecond"},
                      CellCase{"CrLfInQuotesBecomesLf", "\"first\r\nsecond\"", "first\nsecond"},
                      CellCase{"CommaAndNewlineInQuotes", "\"a,\n,b\"", "a,\n,b"},
                      CellCase{"QuoteInsideUnquotedCellIsLiteral", "5\" tall", "5\" tall"},
                      CellCase{"Czech", "Dřevo a kámen", "Dřevo a kámen"},
                      CellCase{"Russian", "\"Дерево, камень\"", "Дерево, камень"},
                      CellCase{"Emoji", "🌾", "🌾"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, LineEndingsBomAndLastNewlineDoNotMatter) {
    const std::vector<std::string> sheets = {
        "key,English\na,Alpha\nb,\"Be\nta\"\n",
        "key,English\r\na,Alpha\r\nb,\"Be\r\nta\"\r\n",
        "key,English\ra,Alpha\rb,\"Be\nta\"",
        "\xEF\xBB\xBFkey,English\na,Alpha\nb,\"Be\nta\"",
        "key,English\n\na,Alpha\n,\n\nb,\"Be\nta\"\n\n",
    };
    for (const std::string& csv : sheets) {
        SCOPED_TRACE(csv);
        Localization fresh;
        std::string error;
        ASSERT_TRUE(fresh.LoadSheetText(csv, "s.csv", &error)) << error;
        EXPECT_EQ(fresh.Get("a"), "Alpha");
        EXPECT_EQ(fresh.Get("b"), "Be\nta");
        EXPECT_FALSE(fresh.HasKey(""));
    }
}

// ---- languages --------------------------------------------------------------------------------------

TEST_F(LocalizationTest, SwitchesLanguageByName) {
    Load(std::string(kHeader) + "game.wood,Wood,Dřevo,Holz,Madera,Дерево\n");
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Languages(),
              (std::vector<std::string>{"English", "Czech", "German", "Spanish", "Russian"}));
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
    Load("Russian,English,key,Latin\nДерево,Wood,k,Lignum\n");
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Russian", "Latin"}));
    ASSERT_TRUE(loc.SetLanguage("Latin"));
    EXPECT_EQ(loc.Get("k"), "Lignum");
    ASSERT_TRUE(loc.SetLanguage("Russian"));
    EXPECT_EQ(loc.Get("k"), "Дерево");
}

TEST_F(LocalizationTest, EmptyCellFallsBackToEnglish) {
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
    ASSERT_TRUE(loc.SetLanguage("German"));
    EXPECT_EQ(loc.Get("a"), "Holz");
    EXPECT_EQ(loc.Get("b"), "Stone");
    ASSERT_TRUE(loc.SetLanguage("Czech"));
    EXPECT_EQ(loc.Get("b"), "Kámen");
}

TEST_F(LocalizationTest, LanguageAddedByALaterSheetFallsBackForEarlierKeys) {
    Load("key,English\na,Wood\n", "a.csv");
    Load("key,English,Czech\nb,Stone,Kámen\n", "b.csv");
    ASSERT_TRUE(loc.SetLanguage("Czech"));
    EXPECT_EQ(loc.Get("a"), "Wood");
    EXPECT_EQ(loc.Get("b"), "Kámen");
}

// ---- missing keys -----------------------------------------------------------------------------------

TEST_F(LocalizationTest, MissingKeyReturnsKeyAndLogsOnce) {
    Load("key,English\nk,Text\n");
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(loc.Get("game.nothing"), "game.nothing");
    }
    EXPECT_EQ(loc.Get("quest.other"), "quest.other");
    EXPECT_EQ(Log::Count("Missing localization key: game.nothing"), 1u);
    EXPECT_EQ(Log::Count("Missing localization key: quest.other"), 1u);
    EXPECT_EQ(Log::Count("Missing localization key"), 2u);
}

TEST_F(LocalizationTest, HasKeyAndKnownKeysDoNotLog) {
    Load("key,English\nk,Text\n");
    EXPECT_TRUE(loc.HasKey("k"));
    EXPECT_FALSE(loc.HasKey("absent"));
    EXPECT_FALSE(loc.HasKey("K"));
    EXPECT_EQ(loc.Get("k"), "Text");
    EXPECT_TRUE(Log::Lines().empty());
}

// ---- bad sheets -------------------------------------------------------------------------------------

struct BadSheet {
    const char* name;
    std::string csv;
    int line;
    const char* what;
};

class BadSheetTest : public LocalizationTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(BadSheetTest, NamesFileAndLineAndLoadsNothing) {
    Load("key,English,Czech\nexisting,Old,Starý\n", "first.csv");
    std::string error;
    EXPECT_FALSE(loc.LoadSheetText(GetParam().csv, "bad.csv", &error));
    const std::string where = "bad.csv:" + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;  // the first reported fault is the expected one
    EXPECT_NE(error.find(GetParam().what), std::string::npos) << error;
    // Nothing of the bad sheet got in, and what was there is untouched.
    EXPECT_FALSE(loc.HasKey("good"));
    EXPECT_EQ(loc.Get("existing"), "Old");
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Czech"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadSheetTest,
    ::testing::Values(
        BadSheet{"EmptyFile", "", 1, "missing header"},
        BadSheet{"OnlyBlankLines", "\n\n,,\n", 1, "missing header"},
        BadSheet{"HeaderIsData", "greeting,Hello\ngood,Hi\n", 1, "missing header"},
        BadSheet{"NoKeyColumn", "id,English,German\ngood,Hi,Hallo\n", 1, "no \"key\" column"},
        BadSheet{"NoEnglishColumn", "key,Czech,German,Latin\ngood,Ahoj,Hallo,Salve\n", 1,
                 "no \"English\" column"},
        BadSheet{"EmptyColumnName", "key,English,\ngood,Hi,x\n", 1, "column 3 has no name"},
        BadSheet{"RepeatedColumn", "key,English,German,German\ngood,Hi,a,b\n", 1, "\"German\" twice"},
        BadSheet{"TooFewCells", "key,English,German\ngood,Hi,Hallo\nshort,Hi\n", 3,
                 "expected 3 cells, found 2"},
        BadSheet{"TooManyCells", "key,English\ngood,Hi\nlong,Hi,there\n", 3, "expected 2 cells, found 3"},
        BadSheet{"UnquotedCommaInText", "key,English\ngood,Hi\nc,Wood, stone\n", 3,
                 "expected 2 cells, found 3"},
        BadSheet{"LineCountsQuotedNewlines", "key,English\ngood,\"a\nb\nc\"\nshort\n", 5, "expected 2 cells"},
        BadSheet{"UnterminatedQuote", "key,English\ngood,Hi\nopen,\"never closed\nmore\nlines\n", 3,
                 "unterminated quote"},
        BadSheet{"TextAfterClosingQuote", "key,English\ngood,Hi\nx,\"quoted\"tail\n", 3,
                 "after a closing quote"},
        BadSheet{"DuplicateInSheet", "key,English\ngood,Hi\nother,x\ngood,Again\n", 4,
                 "duplicate key \"good\" (first at line 2)"},
        BadSheet{"DuplicateOfEarlierSheet", "key,English\ngood,Hi\nexisting,New\n", 3,
                 "duplicate key \"existing\" (already in first.csv:2)"},
        BadSheet{"EmptyKey", "key,English\ngood,Hi\n,Orphan text\n", 3, "empty key"},
        BadSheet{"KeyWithEdgeSpace", "key,English\ngood,Hi\n game.wood ,Wood\n", 3, "whitespace"},
        BadSheet{"InvalidUtf8", "key,English\ngood,Hi\nlatin1,Caf\xE9\n", 3, "not valid UTF-8"},
        BadSheet{"Utf16", std::string("\xFF\xFEk\0e\0y\0", 8), 1, "not valid UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, ReportsEveryFaultOfASheetInLineOrder) {
    std::string error;
    EXPECT_FALSE(loc.LoadSheetText("key,English\n,x\nok,y\nshort\nok,z\n", "many.csv", &error));
    EXPECT_EQ(error,
              "many.csv:2: empty key\n"
              "many.csv:4: expected 2 cells, found 1\n"
              "many.csv:5: duplicate key \"ok\" (first at line 3)");
}

TEST_F(LocalizationTest, WithoutErrorStringFaultsAreLogged) {
    EXPECT_FALSE(loc.LoadSheetText("key,English\nshort\n", "logged.csv", nullptr));
    EXPECT_TRUE(Log::Contains("Error: logged.csv:2: expected 2 cells, found 1"));
}

// ---- files ------------------------------------------------------------------------------------------

class LocalizationFilesTest : public LocalizationTest {
  protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "kemet-localization-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    fs::path dir;
};

TEST_F(LocalizationFilesTest, LoadSheetReadsAFile) {
    Write("ui.csv", "\xEF\xBB\xBFkey,English,German\r\nmenu.play,\"Play, now\",Spielen\r\n");
    std::string error;
    ASSERT_TRUE(loc.LoadSheet(dir / "ui.csv", &error)) << error;
    EXPECT_EQ(loc.Get("menu.play"), "Play, now");
}

TEST_F(LocalizationFilesTest, LoadSheetNamesAMissingFile) {
    std::string error;
    EXPECT_FALSE(loc.LoadSheet(dir / "absent.csv", &error));
    EXPECT_NE(error.find((dir / "absent.csv").string()), std::string::npos) << error;
}

TEST_F(LocalizationFilesTest, DirectoryLoadsEveryCsvInNameOrder) {
    Write("b_game.csv", "key,English\ngame.wood,Wood\nshared,From b\n");
    Write("a_menu.csv", "key,English,Czech\nmenu.play,Play,Hrát\nshared,From a,Z a\n");
    Write("notes.txt", "not,a,sheet\n");
    Write("c_quest.csv", "key,English\nquest.daily,Daily quest\n");
    fs::create_directory(dir / "z_folder.csv");

    std::string error;
    EXPECT_FALSE(loc.LoadDirectory(dir, &error));
    // a_menu.csv came first, so the clash is reported in b_game.csv, and b_game.csv is left out whole.
    const std::string expected = (dir / "b_game.csv").string() + ":3: duplicate key \"shared\" (already in " +
                                 (dir / "a_menu.csv").string() + ":3)";
    EXPECT_EQ(error, expected);
    EXPECT_EQ(loc.Get("shared"), "From a");
    EXPECT_EQ(loc.Get("menu.play"), "Play");
    EXPECT_FALSE(loc.HasKey("game.wood"));
    EXPECT_EQ(loc.Get("quest.daily"), "Daily quest");  // sheets after a bad one still load
    EXPECT_FALSE(loc.HasKey("not"));
}

TEST_F(LocalizationFilesTest, DirectoryFaults) {
    std::string error;
    EXPECT_FALSE(loc.LoadDirectory(dir, &error));
    EXPECT_EQ(error, dir.string() + ": no .csv sheets");

    error.clear();
    EXPECT_FALSE(loc.LoadDirectory(dir / "absent", &error));
    EXPECT_EQ(error.rfind((dir / "absent").string() + ": not a directory", 0), 0u) << error;
}

}  // namespace
