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
    test::Child<NumberBox>(map, "NewWid")->setText("256");
    test::Child<NumberBox>(map, "NewHei")->setText("200");
    test::Child<NumberBox>(map, "X2")->setText("100");
    test::Child<NumberBox>(map, "Y2")->setText("150");
    test::Child<NumberBox>(map, "NewWid")->setText("64");
    test::Child<NumberBox>(map, "NewHei")->setText("32");
    ASSERT_EQ(test::Child<NumberBox>(map, "X2")->text(), "100");
    const IsomEditParams p = map.EditParams();
    EXPECT_EQ(p.newWidth, 64u);
    EXPECT_EQ(p.newHeight, 32u);
    EXPECT_EQ(p.placeAtX, 100u);
    EXPECT_EQ(p.placeAtY, 150u);
}

} // namespace
} // namespace tessary
