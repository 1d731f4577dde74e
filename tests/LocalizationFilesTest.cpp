// Localization sheets read from files: one file, a missing file, every sheet of a folder in name
// order, and the faults of a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/LocalizationFixture.h"

namespace fs = std::filesystem;

namespace {

class LocalizationFilesTest : public engine::testsupport::LocalizationFixture {
  protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // mkdtemp replaces the X's in the string's own buffer, so afterwards the pattern holds the
        // real name. The folder is new for each test, and no sheet leaks from one to another.
        std::string pattern = (fs::temp_directory_path() / "kemet-localization-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode writes "\r\n" and the byte-order mark unchanged. The temporary stream closes
        // at the end of the statement, so the file is complete before a test loads it.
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
    // The files are written out of name order, so the expected order has to come from sorting and
    // not from creation.
    Write("b_game.csv", "key,English\ngame.wood,Wood\nshared,From b\n");
    Write("a_menu.csv", "key,English,Czech\nmenu.play,Play,Hrát\nshared,From a,Z a\n");
    Write("notes.txt", "not,a,sheet\n");
    Write("c_quest.csv", "key,English\nquest.daily,Daily quest\n");
    // A folder whose name ends in .csv is neither read nor reported: the error below holds just
    // the one clash.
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
    // A folder that exists but holds no sheets counts as a failure, so a wrong content path does
    // not pass unnoticed.
    EXPECT_FALSE(loc.LoadDirectory(dir, &error));
    EXPECT_EQ(error, dir.string() + ": no .csv sheets");

    error.clear();
    EXPECT_FALSE(loc.LoadDirectory(dir / "absent", &error));
    // rfind with position 0 tests for a prefix, so more text may follow the fixed part of the
    // message.
    EXPECT_EQ(error.rfind((dir / "absent").string() + ": not a directory", 0), 0u) << error;
}

}  // namespace
