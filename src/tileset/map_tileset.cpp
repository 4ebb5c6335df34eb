#include "tileset/map_tileset.h"

#include <optional>
#include <string_view>

namespace tessary {

std::uint32_t EraOf(const SectionList& sects) {
    // The first "ERA " is the one the game reads.
    const std::optional<SectionView> found = sects.Find("ERA ");
    if (!found || found->bytes.size() < 2) {
        return kNoEra;
    }
    // Only the low byte holds any of the three bits that count.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(found->bytes[0])) & 7U;
}

std::uint32_t EraOf(const MapDocument& doc) {
    return EraOf(doc.Sects());
}

MapMarkers MarkersOf(const SectionList& sects) {
    return ReadMarkers(sects.DataOf("UNIT"), sects.DataOf("THG2"), sects.DataOf("MRGN"),
                       sects.DataOf("STR "));
}

MapMarkers MarkersOf(const MapDocument& doc) {
    return MarkersOf(doc.Sects());
}

} // namespace tessary
