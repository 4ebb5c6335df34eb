/*
 * Checks the search for an MPQ header in a file and the file system's way of telling files from
 * folders. The table builds each content in memory, writes it to a temporary file and compares the
 * offset the search returns, where -1 stands for nothing found. Candidates with a header size
 * below 32 or a format version other than 0 are decoys: the search has to go on past them to a
 * later valid one.
 */
#include "kit/scenario_bytes.h"
#include "scenario/mpq_header.h"

#include "kit/temp_dir.h"
#include "platform/system_services.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::MpqHeaderBytes;

struct Placement {
    std::uint64_t offset;
    std::string bytes;
};

// A file of `length` filler bytes with candidates written at the given offsets.
std::string MakeFile(std::uint64_t length, const std::vector<Placement>& placements) {
    std::string file(static_cast<std::size_t>(length), 'x');
    for (const auto& p : placements) {
        // Equal counts on both sides overwrite in place, so the length stays as asked while the
        // candidate fits. An offset beyond the end would make replace throw, and a candidate
        // crossing the end would lengthen the file.
        file.replace(static_cast<std::size_t>(p.offset), p.bytes.size(), p.bytes);
    }
    return file;
}

TEST(FindMpqHeader, FindsTheFirstValidHeaderAroundWindowBoundaries) {
    // Offsets are set around multiples of 1 MiB. A header at 1 MiB - 10 has its signature before
    // the boundary and later fields behind it, so looking at each window by itself would miss it.
    constexpr std::uint64_t MiB = 1u << 20;
    struct Case {
        const char* what;
        std::string file;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"empty file", "", -1},
        {"header at the start", MpqHeaderBytes(32, 0) + "rest", 0},
        {"header after 512 bytes", MakeFile(2048, {{512, MpqHeaderBytes(32, 0)}}), 512},
        {"header size 31 passed over, later valid one counts",
         MakeFile(4096, {{100, MpqHeaderBytes(31, 0)}, {200, MpqHeaderBytes(32, 0)}}), 200},
        {"format version 1 passed over", MakeFile(4096, {{10, MpqHeaderBytes(32, 1)}}), -1},
        {"large header size accepted", MakeFile(4096, {{7, MpqHeaderBytes(0x1000, 0)}}), 7},
        {"10 bytes before the first window's end",
         MakeFile(MiB + 500, {{MiB - 10, MpqHeaderBytes(32, 0)}}),
         static_cast<std::int32_t>(MiB - 10)},
        {"only at 1 MiB + 100 in a larger file",
         MakeFile(3 * MiB, {{MiB + 100, MpqHeaderBytes(32, 0)}}),
         static_cast<std::int32_t>(MiB + 100)},
        {"straddling the overlap of two windows",
         MakeFile(2 * MiB, {{MiB + 20, MpqHeaderBytes(32, 0)}}),
         static_cast<std::int32_t>(MiB + 20)},
        {"exactly at a window start", MakeFile(2 * MiB + 64, {{2 * MiB, MpqHeaderBytes(32, 0)}}),
         static_cast<std::int32_t>(2 * MiB)},
        {"decoys in every window, valid one near the end",
         MakeFile(3 * MiB, {{5, MpqHeaderBytes(8, 0)},
                            {MiB + 3, MpqHeaderBytes(32, 3)},
                            {2 * MiB + 7, MpqHeaderBytes(1, 0)},
                            {3 * MiB - 40, MpqHeaderBytes(32, 0)}}),
         static_cast<std::int32_t>(3 * MiB - 40)},
        {"signature cut off at the end of the file",
         std::string(100, 'x') + std::string("MPQ\x1A\x40", 5), -1},
    };
    test::TempDir dir;
    SystemFileSystem fs;
    for (const auto& c : cases) {
        const std::string path = dir.file("candidate.bin");
        // Every case uses the same path, so the write has to replace the whole previous content,
        // or an earlier candidate could be found again.
        test::WriteFileBytes(path, c.file);
        EXPECT_EQ(FindMpqHeader(fs, path), c.expected) << c.what;
    }
}

TEST(FindMpqHeader, NoFileGivesMinusOne) {
    test::TempDir dir;
    SystemFileSystem fs;
    EXPECT_EQ(FindMpqHeader(fs, dir.path().string()), -1); // a folder
    EXPECT_EQ(FindMpqHeader(fs, dir.file("missing.scm")), -1);
    EXPECT_EQ(FindMpqHeader(fs, ""), -1);
}

TEST(FileTests, FilesAndFoldersAreToldApart) {
    test::TempDir dir;
    SystemFileSystem fs;
    test::WriteFileBytes(dir.file("a.chk"), "x");
    EXPECT_TRUE(fs.FileExists(dir.file("a.chk")));
    EXPECT_FALSE(fs.IsFolder(dir.file("a.chk")));
    EXPECT_TRUE(fs.IsFolder(dir.path().string()));
    // A folder does not count as an existing file, so the two questions are never both true for
    // one path.
    EXPECT_FALSE(fs.FileExists(dir.path().string()));
    EXPECT_FALSE(fs.FileExists(dir.file("missing")));
    EXPECT_FALSE(fs.IsFolder(dir.file("missing")));
    EXPECT_FALSE(fs.FileExists(""));
    EXPECT_FALSE(fs.IsFolder(""));
}

} // namespace
} // namespace tessary
