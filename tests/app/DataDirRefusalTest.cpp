// The game refuses to start on a data folder it cannot use, with one line and a failing exit code,
// instead of playing on with every save failing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using Outcome = kemet::fixtures::GameOutcome;

// Fixed arguments built here; only the test's own temporary paths reach the command line.
Outcome Start(const fs::path& dataDir, const fs::path& errFile) {
    return kemet::fixtures::RunGame(
        std::string("'") + KEMET_BINARY + "' --headless --data-dir '" + dataDir.string() + "'", errFile);
}

}  // namespace

TEST(DataDirRefusalTest, AFileInTheWayStopsTheGameWithOneLine) {
    const fs::path dir = fs::temp_directory_path() / ("kemet-datadir-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "in the way";
    struct Case {
        const char* what;
        fs::path dataDir;
    };
    for (const Case& c :
         {Case{"the folder is a file", dir / "file"}, Case{"under a file", dir / "file" / "kemet"}}) {
        SCOPED_TRACE(c.what);
        const Outcome r = Start(c.dataDir, dir / "stderr.txt");
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find("data folder"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    fs::remove_all(dir);
}
