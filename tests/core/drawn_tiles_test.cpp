#include "scenario/section_list.h"
#include "terrain_view/drawn_tiles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tessary {
namespace {

std::string Section(const std::string& name, const std::string& data) {
    std::string s = name;
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((data.size() >> (8 * i)) & 0xFF));
    }
    return s + data;
}

struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> sections; // name, data, in chunk order
    std::string drawn;                                         // for a 2 x 2 map (8 bytes)
};

// A 2 x 2 map has 8 bytes of tiles; letters stand for bytes so the winner of each is visible.
TEST(DrawnTiles, EachSectionOverwritesFromTheStartForItsOwnLength) {
    const std::vector<Case> cases = {
        {"one whole section", {{"MTXM", "abcdefgh"}}, "abcdefgh"},
        {"no section", {{"TILE", "abcdefgh"}}, ""},
        {"one short section leaves the rest past the end", {{"MTXM", "abc"}}, "abc"},
        {"a section longer than the map is cut to it", {{"MTXM", "abcdefghij"}}, "abcdefgh"},
        {"a short one first is replaced by a whole one",
         {{"MTXM", "x"}, {"MTXM", "abcdefgh"}},
         "abcdefgh"},
        {"a short one last replaces only its own bytes",
         {{"MTXM", "abcdefgh"}, {"MTXM", "XYZ"}},
         "XYZdefgh"},
        {"stacked as protected maps do: 1 byte, longer than the map, half, a quarter",
         {{"MTXM", "?"}, {"MTXM", "abcdefghijk"}, {"MTXM", "ABCD"}, {"MTXM", "12"}},
         "12CDefgh"},
        {"the farthest section decides the length, not the last",
         {{"MTXM", "abcdef"}, {"MTXM", "XY"}},
         "XYcdef"},
        {"an empty section changes nothing", {{"MTXM", "abcdefgh"}, {"MTXM", ""}}, "abcdefgh"},
        {"other sections between them and names differing in case are not tiles",
         {{"MTXM", "abcd"}, {"TILE", "zzzzzzzz"}, {"mtxm", "yyyyyyyy"}, {"MTXM", "XY"}},
         "XYcd"},
    };
    for (const Case& c : cases) {
        std::string chunk = Section("DIM ", std::string("\x02\x00\x02\x00", 4));
        for (const auto& [name, data] : c.sections) {
            chunk += Section(name, data);
        }
        SectionList sects;
        sects.SplitSects(chunk);
        EXPECT_EQ(DrawnTiles(sects, 2, 2), c.drawn) << c.what;
    }
}

TEST(DrawnTiles, AMapOfNoSizeHasNoTiles) {
    SectionList sects;
    sects.SplitSects(Section("MTXM", "abcdefgh"));
    EXPECT_EQ(DrawnTiles(sects, 0, 2), "");
    EXPECT_EQ(DrawnTiles(sects, 2, 0), "");
}

// A "DIM " of the largest size over a few tiles of data gives just those tiles (the data was
// once made as long as the whole size first: 8 GB for this map).
TEST(DrawnTiles, ALargeSizeOverSmallSectionsGivesOnlyTheirTiles) {
    SectionList sects;
    sects.SplitSects(Section("MTXM", "abcdefgh") + Section("MTXM", "XY"));
    EXPECT_EQ(DrawnTiles(sects, 65535, 65535), "XYcdefgh");
}

} // namespace
} // namespace tessary
