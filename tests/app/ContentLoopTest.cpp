// A content folder holding a loop of symbolic links stops the game with one line naming the file and
// exit code 1, in every folder the game lists (it used to abort on the file system's exception); a
// link to nothing is passed over as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using Outcome = kemet::fixtures::GameOutcome;

// Fixed arguments built here; only the test's own temporary paths reach the command line. The sounds
// are read by the window only, so it runs one frame on SDL's offscreen driver.
Outcome StartGame(const fs::path& content, const fs::path& data, bool window) {
    std::string cmd = std::string("'") + KEMET_BINARY + "' --content '" + content.string() +
                      "' --data-dir '" + data.string() + "'";
    cmd = window ? "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + cmd + " --screenshot '" +
                       (data.parent_path() / "shot.png").string() + "' --frames 1"
                 : cmd + " --headless";
    return kemet::fixtures::RunGame(cmd, data.parent_path() / "stderr.txt");
}

struct Link {
    const char* at;  // inside the content folder
    const char* to;
};

struct Case {
    const char* name;
    std::vector<Link> links;
    const char* named;  // the file the line names; null: the game starts
    bool window = false;
};

const Case kCases[] = {
    {"a tile file linked to itself", {{"tiles/loop.json", "loop.json"}}, "tiles/loop.json"},
    {"two level files linked to each other",
     {{"levels/a.json", "b.json"}, {"levels/b.json", "a.json"}},
     "levels/a.json"},
    {"a loop that is no level file", {{"levels/loop", "loop"}}, "levels/loop"},
    {"a pixel art file linked to itself", {{"art/loop.txt", "loop.txt"}}, "art/loop.txt"},
    {"a sheet linked to itself", {{"localization/loop.csv", "loop.csv"}}, "localization/loop.csv"},
    {"a sound score linked to itself", {{"sounds/loop.synth", "loop.synth"}}, "sounds/loop.synth", true},
    {"a level file linked to nothing", {{"levels/gone.json", "nowhere.json"}}, nullptr},
};

class ContentLoopTest : public ::testing::TestWithParam<Case> {};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(ContentLoopTest, StopsWithOneLineNamingTheFile) {
    const Case& c = GetParam();
    const fs::path root = fs::temp_directory_path() / ("kemet-content-loop-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path content = root / "content";
    fs::copy(fs::path(KEMET_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    for (const Link& l : c.links)
        fs::create_symlink(l.to, content / l.at);
    const Outcome r = StartGame(content, root / "data", c.window);
    if (!c.named) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
    } else {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        // Either of two links to each other may be met first.
        const bool named = std::any_of(c.links.begin(), c.links.end(), [&](const Link& l) {
            return r.err.find((content / l.at).string() + ": cannot be read: ") != std::string::npos;
        });
        EXPECT_TRUE(named) << r.err;
        EXPECT_NE(r.err.find((content / c.named).parent_path().string()), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    fs::remove_all(root);
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(, ContentLoopTest, ::testing::ValuesIn(kCases), kemet::test::CaseName<Case>);

}  // namespace
