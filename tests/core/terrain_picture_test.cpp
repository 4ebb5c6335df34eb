#include "terrain_view/isom_picture.h"
#include "terrain_view/picture_scale.h"
#include "terrain_view/terrain_palette.h"
#include "terrain_view/terrain_pictures.h"
#include "terrain_view/tile_picture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace tessary {
namespace {

std::string U16(std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Value of triangle t of entry n: type n * 4 + t + 1, with low bits set that must be ignored.
std::uint16_t ValueOf(std::uint32_t n, int t) {
    return static_cast<std::uint16_t>(((n * 4 + static_cast<std::uint32_t>(t) + 1) << 4) | 0xA);
}

std::string IsomData(std::uint32_t entries) {
    std::string data;
    for (std::uint32_t n = 0; n < entries; ++n) {
        for (int t = 0; t < 4; ++t) {
            data += U16(ValueOf(n, t));
        }
    }
    return data;
}

// A pixel well inside triangle t of the cell at (left, top); the top and bottom triangles have
// no pixel of their own at one pixel per tile.
struct Probe {
    int x, y;
};
Probe ProbeOf(int t, int left, int top, int s) {
    switch (t) {
    case 0:
        return {left, top + s / 2};
    case 1:
        return {left + s, top};
    case 2:
        return {left + 2 * s - 1, top + s / 2};
    default:
        return {left + s, top + s - 1};
    }
}

bool IsChecker(const Rgba& c) {
    return c == kCheckerLight || c == kCheckerDark;
}

// Width, height, pixels per tile.
class IsomPictureCase : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(IsomPictureCase, EveryTriangleHasTheColourOfItsValue) {
    const auto [w, h, s] = GetParam();
    const IsomLayout layout{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    const std::uint32_t perRow = static_cast<std::uint32_t>(w) / 2 + 1;
    const std::uint32_t rows = static_cast<std::uint32_t>(h) + 1;
    const RgbaImage image = RenderIsom(IsomData(perRow * rows), layout, s);
    ASSERT_EQ(image.Width(), static_cast<int>(perRow) * 2 * s);
    ASSERT_EQ(image.Height(), static_cast<int>(rows) * s);
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t j = 0; j < perRow; ++j) {
            for (int t = 0; t < 4; ++t) {
                if (s == 1 && (t == 1 || t == 3)) {
                    continue;
                }
                const Probe p = ProbeOf(t, static_cast<int>(j) * 2 * s, static_cast<int>(r) * s, s);
                EXPECT_EQ(image.At(p.x, p.y), TerrainColour(ValueOf(r * perRow + j, t) >> 4))
                    << "row " << r << " entry " << j << " triangle " << t;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallMaps, IsomPictureCase,
                         ::testing::Values(std::tuple{2, 1, 1}, std::tuple{2, 1, 2},
                                           std::tuple{4, 2, 4}, std::tuple{4, 2, 8},
                                           std::tuple{3, 1, 4}, std::tuple{5, 3, 3},
                                           std::tuple{7, 2, 8}, std::tuple{1, 0, 2}));

TEST(IsomPicture, TrianglesMeetOnTheCellsDiagonals) {
    // At 2 pixels per tile a cell is 4 x 2: the outer columns are the side triangles.
    const char* expected[] = {"LTTR", "LBBR"};
    const char names[] = {'L', 'T', 'R', 'B'};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(names[static_cast<int>(TriangleAt(x, y, 2))], expected[y][x])
                << x << "," << y;
        }
    }
}

TEST(IsomPicture, ShortSectionShowsTheCheckerExactlyWhereBytesAreMissing) {
    // 4 x 2: three rows of three entries (72 bytes); cut after entry 3 and one byte into
    // entry 4's top value, so entry 4 keeps only its left value.
    const int s = 4;
    const std::string data = IsomData(9).substr(0, 4 * 8 + 3);
    const RgbaImage image = RenderIsom(data, {4, 2}, s);
    for (std::uint32_t n = 0; n < 9; ++n) {
        const int left = static_cast<int>(n % 3) * 2 * s;
        const int top = static_cast<int>(n / 3) * s;
        for (int t = 0; t < 4; ++t) {
            const Probe p = ProbeOf(t, left, top, s);
            const bool present = n < 4 || (n == 4 && t == 0);
            if (present) {
                EXPECT_EQ(image.At(p.x, p.y), TerrainColour(ValueOf(n, t) >> 4)) << n << "/" << t;
            } else {
                EXPECT_TRUE(IsChecker(image.At(p.x, p.y))) << n << "/" << t;
            }
        }
    }
    for (int y = 2 * s; y < 3 * s; ++y) { // the whole last row is missing
        for (int x = 0; x < image.Width(); ++x) {
            ASSERT_TRUE(IsChecker(image.At(x, y))) << x << "," << y;
        }
    }
}

TEST(IsomPicture, NoSectionAtAllIsAllChecker) {
    const RgbaImage image = RenderIsom("", {2, 1}, 2);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            EXPECT_TRUE(IsChecker(image.At(x, y)));
        }
    }
}

