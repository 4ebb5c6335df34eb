#include "app/map_window.h"

#include "app/main_window.h"
#include "app/number_box.h"
#include "app_fakes.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "terrain_view/map_terrain.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tessary {
namespace {

// "Place at" is read from the box's text when the edit runs; a later, smaller width or height
// does not reach back into "Place at".
TEST(MapWindowBoxes, PlaceAtIsTheTextNotTheNewSizesLimit) {
    test::TestServices t;
    MapWindow map(t.services, "/maps/a.chk");
    test::Child<NumberBox>(map, "newWidthBox")->setText("256");
    test::Child<NumberBox>(map, "newHeightBox")->setText("200");
    test::Child<NumberBox>(map, "placeAtXBox")->setText("100");
    test::Child<NumberBox>(map, "placeAtYBox")->setText("150");
    test::Child<NumberBox>(map, "newWidthBox")->setText("64");
    test::Child<NumberBox>(map, "newHeightBox")->setText("32");
    ASSERT_EQ(test::Child<NumberBox>(map, "placeAtXBox")->text(), "100");
    const IsomEditParams p = map.EditParams();
    EXPECT_EQ(p.newWidth, 64u);
    EXPECT_EQ(p.newHeight, 32u);
    EXPECT_EQ(p.placeAtX, 100u);
    EXPECT_EQ(p.placeAtY, 150u);
}

// A value a box cannot hold is capped with a note, and a Save whose ISOM section then no longer
// fits the map's size says so: typed as a user types, saved with a click of the menu.
TEST(MapWindowBoxes, ACappedValueIsNotedAndASaveThatNoLongerFitsSaysSo) {
    test::TempDir dir;
    test::TestServices t;
    MainWindow window{t.services};
    const std::string path = dir.file("map.chk");
    test::WriteFileBytes(path, test::DimSection(4, 4) +
                                   test::Section("ISOM", std::string(IsomLengthFor(4, 4), 'i')) +
                                   test::Section("MTXM", std::string(32, 'm')));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    const auto type = [map](const char* box, const char* digits) {
        auto* numberBox = test::Child<NumberBox>(*map, box);
        numberBox->selectAll();
        QTest::keyClicks(numberBox, QString::fromLatin1(digits));
    };
    type("tileBox", "20");
    EXPECT_EQ(test::Child<NumberBox>(*map, "tileBox")->text(), "15");
    EXPECT_EQ(map->StatusText().toStdString(), "Isom Tile capped from 20 to 15, the most it takes");
    type("newWidthBox", "2");
    type("newHeightBox", "300");
    EXPECT_EQ(map->StatusText().toStdString(), "Height capped from 300 to 256, the most it takes");
    EXPECT_EQ(map->StatusDetail().toStdString(),
              path + ": Height capped from 300 to 256, the most it takes");

    window.Save();
    EXPECT_EQ(map->StatusText().toStdString(),
              "Saved map.chk: ISOM section resized from 4 x 4 to 2 x 256; it no longer fits the "
              "map's 4 x 4 size");
}

} // namespace
} // namespace tessary
