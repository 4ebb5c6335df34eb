#pragma once

#include "map_resize/map_resize.h"
#include "scenario/section_list.h"
#include "terrain_view/rgba_image.h"
#include "tileset/map_markers.h"
#include "tileset/map_tileset.h"
#include "tileset/marker_drawing.h"

namespace tessary {

// The colour of whatever a resize removes.
inline constexpr Rgba kRemovedColour{255, 40, 40, 255};

// The units, sprites and locations of the sections a planned resize would write in place of
// the map's (MarkersOf gives those of the map as it is).
MapMarkers MarkersAfterResize(const SectionList& sects, const ResizedSections& planned);

// What a resize to `to`, the old map moved by `offset` tiles, removes of `markers`: the same
// test the resize itself makes (a position moved outside the new edges), so the picture shows
// exactly what its sentence counts.
struct RemovedMarkers {
    std::vector<UnitMarker> units;
    std::vector<SpriteMarker> sprites;
    std::vector<LocationMarker> cutLocations; // part or all of it outside the new edges
};
RemovedMarkers RemovedByResize(const MapMarkers& markers, const MapSize& to,
                               const TileOffset& offset);

// Marks on a picture of the map as it is now (at `pixelsPerTile`) what the resize removes: the
// tiles outside the new edges darkened and hatched in the removal colour, the new edges
// outlined, each unit, resource or sprite that goes crossed out, each location the edges cut
// outlined in the removal colour.
void MarkRemovals(RgbaImage& now, const RemovedMarkers& removed, const MapSize& to,
                  const TileOffset& offset, int pixelsPerTile);

} // namespace tessary
