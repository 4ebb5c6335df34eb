#include "app/map_window.h"

#include "app/number_box.h"
#include "app_fakes.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

// "Place at" is read from the box's text when the edit runs; a later, smaller width or height
// does not reach back into X2 or Y2.
TEST(MapWindowBoxes, PlaceAtIsTheTextNotTheNewSizesLimit) {
    test::TestServices t;
    MapWindow map(t.services, "/maps/a.chk");
    map.NewWid->setText("256");
    map.NewHei->setText("200");
    map.X2->setText("100");
    map.Y2->setText("150");
    map.NewWid->setText("64");
    map.NewHei->setText("32");
    ASSERT_EQ(map.X2->text(), "100");
    const IsomEditParams p = map.EditParams();
    EXPECT_EQ(p.NewWid, 64u);
    EXPECT_EQ(p.NewHei, 32u);
    EXPECT_EQ(p.X2, 100u);
    EXPECT_EQ(p.Y2, 150u);
}

} // namespace
} // namespace tessary
