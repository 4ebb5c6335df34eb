#pragma once

#include "isom/edit_isom.h"
#include "terrain_view/rgba_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessary {

// The ISOM data of a W x H layout: H + 1 rows of floor(W/2) + 1 entries, each entry four
// little-endian 16-bit values for the left, top, right and bottom triangle of a cell two tiles
// wide and one high.
struct IsomGrid {
    std::uint64_t stride = 0;        // entries per row of the data
    std::uint32_t entriesPerRow = 0; // entries per row drawn
    std::uint32_t rows = 0;          // rows drawn
};

// The grid drawn for a layout (at most kMaxPictureTiles + 1 rows and half that + 1 entries).
IsomGrid IsomGridOf(const IsomLayout& layout);

enum class Triangle : std::uint8_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// Which triangle of its cell the pixel (x, y) of a cell 2s wide and s high lies in; a pixel on
// a diagonal belongs to the left or right triangle.
Triangle TriangleAt(int x, int y, int pixelsPerTile);

// The value of triangle t of entry (row, entry), or nothing when its bytes are not all there.
bool IsomValueAt(const std::string& data, const IsomGrid& grid, std::uint32_t row,
                 std::uint32_t entry, Triangle t, std::uint16_t& value);

// Marks drawn over the triangles of a picture: one per value, row by row, entry by entry, in
// the order left, top, right, bottom.
enum class ValueMark : std::uint8_t { None, Tinted };

// The picture of `data` laid out as `layout`, each triangle in the colour of its value >> 4 and
// bytes missing at the end of the data as the checker. `marks`, when not empty, tints values.
RgbaImage RenderIsom(const std::string& data, const IsomLayout& layout, int pixelsPerTile,
                     const std::vector<ValueMark>& marks = {});

} // namespace tessary
