// Where the data folder is: an override, then XDG_DATA_HOME, then the home folder, and a folder that
// cannot be made.
#include "engine/services/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::WriteDirect;

// Checks how ResolveDataDir picks, creates and reports the data folder. The fixture saves
// XDG_DATA_HOME and HOME before a test and puts them back afterwards, because environment
// variables belong to the whole process and would leak into later tests. HOME points into the
// temporary folder meanwhile, so the home fallback creates its folders there.
class ResolveDataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", savedXdg);
        Save("HOME", savedHome);
        ::setenv("HOME", (temp.Path() / "home").c_str(), 1);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", savedXdg);
        Restore("HOME", savedHome);
    }

    static void Save(const char* name, std::optional<std::string>& into) {
        // A variable that was not set leaves the optional empty, which tells Restore to unset it.
        if (const char* value = std::getenv(name)) into = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    TempDir temp;
    std::optional<std::string> savedXdg;
    std::optional<std::string> savedHome;
};

TEST_F(ResolveDataDirTest, PicksOverrideThenXdgThenHome) {
    const fs::path home = temp.Path() / "home" / ".local" / "share" / "kemet";
    struct Case {
        const char* name;
        std::optional<fs::path> override;
        std::optional<std::string> xdg;  // nullopt: unset
        fs::path expected;
    };
    const Case cases[] = {
        {"override wins", temp.Path() / "custom", (temp.Path() / "xdg").string(), temp.Path() / "custom"},
        {"absolute XDG", std::nullopt, (temp.Path() / "xdg").string(), temp.Path() / "xdg" / "kemet"},
        {"relative XDG is ignored", std::nullopt, std::string("relative/xdg"), home},
        {"empty XDG is ignored", std::nullopt, std::string(""), home},
        {"no XDG", std::nullopt, std::nullopt, home},
    };
    for (const Case& c : cases) {
        // Set or unset on each pass, so a case does not inherit the value of the one before.
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        std::string error;
        const fs::path dir = ResolveDataDir(c.override, &error);
        EXPECT_EQ(dir, c.expected) << c.name;
        EXPECT_TRUE(error.empty()) << c.name << ": " << error;
        // Resolving also creates the folder, missing parents included.
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
}

TEST_F(ResolveDataDirTest, ReportsAFolderThatCannotBeMade) {
    // A regular file stands where a parent folder is needed, so creating the folder below it
    // fails.
    WriteDirect(temp.Path() / "file", "in the way");
    std::string error;
    ResolveDataDir(temp.Path() / "file" / "kemet", &error);
    EXPECT_NE(error.find("data folder"), std::string::npos) << error;

    // Cleared so that the first message cannot satisfy the last check.
    error.clear();
    // An override holding an empty path is an error, unlike nullopt, which falls through to XDG
    // and HOME.
    EXPECT_TRUE(ResolveDataDir(fs::path(), &error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
