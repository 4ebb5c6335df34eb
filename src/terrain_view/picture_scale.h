#pragma once

#include <algorithm>

namespace tessary {

// Pictures are drawn at 1 to 8 pixels per tile.
inline constexpr int kMinPixelsPerTile = 1;
inline constexpr int kMaxPixelsPerTile = 8;

inline int ClampPixelsPerTile(int pixelsPerTile) {
    return std::clamp(pixelsPerTile, kMinPixelsPerTile, kMaxPixelsPerTile);
}

// A "DIM " may claim up to 65535 x 65535 tiles; a picture shows at most the largest map the
// game makes, so a strange size can never ask for gigabytes of pixels.
inline constexpr unsigned kMaxPictureTiles = 256;

} // namespace tessary
