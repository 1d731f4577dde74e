// The disk file system: a failed write keeps the old file, whether the temporary path is blocked, the
// disk is full or a symlink is planted, and unwritable targets report clear errors.
#include "engine/services/Files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadDirect;
using testsupport::TempDir;
using testsupport::WriteDirect;

// The old save is written through the file system under test, so every test has a version to lose.
// A test then puts something in the way with WriteDirect or a link, calls WriteAtomic or ReadText
// on files, and checks the disk with ReadDirect, so that the class under test is not its own
// witness.
class DiskFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = temp.Path() / "data";
        fs::create_directories(data);
        // The optional lets construction wait until the data folder exists.
        files.emplace(data, temp.Path() / "streaming");
        // A fatal failure here makes gtest skip the test body, which would mean nothing without
        // the old file.
        ASSERT_TRUE(files->WriteAtomic(target, oldContents));
    }

    TempDir temp;
    fs::path data;
    std::optional<DiskFileSystem> files;
    // Built from temp, so temp has to be declared first. The member data cannot be used here,
    // because it stays empty until SetUp.
    fs::path target = temp.Path() / "data" / "save.json";
    std::string oldContents = "{\"version\":1,\"food\":12}";
};

TEST_F(DiskFileSystemTest, TemporaryPathBlockedByAFolderFailsAndKeepsOldFile) {
    // Root ignores permissions, but no one can open a non-empty folder as a file.
    const fs::path blocker = data / "save.json.tmp";
    // Nothing else creates the blocker folder; WriteDirect has to make it along with the file.
    WriteDirect(blocker / "inside.txt", "keep me");

    std::string error;
    EXPECT_FALSE(files->WriteAtomic(target, "{\"version\":2}", &error));
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(ReadDirect(target), oldContents);
    EXPECT_EQ(ReadDirect(blocker / "inside.txt"), "keep me");  // not ours to delete
}

TEST_F(DiskFileSystemTest, FullDiskFailsAndKeepsOldFile) {
    // A file size limit makes write() fail with EFBIG part-way, as a full disk would with ENOSPC. Done in
    // a child process so the limit does not touch the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Passing the limit raises SIGXFSZ, which kills the process by default. Only when it is
        // ignored does write() return the error this test wants.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        std::string error;
        const bool written = files->WriteAtomic(target, std::string(100000, 'x'), &error);
        // An EXPECT failing in the child would not reach the parent's results, so the exit code
        // carries the outcome. _exit also skips exit handlers and unwinding, so the child does not
        // tear down its copy of the fixture.
        if (written) ::_exit(1);
        if (error.find("save.json") == std::string::npos) ::_exit(2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this must hold before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: write claimed success, 2: error text, 3: setrlimit";
    EXPECT_EQ(ReadDirect(target), oldContents);
    // The part that did get written must not stay behind under the temporary name.
    EXPECT_FALSE(fs::exists(data / "save.json.tmp"));
}

TEST_F(DiskFileSystemTest, SymlinkPlantedAtTemporaryPathIsNotFollowed) {
    const fs::path elsewhere = temp.Path() / "elsewhere.txt";
    WriteDirect(elsewhere, "untouched");
    // The link's target exists, so a plain open for writing would go through it and overwrite
    // elsewhere.txt.
    fs::create_symlink(elsewhere, data / "save.json.tmp");

    EXPECT_FALSE(files->WriteAtomic(target, "{\"version\":2}"));
    EXPECT_EQ(ReadDirect(elsewhere), "untouched");
    EXPECT_EQ(ReadDirect(target), oldContents);
}

TEST_F(DiskFileSystemTest, StaleTemporaryFileFromACrashIsReplaced) {
    // The leftover is longer on purpose: writing over it without truncating would leave its tail
    // after the new text.
    WriteDirect(data / "save.json.tmp", "half-written leftover that is longer than the new file");
    ASSERT_TRUE(files->WriteAtomic(target, "{\"version\":2}"));
    EXPECT_EQ(ReadDirect(target), "{\"version\":2}");
    EXPECT_FALSE(fs::exists(data / "save.json.tmp"));
}

TEST_F(DiskFileSystemTest, UnwritableTargetsReportClearErrors) {
    struct Case {
        fs::path path;
        const char* mentions;
    };
    WriteDirect(data / "plainfile", "not a folder");
    fs::create_directories(data / "afolder");
    // The first target has a file where its parent folder should be; the second is itself a
    // folder.
    const Case cases[] = {
        {data / "plainfile" / "save.json", "plainfile"},
        {data / "afolder", "folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(files->WriteAtomic(c.path, "x", &error)) << c.path;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(data / "afolder"));
    EXPECT_EQ(ReadDirect(data / "plainfile"), "not a folder");

    std::string error;
    // A folder must give an empty optional and a message, not an empty string that looks like an
    // empty file.
    EXPECT_FALSE(files->ReadText(data / "afolder", &error).has_value());
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST_F(DiskFileSystemTest, SymlinkIntoStreamingFolderIsStillReadOnly) {
    const fs::path streaming = files->StreamingDir();
    WriteDirect(streaming / "week1.json", "{}");
    // The path written below lies under data by its spelling; only resolving the link shows that
    // it ends in the streaming folder.
    fs::create_directory_symlink(streaming, data / "link");

    std::string error;
    EXPECT_FALSE(files->WriteAtomic(data / "link" / "week1.json", "changed", &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadDirect(streaming / "week1.json"), "{}");
}

TEST_F(DiskFileSystemTest, MissingSubfoldersAreCreated) {
    std::string error;
    ASSERT_TRUE(files->WriteAtomic(data / "a" / "b" / "c.json", "deep", &error)) << error;
    EXPECT_EQ(ReadDirect(data / "a" / "b" / "c.json"), "deep");
}

}  // namespace
}  // namespace engine
