#pragma once

#include "isom/edit_isom.h"
#include "terrain_view/edit_preview.h"
#include "terrain_view/map_terrain.h"
#include "terrain_view/rgba_image.h"

#include <array>
#include <string>

namespace tessary {

// The three pictures of a map, in the order they stand side by side.
enum class TerrainLayer { Isom = 0, Result = 1, Tiles = 2 };
inline constexpr int kTerrainLayerCount = 3;

// The English name of a layer, as the command line and the preview window call it.
const char* LayerTitle(TerrainLayer layer);

struct TerrainPictures {
    int pixelsPerTile = 1;
    MapTerrain terrain;
    EditPreview edit;
    std::array<RgbaImage, kTerrainLayerCount> images;

    const RgbaImage& Image(TerrainLayer layer) const {
        return images[static_cast<std::size_t>(layer)];
    }
};

// Draws the ISOM data as it is, the result of the edit `params` describes and the tiles.
TerrainPictures RenderTerrain(const MapDocument& doc, const IsomEditParams& params,
                              int pixelsPerTile);

// Where the pictures stand when drawn side by side: a gap between them, tops aligned. Each
// column is as wide as its picture or its `minWidths` entry (room for a caption above it),
// whichever is wider, so captions never run into each other, not even for an empty map.
struct SideBySideLayout {
    static constexpr int kGap = 16;
    std::array<int, kTerrainLayerCount> left{};
    std::array<int, kTerrainLayerCount> columnWidth{};
    int width = 0;
    int height = 0;
};
using ColumnWidths = std::array<int, kTerrainLayerCount>;
SideBySideLayout LayOutSideBySide(const TerrainPictures& pictures,
                                  const ColumnWidths& minWidths = {});
// The three pictures in one, on a white ground.
RgbaImage ComposeSideBySide(const TerrainPictures& pictures, const ColumnWidths& minWidths = {});

// What lies under the picture pixel (x, y) of `layer`: the tile position, the ISOM entry with
// its four values in hex and the tile number; empty outside the picture.
std::string DescribePoint(const TerrainPictures& pictures, TerrainLayer layer, int x, int y);

} // namespace tessary
