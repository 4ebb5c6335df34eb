#pragma once

#include "terrain_view/rgba_image.h"

#include <string>

namespace tessary {

// The bytes of a PNG file (8-bit RGBA, no interlace) that holds the picture; empty when there
// is not the memory to compress it.
std::string EncodePng(const RgbaImage& image);

} // namespace tessary
