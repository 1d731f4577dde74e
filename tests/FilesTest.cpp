#include "engine/services/Files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kemet-files-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

std::string ReadDirect(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteDirect(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// ---- Behaviour both implementations share ----

struct FileSystemKind {
    const char* name;
    std::function<std::unique_ptr<IFileSystem>(const fs::path& root)> make;
};

void PrintTo(const FileSystemKind& kind, std::ostream* os) {
    *os << kind.name;
}

class FileSystemContract : public ::testing::TestWithParam<FileSystemKind> {
  protected:
    void SetUp() override {
        files = GetParam().make(temp.Path());
        data = files->DataDir();
        streaming = files->StreamingDir();
        // The week files ship with the game; seed one past the read-only rule.
        if (auto* memory = dynamic_cast<MemoryFileSystem*>(files.get())) {
            ASSERT_TRUE(memory->SetFile(streaming / "week1.json", "{\"week\":1}"));
        } else {
            WriteDirect(streaming / "week1.json", "{\"week\":1}");
        }
    }

    TempDir temp;
    std::unique_ptr<IFileSystem> files;
    fs::path data;
    fs::path streaming;
};

TEST_P(FileSystemContract, WriteThenReadRoundTrips) {
    const std::string contents = std::string("line one\nline two\n") + '\0' + "after a zero byte \xC3\xA9";
    std::string error;
    ASSERT_TRUE(files->WriteAtomic(data / "save.json", contents, &error)) << error;
    EXPECT_TRUE(files->Exists(data / "save.json"));
    EXPECT_EQ(files->ReadText(data / "save.json", &error), contents);

    ASSERT_TRUE(files->WriteAtomic(data / "empty.txt", "", &error)) << error;
    EXPECT_EQ(files->ReadText(data / "empty.txt"), "");
}

TEST_P(FileSystemContract, OverwriteReplacesTheWholeFile) {
    ASSERT_TRUE(files->WriteAtomic(data / "save.json", "a much longer first version of the file"));
    ASSERT_TRUE(files->WriteAtomic(data / "save.json", "short"));
    EXPECT_EQ(files->ReadText(data / "save.json"), "short");
    EXPECT_FALSE(files->Exists(data / "save.json.tmp"));
}

TEST_P(FileSystemContract, RelativePathsLiveInTheDataFolder) {
    ASSERT_TRUE(files->WriteAtomic("settings.txt", "volume=3"));
    EXPECT_EQ(files->ReadText(data / "settings.txt"), "volume=3");
    EXPECT_EQ(files->ReadText("./settings.txt"), "volume=3");
    ASSERT_TRUE(files->WriteAtomic("saves/slot1.json", "{}"));
    EXPECT_EQ(files->ReadText(data / "saves" / "slot1.json"), "{}");
}

TEST_P(FileSystemContract, RelativePathsCannotClimbOutOfTheDataFolder) {
    for (const char* path : {"../outside.txt", "saves/../../outside.txt", "..", ".", ""}) {
        std::string error;
        EXPECT_FALSE(files->WriteAtomic(path, "x", &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        error.clear();
        EXPECT_FALSE(files->ReadText(path, &error).has_value()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    EXPECT_FALSE(fs::exists(data.parent_path() / "outside.txt"));
}

TEST_P(FileSystemContract, MissingFilesReportAnError) {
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

TEST_P(FileSystemContract, RemoveAndRename) {
    ASSERT_TRUE(files->WriteAtomic(data / "a.json", "A"));
    ASSERT_TRUE(files->WriteAtomic(data / "b.json", "B"));

    std::string error;
    ASSERT_TRUE(files->Rename(data / "a.json", data / "b.json", &error)) << error;
    EXPECT_FALSE(files->Exists(data / "a.json"));
    EXPECT_EQ(files->ReadText(data / "b.json"), "A");

    ASSERT_TRUE(files->Remove(data / "b.json", &error)) << error;
    EXPECT_FALSE(files->Exists(data / "b.json"));
}

TEST_P(FileSystemContract, StreamingFolderIsReadOnly) {
    EXPECT_EQ(files->ReadText(streaming / "week1.json"), "{\"week\":1}");

    std::string error;
    EXPECT_FALSE(files->WriteAtomic(streaming / "week1.json", "changed", &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_FALSE(files->WriteAtomic(streaming / "new.json", "x"));
    EXPECT_FALSE(files->WriteAtomic(streaming / "sub" / ".." / "new.json", "x"));
    EXPECT_FALSE(files->Remove(streaming / "week1.json"));
    EXPECT_FALSE(files->Rename(streaming / "week1.json", data / "week1.json"));

    ASSERT_TRUE(files->WriteAtomic(data / "mine.json", "mine"));
    EXPECT_FALSE(files->Rename(data / "mine.json", streaming / "week1.json"));

    EXPECT_EQ(files->ReadText(streaming / "week1.json"), "{\"week\":1}");
    EXPECT_FALSE(files->Exists(streaming / "new.json"));
    EXPECT_EQ(files->ReadText(data / "mine.json"), "mine");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileSystemContract,
    ::testing::Values(FileSystemKind{"Disk",
                                     [](const fs::path& root) -> std::unique_ptr<IFileSystem> {
                                         fs::create_directories(root / "data");
                                         return std::make_unique<DiskFileSystem>(root / "data",
                                                                                 root / "streaming");
                                     }},
                      FileSystemKind{"Memory",
                                     [](const fs::path& root) -> std::unique_ptr<IFileSystem> {
                                         return std::make_unique<MemoryFileSystem>(root / "data",
                                                                                   root / "streaming");
                                     }}),
    [](const ::testing::TestParamInfo<FileSystemKind>& info) { return std::string(info.param.name); });

// ---- The disk: failures keep the old file ----

class DiskFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = temp.Path() / "data";
        fs::create_directories(data);
        files.emplace(data, temp.Path() / "streaming");
        ASSERT_TRUE(files->WriteAtomic(target, oldContents));
    }

    TempDir temp;
    fs::path data;
    std::optional<DiskFileSystem> files;
    fs::path target = temp.Path() / "data" / "save.json";
    std::string oldContents = "{\"version\":1,\"food\":12}";
};

TEST_F(DiskFileSystemTest, TemporaryPathBlockedByAFolderFailsAndKeepsOldFile) {
    // Root ignores permissions, but no one can open a non-empty folder as a file.
    const fs::path blocker = data / "save.json.tmp";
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
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        std::string error;
        const bool written = files->WriteAtomic(target, std::string(100000, 'x'), &error);
        if (written) ::_exit(1);
        if (error.find("save.json") == std::string::npos) ::_exit(2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: write claimed success, 2: error text, 3: setrlimit";
    EXPECT_EQ(ReadDirect(target), oldContents);
    EXPECT_FALSE(fs::exists(data / "save.json.tmp"));
}

TEST_F(DiskFileSystemTest, SymlinkPlantedAtTemporaryPathIsNotFollowed) {
    const fs::path elsewhere = temp.Path() / "elsewhere.txt";
    WriteDirect(elsewhere, "untouched");
    fs::create_symlink(elsewhere, data / "save.json.tmp");

    EXPECT_FALSE(files->WriteAtomic(target, "{\"version\":2}"));
    EXPECT_EQ(ReadDirect(elsewhere), "untouched");
    EXPECT_EQ(ReadDirect(target), oldContents);
}

TEST_F(DiskFileSystemTest, StaleTemporaryFileFromACrashIsReplaced) {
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
    EXPECT_FALSE(files->ReadText(data / "afolder", &error).has_value());
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST_F(DiskFileSystemTest, SymlinkIntoStreamingFolderIsStillReadOnly) {
    const fs::path streaming = files->StreamingDir();
    WriteDirect(streaming / "week1.json", "{}");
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

// ---- The memory implementation's failure switch ----

TEST(MemoryFileSystemTest, FailNextWriteFailsOnceAndKeepsOldContents) {
    MemoryFileSystem files;
    ASSERT_TRUE(files.WriteAtomic("save.json", "old"));
    files.FailNextWrite("No space left on device");

    std::string error;
    EXPECT_FALSE(files.WriteAtomic("save.json", "new", &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(files.ReadText("save.json"), "old");
    EXPECT_EQ(files.WriteCount(), 1);

    EXPECT_TRUE(files.WriteAtomic("save.json", "new"));
    EXPECT_EQ(files.ReadText("save.json"), "new");
    EXPECT_EQ(files.WriteCount(), 2);
    EXPECT_EQ(files.DataDir(), fs::path("/data"));
    EXPECT_EQ(files.StreamingDir(), fs::path("/streaming"));
}

TEST(FilesTest, IsWithinComparesWholeComponents) {
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/b", true},    {"/a/b", "/a/b", true},    {"/a/b/", "/a/b", true},
        {"/a/bc", "/a/b", false},    {"/a", "/a/b", false},     {"/a/b/../c", "/a/b", false},
        {"/a/b/./c", "/a/b/", true}, {"/x/b/c", "/a/b", false}, {"a/b", "a", true},
        {"a/b", "/a", false},        {"../a", "a", false},

    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}

// ---- Where the data folder is ----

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
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        std::string error;
        const fs::path dir = ResolveDataDir(c.override, &error);
        EXPECT_EQ(dir, c.expected) << c.name;
        EXPECT_TRUE(error.empty()) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
}

TEST_F(ResolveDataDirTest, ReportsAFolderThatCannotBeMade) {
    WriteDirect(temp.Path() / "file", "in the way");
    std::string error;
    ResolveDataDir(temp.Path() / "file" / "kemet", &error);
    EXPECT_NE(error.find("data folder"), std::string::npos) << error;

    error.clear();
    EXPECT_TRUE(ResolveDataDir(fs::path(), &error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
