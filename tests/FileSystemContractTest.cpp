// Behaviour both file systems share, on disk and in memory: round trips, overwrites, relative paths
// kept in the data folder, errors for missing files, remove and rename, and the read-only streaming
// folder.
#include "engine/services/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::WriteDirect;

// Runs one set of tests against two file systems, one on disk and one in memory, so that code can
// use either through IFileSystem. Each parameter pairs a name with a factory that builds a file
// system under a given root. SetUp calls the factory with a fresh temporary folder, asks the
// result for its data and streaming folders, and seeds one streaming file. The tests then work
// through the interface alone, passing absolute paths under those folders or relative ones that
// resolve into the data folder.
struct FileSystemKind {
    const char* name;
    std::function<std::unique_ptr<IFileSystem>(const fs::path& root)> make;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const FileSystemKind& kind, std::ostream* os) {
    *os << kind.name;
}

class FileSystemContractTest : public ::testing::TestWithParam<FileSystemKind> {
  protected:
    void SetUp() override {
        files = GetParam().make(temp.Path());
        data = files->DataDir();
        streaming = files->StreamingDir();
        // The week files ship with the game; seed one past the read-only rule.
        if (auto* memory = dynamic_cast<MemoryFileSystem*>(files.get())) {
            // A failed assertion here is fatal, so GoogleTest skips the test body instead of
            // running it without the seeded file.
            ASSERT_TRUE(memory->SetFile(streaming / "week1.json", "{\"week\":1}"));
        } else {
            WriteDirect(streaming / "week1.json", "{\"week\":1}");
        }
    }

    // Declared before the file system so that it is destroyed after it: members go in reverse
    // order, and the folder outlives its user.
    TempDir temp;
    std::unique_ptr<IFileSystem> files;
    fs::path data;
    fs::path streaming;
};

TEST_P(FileSystemContractTest, WriteThenReadRoundTrips) {
    // The zero byte is appended as a char because one inside a literal would end the string there.
    // Together with the two UTF-8 bytes at the end it shows that contents are kept by length and
    // not altered as text.
    const std::string contents = std::string("line one\nline two\n") + '\0' + "after a zero byte \xC3\xA9";
    std::string error;
    ASSERT_TRUE(files->WriteAtomic(data / "save.json", contents, &error)) << error;
    EXPECT_TRUE(files->Exists(data / "save.json"));
    EXPECT_EQ(files->ReadText(data / "save.json", &error), contents);

    ASSERT_TRUE(files->WriteAtomic(data / "empty.txt", "", &error)) << error;
    // An empty file reads as an empty string, which is distinct from the empty optional a missing
    // file gives.
    EXPECT_EQ(files->ReadText(data / "empty.txt"), "");
}

TEST_P(FileSystemContractTest, OverwriteReplacesTheWholeFile) {
    // The first version is longer on purpose: overwriting in place without truncating would leave
    // its tail after "short".
    ASSERT_TRUE(files->WriteAtomic(data / "save.json", "a much longer first version of the file"));
    ASSERT_TRUE(files->WriteAtomic(data / "save.json", "short"));
    EXPECT_EQ(files->ReadText(data / "save.json"), "short");
    // No temporary file may stay beside the target once the write has succeeded.
    EXPECT_FALSE(files->Exists(data / "save.json.tmp"));
}

TEST_P(FileSystemContractTest, RelativePathsLiveInTheDataFolder) {
    ASSERT_TRUE(files->WriteAtomic("settings.txt", "volume=3"));
    EXPECT_EQ(files->ReadText(data / "settings.txt"), "volume=3");
    EXPECT_EQ(files->ReadText("./settings.txt"), "volume=3");
    // Nothing has created the saves folder, so the write has to make missing parent folders
    // itself.
    ASSERT_TRUE(files->WriteAtomic("saves/slot1.json", "{}"));
    EXPECT_EQ(files->ReadText(data / "saves" / "slot1.json"), "{}");
}

