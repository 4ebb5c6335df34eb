#include "game_view/resize_marks.h"

#include "map_resize/resize_form.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tessary {

namespace {

constexpr std::int64_t kGamePixels = 32; // to a tile

struct Edges {
    std::int64_t shiftX, shiftY, limitX, limitY;

    Edges(const MapSize& to, const TileOffset& offset)
        : shiftX(kGamePixels * offset.dx), shiftY(kGamePixels * offset.dy),
          limitX(kGamePixels * to.width), limitY(kGamePixels * to.height) {}

    // Whether a unit or sprite at (x, y) stays, as the resize decides it.
    bool Keeps(std::int64_t x, std::int64_t y) const {
        x += shiftX;
        y += shiftY;
        return x >= 0 && x < limitX && y >= 0 && y < limitY;
    }
};

void Put(RgbaImage& image, long x, long y, Rgba colour) {
    if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height()) {
        image.At(static_cast<int>(x), static_cast<int>(y)) = colour;
    }
}

// An X in the removal colour on a white edge, so it shows on the hatching as on any ground.
void Cross(RgbaImage& image, long cx, long cy, long arm) {
    constexpr Rgba kEdge{255, 255, 255, 255};
    for (long d = -arm - 1; d <= arm + 1; ++d) {
        for (long side : {-1L, 1L}) {
            Put(image, cx + d + side, cy + d, kEdge);
            Put(image, cx + d + side, cy - d, kEdge);
        }
    }
    for (long d = -arm; d <= arm; ++d) {
        Put(image, cx + d, cy + d, kRemovedColour);
        Put(image, cx + d, cy - d, kRemovedColour);
    }
}

void Frame(RgbaImage& image, long left, long top, long right, long bottom, Rgba colour) {
    for (long x = left; x < right; ++x) {
        Put(image, x, top, colour);
        Put(image, x, bottom - 1, colour);
    }
    for (long y = top; y < bottom; ++y) {
        Put(image, left, y, colour);
        Put(image, right - 1, y, colour);
    }
}

} // namespace

MapMarkers MarkersAfterResize(const SectionList& sects, const ResizedSections& planned) {
    const auto data = [&](const char* name) {
        const std::string* replaced = PlannedSection(sects, planned, name);
        return replaced != nullptr ? *replaced : sects.DataOf(name);
    };
    return ReadMarkers(data("UNIT"), data("THG2"), data("MRGN"), sects.DataOf("STR "));
}

RemovedMarkers RemovedByResize(const MapMarkers& markers, const MapSize& to,
                               const TileOffset& offset) {
    const Edges edges(to, offset);
    RemovedMarkers removed;
    for (const UnitMarker& unit : markers.units) {
        if (!edges.Keeps(unit.x, unit.y)) {
            removed.units.push_back(unit);
        }
    }
    for (const SpriteMarker& sprite : markers.sprites) {
        if (!edges.Keeps(sprite.x, sprite.y)) {
            removed.sprites.push_back(sprite);
        }
    }
    for (const LocationMarker& location : markers.locations) {
        if (location.index == kAnywhereLocation) {
            continue; // the whole map, whatever its size
        }
        // A location is cut where any of its edges moves past the new ones (an edge on them
        // stays), as the resize clamps it.
        const bool inside = location.left + edges.shiftX >= 0 && location.top + edges.shiftY >= 0 &&
                            location.right + edges.shiftX <= edges.limitX &&
                            location.bottom + edges.shiftY <= edges.limitY;
        if (!inside) {
            removed.cutLocations.push_back(location);
        }
    }
    return removed;
}

void MarkRemovals(RgbaImage& now, const RemovedMarkers& removed, const MapSize& to,
                  const TileOffset& offset, int pixelsPerTile) {
    const long scale = pixelsPerTile;
    // The new edges in the pixels of the picture of the old map.
    const long left = -static_cast<long>(offset.dx) * scale;
    const long top = -static_cast<long>(offset.dy) * scale;
    const long right = left + static_cast<long>(to.width) * scale;
    const long bottom = top + static_cast<long>(to.height) * scale;
    for (int y = 0; y < now.Height(); ++y) {
        Rgba* row = now.Row(y);
        for (int x = 0; x < now.Width(); ++x) {
            if (x >= left && x < right && y >= top && y < bottom) {
                continue;
            }
            Rgba& p = row[x];
            // Every fourth diagonal in the removal colour, the rest at a third of its light.
            if ((x + y) % 4 == 0) {
                p = kRemovedColour;
            } else {
                p = {static_cast<std::uint8_t>(p.r / 3), static_cast<std::uint8_t>(p.g / 3),
                     static_cast<std::uint8_t>(p.b / 3), 255};
            }
        }
    }
    Frame(now, left - 1, top - 1, right + 1, bottom + 1, {255, 255, 255, 255});
    Frame(now, left - 2, top - 2, right + 2, bottom + 2, {0, 0, 0, 255});

    const auto at = [scale](long game) { return game * scale / kGamePixels; };
    const long arm = std::max(2L, scale / 2);
    for (const LocationMarker& location : removed.cutLocations) {
        Frame(now, at(location.left), at(location.top),
              std::max(at(location.left) + 1, at(location.right)),
              std::max(at(location.top) + 1, at(location.bottom)), kRemovedColour);
    }
    for (const SpriteMarker& sprite : removed.sprites) {
        Cross(now, at(sprite.x), at(sprite.y), arm);
    }
    for (const UnitMarker& unit : removed.units) {
        Cross(now, at(unit.x), at(unit.y), unit.kind == UnitKind::StartLocation ? 2 * arm : arm);
    }
}

} // namespace tessary
