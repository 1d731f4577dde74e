// The memory file system's failure switch: the next write fails once and keeps the old contents.
#include "engine/services/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Arms a single failure between two successful writes and follows the stored text, the error
// message and the write counter through it.
TEST(MemoryFileSystemTest, FailNextWriteFailsOnceAndKeepsOldContents) {
    MemoryFileSystem files;
    ASSERT_TRUE(files.WriteAtomic("save.json", "old"));
    files.FailNextWrite("No space left on device");

    std::string error;
    EXPECT_FALSE(files.WriteAtomic("save.json", "new", &error));
    // The message has to carry both the armed reason and the path of the file.
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(files.ReadText("save.json"), "old");
    // Only the first write has counted so far; the failed one leaves the counter alone.
    EXPECT_EQ(files.WriteCount(), 1);

    EXPECT_TRUE(files.WriteAtomic("save.json", "new"));
    EXPECT_EQ(files.ReadText("save.json"), "new");
    EXPECT_EQ(files.WriteCount(), 2);
    EXPECT_EQ(files.DataDir(), fs::path("/data"));
    EXPECT_EQ(files.StreamingDir(), fs::path("/streaming"));
}

}  // namespace
}  // namespace engine
