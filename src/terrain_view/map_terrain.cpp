#include "terrain_view/map_terrain.h"

#include "isom/map_size.h"
#include "terrain_view/drawn_tiles.h"

namespace tessary {

MapTerrain TerrainOf(const MapDocument& doc) {
    MapTerrain terrain;
    terrain.hasIsom = doc.Sects().IndexOf("ISOM").has_value();
    terrain.isom = doc.Sects().DataOf("ISOM");
    terrain.isomLayout = doc.Layout();
    const IsomLayout size = SizeInDim(doc.Sects().DataOf("DIM "));
    terrain.width = size.width;
    terrain.height = size.height;
    terrain.mtxm = DrawnTiles(doc.Sects(), size.width, size.height);
    return terrain;
}

std::uint64_t TileLengthFor(std::uint32_t width, std::uint32_t height) {
    return static_cast<std::uint64_t>(width) * height * 2;
}

} // namespace tessary
