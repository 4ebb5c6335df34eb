#pragma once

#include "terrain_view/rgba_image.h"

#include <cstdint>
#include <string>

namespace tessary {

// The tile data of a W x H map ("MTXM"): W x H little-endian 16-bit tile numbers, row by row.
// Each tile in the colour of its group (number >> 4); missing bytes as the checker.
RgbaImage RenderTiles(const std::string& data, std::uint32_t width, std::uint32_t height,
                      int pixelsPerTile);

// The tile number at (x, y), or nothing when its bytes are not all there.
bool TileAt(const std::string& data, std::uint32_t width, std::uint32_t x, std::uint32_t y,
            std::uint16_t& tile);

} // namespace tessary
