#pragma once

#include "terrain_view/rgba_image.h"

#include <cstdint>

namespace tessary {

// The colour of a terrain type (an ISOM value >> 4) or a tile group (a tile number >> 4): a
// pure function of the number, so the same type has the same colour in every map and run.
Rgba TerrainColour(std::uint32_t type);

// How many colours come before the palette repeats.
inline constexpr std::uint32_t kTerrainColourCount = 27;

// The neutral checker that stands where the section's bytes are missing. Its squares are half a
// tile (at least one pixel); picture coordinates, so neighbouring cells line up.
inline constexpr Rgba kCheckerLight{0xDD, 0xDD, 0xDD, 0xFF};
inline constexpr Rgba kCheckerDark{0xAA, 0xAA, 0xAA, 0xFF};
Rgba CheckerColour(int x, int y, int pixelsPerTile);

// A part of the edit's result that comes from the fill value: the colour halfway to white.
Rgba FillTint(Rgba colour);

// The line around the part of the result that keeps the old terrain.
inline constexpr Rgba kKeptOutline{0x00, 0x00, 0x00, 0xFF};

} // namespace tessary
