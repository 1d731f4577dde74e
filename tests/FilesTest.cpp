// Path containment: a path is within a folder only by whole components.
#include "engine/services/Files.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