TEST(IsomPicture, AHugeDimSizeIsDrawnClippedToTheLargestMap) {
    const RgbaImage image = RenderIsom(IsomData(4), {65535, 65535}, 8);
    EXPECT_EQ(image.Width(), (kMaxPictureTiles / 2 + 1) * 2 * 8);
    EXPECT_EQ(image.Height(), (kMaxPictureTiles + 1) * 8);
    // The data is still read at the stride of its own layout: the first row's entries are there.
    EXPECT_EQ(image.At(0, 4), TerrainColour(ValueOf(0, 0) >> 4));
}

TEST(IsomPicture, ScaleOutsideOneToEightIsHeldToIt) {
    EXPECT_EQ(RenderIsom(IsomData(6), {2, 1}, 0), RenderIsom(IsomData(6), {2, 1}, 1));
    EXPECT_EQ(RenderIsom(IsomData(6), {2, 1}, 99), RenderIsom(IsomData(6), {2, 1}, 8));
}

TEST(TilePicture, EachTileHasTheColourOfItsGroupAndMissingTilesTheChecker) {
    // 3 x 2 tiles, the last one and a half missing.
    std::string data;
    for (std::uint16_t n = 0; n < 6; ++n) {
        data += U16(static_cast<std::uint16_t>(((n + 3) << 4) | n));
    }
    data.resize(5 * 2 - 1);
    for (int s : {1, 3, 8}) {
        const RgbaImage image = RenderTiles(data, 3, 2, s);
        ASSERT_EQ(image.Width(), 3 * s);
        ASSERT_EQ(image.Height(), 2 * s);
        for (int n = 0; n < 6; ++n) {
            const int x = (n % 3) * s + s - 1, y = (n / 3) * s + s / 2;
            if (n < 4) {
                EXPECT_EQ(image.At(x, y), TerrainColour(static_cast<std::uint32_t>(n + 3)))
                    << n << " at " << s;
            } else {
                EXPECT_TRUE(IsChecker(image.At(x, y))) << n << " at " << s;
            }
        }
    }
}

// Each column is as wide as its picture or its caption, so captions of small or empty pictures
// never run into the next ones.
TEST(SideBySide, ColumnsMakeRoomForTheirCaptions) {
    TerrainPictures pictures;
    pictures.images[0] = RgbaImage(100, 7, kCheckerLight);
    pictures.images[2] = RgbaImage(10, 3, kCheckerLight); // the middle one empty, as for 0 x 0
    const SideBySideLayout plain = LayOutSideBySide(pictures);
    EXPECT_EQ(plain.left, (std::array<int, 3>{0, 116, 132}));
    EXPECT_EQ(plain.width, 142);
    EXPECT_EQ(plain.height, 7);

    const SideBySideLayout captioned = LayOutSideBySide(pictures, {30, 40, 50});
    EXPECT_EQ(captioned.left, (std::array<int, 3>{0, 116, 172}));
    EXPECT_EQ(captioned.columnWidth, (std::array<int, 3>{100, 40, 50}));
    EXPECT_EQ(captioned.width, 222);
    const RgbaImage composed = ComposeSideBySide(pictures, {30, 40, 50});
    EXPECT_EQ(composed.Width(), 222);
    EXPECT_EQ(composed.Row(0)[172], kCheckerLight);
}

TEST(TerrainPalette, ColoursAreDistinctFixedAndNeverTheChecker) {
    std::set<std::tuple<int, int, int>> seen;
    for (std::uint32_t type = 0; type < kTerrainColourCount; ++type) {
        const Rgba c = TerrainColour(type);
        EXPECT_TRUE(seen.insert({c.r, c.g, c.b}).second) << "type " << type;
        EXPECT_FALSE(IsChecker(c)) << "type " << type;
        EXPECT_FALSE(IsChecker(FillTint(c))) << "type " << type;
        EXPECT_NE(c, kKeptOutline) << "type " << type;
        EXPECT_EQ(c.a, 255);
    }
    // Neighbouring numbers lie side by side on maps and must never share a colour.
    for (std::uint32_t type = 0; type < 4096; ++type) {
        EXPECT_NE(TerrainColour(type), TerrainColour(type + 1)) << type;
    }
    // The first colours are those of the published scheme, so the picture reads the same for
    // every user and every run.
    EXPECT_EQ(TerrainColour(0), (Rgba{0xCC, 0x66, 0x77, 0xFF}));
    EXPECT_EQ(TerrainColour(8), (Rgba{0xAA, 0x44, 0x99, 0xFF}));
}

} // namespace
} // namespace tessary
