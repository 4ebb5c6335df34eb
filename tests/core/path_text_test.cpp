/*
 * Checks how a path is cut into folder and file name at its last separator, with the expected
 * results depending on the platform. Separators before the name are dropped from the folder,
 * except where they are the root itself.
 */
#include "interfaces/path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessary {
namespace {

struct PathCase {
    std::string path;
    std::string folder;
    std::string name;
};

TEST(PathText, SplitsFolderAndNameByteForByte) {
    std::vector<PathCase> cases = {
        {"map.scx", "", "map.scx"},
        {"/map.scx", "/", "map.scx"},
        {"maps/a b.scx", "maps", "a b.scx"},
        {"maps//deep/x.chk", "maps//deep", "x.chk"},
        {"maps//x.chk", "maps", "x.chk"},
        {"maps/", "maps", ""},
        // Bytes that are no ASCII (UTF-8 here) pass unchanged.
        {"K\xc3\xa4rtchen/\xe5\x9c\xb0\xe5\x9b\xb3.scx", "K\xc3\xa4rtchen",
         "\xe5\x9c\xb0\xe5\x9b\xb3.scx"},
    };
#ifdef _WIN32
    cases.push_back({"C:\\Maps\\a.scx", "C:\\Maps", "a.scx"});
    // The drive root keeps its backslash, as "C:" alone would mean the current folder of that
    // drive on Windows.
    cases.push_back({"C:\\a.scx", "C:\\", "a.scx"});
    cases.push_back({"C:/Maps\\sub/a.scx", "C:/Maps\\sub", "a.scx"});
#else
    // A backslash is part of a POSIX file name.
    cases.push_back({"maps/a\\b.scx", "maps", "a\\b.scx"});
#endif
    for (const PathCase& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
    }
}

} // namespace
} // namespace tessary
