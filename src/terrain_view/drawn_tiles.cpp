#include "terrain_view/drawn_tiles.h"

#include "terrain_view/map_terrain.h"

#include <algorithm>
#include <cstring>

namespace tessary {

std::string DrawnTiles(const SectionList& sects, std::uint32_t width, std::uint32_t height) {
    // Only as much as the sections reach is kept: a strange size in "DIM " must not make a map
    // of a few tiles take the memory of a whole 65535 x 65535 one.
    const std::uint64_t full = TileLengthFor(width, height);
    std::size_t reached = 0;
    for (std::size_t i = 0; i < sects.Count(); ++i) {
        const SectionView section = sects.At(i);
        if (section.name == "MTXM") {
            reached = std::max(reached, static_cast<std::size_t>(
                                            std::min<std::uint64_t>(section.bytes.size(), full)));
        }
    }
    std::string tiles(reached, '\0');
    for (std::size_t i = 0; i < sects.Count(); ++i) {
        const SectionView section = sects.At(i);
        if (section.name == "MTXM") {
            std::memcpy(tiles.data(), section.bytes.data(),
                        std::min(section.bytes.size(), reached));
        }
    }
    return tiles;
}

} // namespace tessary
