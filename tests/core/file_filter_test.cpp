/*
 * Checks that FilterIndexFor gives the number, counted from 1, of the first "label|pattern" pair
 * whose pattern fits the path's ending, and 0 when none does.
 */
#include "forms/file_filter.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

TEST(FileFilter, TheEntryWhosePatternMatchesTheEnding) {
    const std::string filter = "StarCraft Scenario (*.scm)|*.scm|Brood War Scenario (*.scx)|*.scx|"
                               "Uncompressed StarCraft Scenario (*.chk)|*.chk";
    const std::string open = "All (*.scm;*.scx)|*.scm;*.scx|Brood War (*.scx)|*.scx|All|*.*";
    struct Case {
        const std::string& filter;
        const char* path;
        std::size_t index;
    };
    // Case is ignored, so "B.SCX" fits "*.scx". The last ending decides: "d.scx.bak" gives 0, and
    // so does a bare "scx" without its dot.
    const Case cases[] = {
        {filter, "/maps/a.scm", 1},     {filter, "C:\\maps\\B.SCX", 2}, {filter, "/maps/c.chk", 3},
        {filter, "/maps/d.scx.bak", 0}, {filter, "/maps/scx", 0},       {filter, "", 0},
        {open, "/maps/e.scx", 1}, // the first entry that matches
        {open, "/maps/f.txt", 0}, // "*.*" says nothing of the kind
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterIndexFor(c.filter, c.path), c.index) << c.path;
    }
}

} // namespace
} // namespace tessary