TEST_P(FileSystemContractTest, RelativePathsCannotClimbOutOfTheDataFolder) {
    // The second path enters saves, steps back to the data folder and then leaves it, so checking
    // only for a leading ".." would miss it. The last two name the data folder itself, which is
    // not a file.
    for (const char* path : {"../outside.txt", "saves/../../outside.txt", "..", ".", ""}) {
        std::string error;
        EXPECT_FALSE(files->WriteAtomic(path, "x", &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        // Cleared so that the message left by the write cannot pass for one from the read.
        error.clear();
        EXPECT_FALSE(files->ReadText(path, &error).has_value()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    EXPECT_FALSE(fs::exists(data.parent_path() / "outside.txt"));
}

TEST_P(FileSystemContractTest, MissingFilesReportAnError) {
    std::string error;
    EXPECT_FALSE(files->ReadText(data / "nothing.json", &error).has_value());
    EXPECT_NE(error.find("nothing.json"), std::string::npos) << error;
    EXPECT_FALSE(files->Exists(data / "nothing.json"));

    error.clear();
    EXPECT_FALSE(files->Remove(data / "nothing.json", &error));
    EXPECT_NE(error.find("nothing.json"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(files->Rename(data / "nothing.json", data / "other.json", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(files->Exists(data / "other.json"));
}

TEST_P(FileSystemContractTest, RemoveAndRename) {
    ASSERT_TRUE(files->WriteAtomic(data / "a.json", "A"));
    // The target already exists, so the rename must replace it; reading "A" back from b.json
    // proves that it did.
    ASSERT_TRUE(files->WriteAtomic(data / "b.json", "B"));

    std::string error;
    ASSERT_TRUE(files->Rename(data / "a.json", data / "b.json", &error)) << error;
    EXPECT_FALSE(files->Exists(data / "a.json"));
    EXPECT_EQ(files->ReadText(data / "b.json"), "A");

    ASSERT_TRUE(files->Remove(data / "b.json", &error)) << error;
    EXPECT_FALSE(files->Exists(data / "b.json"));
}

TEST_P(FileSystemContractTest, StreamingFolderIsReadOnly) {
    EXPECT_EQ(files->ReadText(streaming / "week1.json"), "{\"week\":1}");

    std::string error;
    EXPECT_FALSE(files->WriteAtomic(streaming / "week1.json", "changed", &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_FALSE(files->WriteAtomic(streaming / "new.json", "x"));
    // Once ".." is resolved this is new.json in the streaming folder, so the rule has to hold for
    // the resolved path.
    EXPECT_FALSE(files->WriteAtomic(streaming / "sub" / ".." / "new.json", "x"));
    EXPECT_FALSE(files->Remove(streaming / "week1.json"));
    // Moving a file out would delete it from the streaming folder, so a rename is refused for its
    // source as well as its target.
    EXPECT_FALSE(files->Rename(streaming / "week1.json", data / "week1.json"));

    ASSERT_TRUE(files->WriteAtomic(data / "mine.json", "mine"));
    EXPECT_FALSE(files->Rename(data / "mine.json", streaming / "week1.json"));

    EXPECT_EQ(files->ReadText(streaming / "week1.json"), "{\"week\":1}");
    EXPECT_FALSE(files->Exists(streaming / "new.json"));
    // A refused rename must leave its source where it was, with its contents intact.
    EXPECT_EQ(files->ReadText(data / "mine.json"), "mine");
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(
    , FileSystemContractTest,
    ::testing::Values(FileSystemKind{"Disk",
                                     [](const fs::path& root) -> std::unique_ptr<IFileSystem> {
                                         // The disk version needs a real data folder before the
                                         // tests use it.
                                         fs::create_directories(root / "data");
                                         return std::make_unique<DiskFileSystem>(root / "data",
                                                                                 root / "streaming");
                                     }},
                      FileSystemKind{"Memory",
                                     [](const fs::path& root) -> std::unique_ptr<IFileSystem> {
                                         // Uses the same layout under the temporary root as the
                                         // disk version, so the tests need no separate paths for
                                         // each kind.
                                         return std::make_unique<MemoryFileSystem>(root / "data",
                                                                                   root / "streaming");
                                     }}),
    [](const ::testing::TestParamInfo<FileSystemKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
