#pragma once

#include "map_document/map_document.h"
#include "scenario/section_list.h"
#include "tileset/map_markers.h"

#include <cstdint>

namespace tessary {

// The "ERA " value that stands for a map without the section (or with less than its two bytes).
inline constexpr std::uint32_t kNoEra = 0xFFFFFFFF;

// The tileset (0 to 7) the "ERA " section picks: the game reads only the low three bits of its
// u16, and protected maps set the others to mislead editors, so they are dropped here, once, for
// every caller. kNoEra when the section is missing or shorter than its two bytes.
std::uint32_t EraOf(const SectionList& sects);
std::uint32_t EraOf(const MapDocument& doc);

// The units, sprites and locations the map's sections hold (the first section of each name,
// the one the game reads).
MapMarkers MarkersOf(const SectionList& sects);
MapMarkers MarkersOf(const MapDocument& doc);

} // namespace tessary
