#include "tileset/map_markers.h"

#include "scenario/little_endian.h"

#include <algorithm>

namespace tessary {

namespace {

std::uint32_t U8(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t U16(const std::string& bytes, std::size_t at) {
    return little_endian::Load16(bytes.data() + at);
}

std::uint32_t U32(const std::string& bytes, std::size_t at) {
    return little_endian::Load32(bytes.data() + at);
}

UnitKind KindOf(std::uint16_t type) {
    if (type == kStartLocationType) {
        return UnitKind::StartLocation;
    }
    if (type >= kFirstMineralType && type <= kLastMineralType) {
        return UnitKind::Mineral;
    }
    return type == kGeyserType ? UnitKind::Geyser : UnitKind::Other;
}

} // namespace

std::string StringOf(const std::string& strings, std::uint32_t number) {
    if (number == 0 || strings.size() < 2 || number > U16(strings, 0)) {
        return {};
    }
    const std::size_t entry = 2 * static_cast<std::size_t>(number);
    if (entry + 2 > strings.size()) {
        return {};
    }
    const std::size_t start = U16(strings, entry);
    if (start >= strings.size()) {
        return {};
    }
    const std::size_t end =
        std::min({strings.find('\0', start), strings.size(), start + kMaxLocationName});
    return strings.substr(start, end - start);
}

MapMarkers ReadMarkers(const std::string& unit, const std::string& thg2, const std::string& mrgn,
                       const std::string& strings) {
    MapMarkers markers;
    for (std::size_t at = 0; at + kUnitRecordBytes <= unit.size(); at += kUnitRecordBytes) {
        UnitMarker marker;
        marker.x = static_cast<std::uint16_t>(U16(unit, at + 4));
        marker.y = static_cast<std::uint16_t>(U16(unit, at + 6));
        marker.type = static_cast<std::uint16_t>(U16(unit, at + 8));
        marker.owner = static_cast<std::uint8_t>(U8(unit, at + 16));
        marker.kind = KindOf(marker.type);
        markers.units.push_back(marker);
    }
    for (std::size_t at = 0; at + kSpriteRecordBytes <= thg2.size(); at += kSpriteRecordBytes) {
        markers.sprites.push_back({static_cast<std::uint16_t>(U16(thg2, at + 2)),
                                   static_cast<std::uint16_t>(U16(thg2, at + 4))});
    }
    for (std::size_t at = 0, index = 0; at + kLocationRecordBytes <= mrgn.size();
         at += kLocationRecordBytes, ++index) {
        if (index == kAnywhereLocation) {
            continue;
        }
        const std::uint32_t left = U32(mrgn, at), top = U32(mrgn, at + 4);
        const std::uint32_t right = U32(mrgn, at + 8), bottom = U32(mrgn, at + 12);
        const std::uint32_t name = U16(mrgn, at + 16);
        if (left == 0 && top == 0 && right == 0 && bottom == 0 && name == 0) {
            continue; // an unused slot
        }
        // A location may be drawn inverted (right of its left edge); it covers the same area.
        markers.locations.push_back({index, std::min(left, right), std::min(top, bottom),
                                     std::max(left, right), std::max(top, bottom),
                                     StringOf(strings, name)});
    }
    return markers;
}

} // namespace tessary
